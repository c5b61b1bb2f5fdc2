#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

// One consumption that may earn points on a member card.
struct PointsEntry {
    QString khkh, khmc, klx;
    double amount = 0;    // the amount that earns the points
    QString operatorName; // czy
    QDate day;            // drq
    QString djh;          // the consumption's bill number: a void reverses exactly its rows
    QString remark;       // bzsm; only the negative row of a deleted goods bill has one
};

// How the card's points counter yjf is raised: the ride settlement adds the points rounded
// to two decimals, the manual consumption and the goods bills add them as they are booked.
// Either is one rounding of the product itself (percentOf), never of the points booked.
enum class PointsIncrement { Rounded, Exact };

// Books the points of a consumption (a negative amount takes them back): with the card type's
// rate jfl (percent; a type without a row counts as 0), one js_jfb row of amount x jfl / 100
// points at the places of platform/amounts.h, and yjf raised by the increment, which the row
// keeps (yjfzj) so that a void takes back exactly that. A rate of 0 books nothing. Returns the
// points booked. Throws DbError; the caller holds the transaction.
double bookPoints(Database& db, const PointsEntry& entry, PointsIncrement increment);
