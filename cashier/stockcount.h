#pragma once

#include "cashier/stock.h"

#include <QDate>
#include <QString>

// The stock count: the count sheet cppdb, one table for every desk, holds the pending count;
// finishing it archives the sheet in cppdbbak and sets each counted item's quantity on hand to
// the counted figure. Every function throws DbError when the database fails.
namespace stockcount {

enum class Start {
    Started,
    PendingCount, // the sheet holds a count not finished; nothing was written
};

// Starts a count of the category's stock rows (every row when empty), in one transaction: the
// pending count is cleared when the operator allowed it (else PendingCount), then a sheet line
// per stock row with its book quantity, the counted quantity starting equal to it.
Start startCount(Database& db, const QString& category, bool clearPending, const QString& czy,
                 const QDate& day);

// Finishes the count, in one transaction: the sheet's lines as they stand are archived, every
// counted item's quantity on hand set to its counted quantity (an emptied counted quantity
// keeps the book quantity), and exactly those lines deleted from the sheet. Returns the lines
// finished; 0 when the sheet was empty.
int finishCount(Database& db);

// The export of the count sheet (cppdb) or of the whole history (cppdbbak), by category:
// captions 产品类别, 项目名称, 单位, 库存数量, 盘点数量, 盈亏数量 and the date's caption with an
// empty eighth cell; then per line its seven values and five empty cells. Only the captions
// when there are no lines.
TRowDatas sheetExportRows(Database& db);
TRowDatas historyExportRows(Database& db);
// Their columns that hold numbers: the three quantities.
inline const QList<int> exportNumberColumns{3, 4, 5};

// The count history of the category (any when empty) whose search codes begin with the typed
// code (any when empty), over every count finished, by category and line.
stock::Listing history(const QString& category, const QString& code);

// The difference between counted and book quantity that the history shows (盈亏数量).
double difference(double counted, double book);

} // namespace stockcount
