#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

// Points of goods bills: booked when a bill is paid, taken back when it is deleted.
namespace goodspoints {

struct Entry {
    QString khkh;
    QString khmc;
    QString klx;
    QDate drq;
    double amount = 0; // negative when taking points back
    QString czy;
    QString djh;  // the bill whose lines earned them
    QString bzsm; // remark; empty for a paid bill
};
// When the rate is not 0: one points-log row of amount × rate / 100 points, and the card's
// points raised by the same (not rounded). Nothing for a rate of 0.
void book(Database& db, const Entry& entry, double rate);

} // namespace goodspoints
