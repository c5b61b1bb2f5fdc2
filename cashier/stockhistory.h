#pragma once

#include "cashier/stock.h"

#include <QDateTime>
#include <QString>

// The archived stock-in and stock-out documents (cprkbbak, cpckbbak): their lines listed, a
// whole document voided or one line deleted, with the stock set back by exactly what is voided
// or deleted. Every function throws DbError when the database fails.
namespace stockhistory {

// The conditions of the history windows.
struct Filter {
    QString category; // empty: every category
    bool allCategories = true;
    QString number; // 所有类别: numbers beginning with it; a category: exactly this number (when not empty)
    QDateTime from;      // invalid: no start
    QDateTime to;        // invalid: no end; a date alone is its midnight, so lines dated that day count
    QString code;        // search codes beginning with it (when not empty)
    bool voided = false; // the lines voided (作废) instead of the valid ones (正常)
};

// The listed lines, by number; the stock-out history over every category by category.
stock::Listing lines(stock::Direction direction, const Filter& filter);

// Voids the document, in one transaction: each of its lines still valid is switched to 作废
// and, only when this void switched it, its quantity taken off (stock-in) or put back
// (stock-out) the stock row of its item. Returns the lines switched: 0 when the document was
// void already (another desk voided it first) and nothing changed.
int voidDocument(Database& db, stock::Direction direction, const QString& djh);

enum class Removal {
    Deleted,
    AlreadyVoid, // the line was voided meanwhile: nothing changed
    Gone,        // another desk deleted the line first: nothing changed
};

// Deletes one archived line, in one transaction, and sets its quantity back on the stock row
// of its item, only when this delete removed it.
Removal deleteLine(Database& db, stock::Direction direction, qint64 iid);

// The texts of the two windows that differ.
QString alreadyVoidMessage(stock::Direction direction); // refusing to delete a voided line
QString voidQuestion(stock::Direction direction, const QString& djh);

} // namespace stockhistory
