#pragma once

#include "platform/db/database.h"
#include "platform/db/rowvalues.h"
#include "platform/xls/xlswriter.h"

#include <QString>

class Query;

// The fee items of the station cashier (sfxmb) and the stock rows (cpkcb) that follow them by
// name. Every function throws DbError when the database fails.
namespace feeitems {

// Keeps the item's stock row in step as the item is posted, inside the post's transaction:
// a changed name carries the stock row of the old name along (added to a row the new name
// has already); a stock-kept item then gets its row refreshed from the item (unit, cost,
// sub-category, search code) or created with quantity 0.
void keepStockRow(Database& db, const RowValues& item, bool inserting);

// Removes the item's stock row when it holds no stock (its stock-keeping was switched off).
void dropEmptyStockRow(Database& db, const QString& xmmc);
// The stock on hand of the item's stock row; 0 without one.
double stockQuantity(Database& db, const QString& xmmc);
// Deletes the item and its stock row, in one transaction.
void deleteWithStock(Database& db, qint64 iid);
// Deletes every item; stock rows stay.
void clearAll(Database& db);

// The filters of the item queries: name from its start, search code and categories exactly;
// an empty filter matches everything.
struct Filter {
    QString name;
    QString code;
    QString mainCategory;
    QString subCategory;
};
// "select * from sfxmb where ... order by iid" with the conditions of the filled filters;
// bind the values with bindFilter.
QString filterStatement(const Filter& filter);
void bindFilter(Query& q, const Filter& filter);

// The rows of the item export: the 11 captions, then one row per item in iid order; every row
// ends with an empty 12th cell.
TRowDatas exportRows(Database& db, const Filter& filter);
// Its columns that hold numbers: 序号, 成本单价, 销售单价 and 员工提成.
inline const QList<int> exportNumberColumns{0, 5, 6, 9};

} // namespace feeitems
