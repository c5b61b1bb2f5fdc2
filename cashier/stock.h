#pragma once

#include "cashier/listing.h"
#include "platform/db/database.h"
#include "platform/xls/xlswriter.h"

#include <QString>
#include <QStringList>

// The stock of the station cashier's fee items (cpkcb): one row per stock-kept item, found by
// the item's name, with its quantity on hand (kcsl) and unit cost (dj). Every change of a
// quantity but a finished count is relative to the stored value, in one statement. Every
// function throws DbError when the database fails.
namespace stock {

// Stock-in ("RK", cprkb and its archive cprkbbak) or stock-out ("CK", cpckb and cpckbbak).
enum class Direction { In, Out };

// The tables and columns of one direction's documents; fixed here, never typed, so statements
// are built from them.
struct Documents {
    const char* sheet;   // the lines being entered
    const char* archive; // the saved documents' lines
    const char* quantity;
    const char* price;
    const char* amount;
    const char* date;
    const char* columns; // the archive's columns, in table order
    double sign;         // +1 adds to the stock, -1 takes off
};
const Documents& documentsOf(Direction direction);

// The state (zt) of a saved document's line.
inline const QString normalState = QStringLiteral("正常");
inline const QString voidState = QStringLiteral("作废");

// A list statement with the values it binds, for a grid, a report or an export.
using Listing = ::Listing;

// Entry 0 of every category choice: no category filter.
inline const QString allCategories = QStringLiteral("所有类别");

// "所有类别", then the sub-categories of the stock-kept fee items in ascending order.
QStringList categoryChoices(Database& db);

// The category of a choice: its text, or empty for entry 0 (every category). Entries are
// counted as the choice lists them; -1 (no entry, e.g. typed text) has no category.
QString categoryOf(int index, const QString& text);

// The item list of the stock-in and stock-out windows: the stock rows whose search code or
// name begins with the typed text (any when empty), of the category (any when empty), by name.
// Codes and names compare without regard to case.
Listing itemSearch(const QString& category, const QString& typed);

// Every column of the rows of a stock table (cpkcb, cppdbbak) of the category (any when empty)
// whose search code begins with the typed code (any when empty), by category: the stock query
// and the count history.
Listing byCategoryAndCode(const char* table, const QString& category, const QString& code);
inline Listing stockList(const QString& category, const QString& code) {
    return byCategoryAndCode("cpkcb", category, code);
}

// The stock export: captions 产品类别, 项目名称, 单位, 单价, 库存数量, 库存金额 and an empty seventh
// cell, then a row per stock row of the category whose search code is the whole typed code
// (any when empty), by category; the amount is quantity × unit cost. Only the captions when
// nothing matches.
TRowDatas stockExportRows(Database& db, const QString& category, const QString& code);
// Its columns that hold numbers: 单价, 库存数量 and 库存金额.
inline const QList<int> stockExportNumberColumns{3, 4, 5};

// The stock amount as the lists show it: quantity × unit cost, to four decimals.
double stockAmount(double quantity, double unitCost);

// A change of one item's stock on hand, relative to what the row holds.
struct Change {
    QString xmmc;
    double quantity; // added; negative takes off
};

// Applies the changes inside the caller's transaction, in the order of the item names, as every
// write of several stock rows does: two desks changing the same rows then wait for each other
// instead of locking each other out. A name without a stock row changes nothing.
void applyChanges(Database& db, QList<Change> changes);

// Removes the stock rows whose item no longer exists among the fee items (deleted or renamed
// elsewhere), but only those holding nothing: stock on hand is never thrown away unseen.
// Returns the rows removed.
int removeOrphanRows(Database& db);

} // namespace stock
