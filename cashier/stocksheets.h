#pragma once

#include "cashier/stock.h"

#include <QDate>
#include <QString>

// The pending stock-in and stock-out sheets (cprkb, cpckb). Each is one table for every desk:
// lines are added from any window and one save archives all of them as one document. What a
// save archives, adds to or takes off the stock and deletes is read once inside its
// transaction, so a line added or deleted at another desk meanwhile is either wholly in the
// document or wholly left on the sheet. Every function throws DbError when the database fails.
namespace stocksheets {

// "入库数量" / "出库数量": the window's quantity box, and the message that refuses it empty or "0".
QString quantityCaption(stock::Direction direction);
// "购进单价" / "出库单价": the window's price box.
QString priceCaption(stock::Direction direction);
QString missingQuantityMessage(stock::Direction direction);
// An empty quantity box, or one holding exactly "0", is refused before anything else.
bool quantityMissing(const QString& typed);

// A line as the window gathers it: the item list's current row and the boxes as typed.
struct NewLine {
    QString pyjsm;
    QString xmmc; // empty when the item list has no current row
    QString cplb;
    QString dw;
    QString quantity;
    QString price; // empty counts as 0
    QString date;  // empty is today
    QString czy;
    QString djh; // the number the window shows; the save gives the document its own
};

// Adds a line to the sheet: quantity and price converted, the amount price × quantity to four
// decimals, the date read (a date alone, or a date and time), then the sheet's save check.
// Throws UserError, with nothing written, for a number or date that does not convert, for
// what the check refuses ("项目名称不能为空！", "入库数量不能为0"), for a quantity of 0 or
// less at its four places ("入库数量必须大于零！") and for a price below 0 ("购进单价不能小于零！").
void addLine(Database& db, stock::Direction direction, const NewLine& line);

// What a save archived: the document's number and its lines (none when the sheet was empty).
struct Saved {
    QString djh;
    int lines = 0;
};

// Saves the sheet as one document, in one transaction: its lines as they stand are archived
// under a new number (taken here, in the transaction), their quantities added to (stock-in) or
// taken off (stock-out) the stock rows of their items, relative to the stored quantities, and
// exactly those lines deleted from the sheet. A line whose item has no stock row is archived
// and changes no stock. Nothing is written when anything fails.
Saved saveSheet(Database& db, stock::Direction direction);

// The number the window shows for the next document (registered only by the save).
QString upcomingNumber(Database& db, stock::Direction direction);

// The sheet's table, for its grid.
QString sheetTable(stock::Direction direction);

} // namespace stocksheets
