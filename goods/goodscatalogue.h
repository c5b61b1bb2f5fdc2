#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

class DataGrid;
class Query;

// The goods catalogue js_spmcb: what can be sold against a card.
struct GoodsItem {
    qint64 iid = 0;
    QString spbh; // number; may be empty
    QString spmc; // name
    QString dw;   // unit
    double dj = 0;
    QString sfdz; // "是": the card's discount applies to it
};

namespace goodscatalogue {

// The items whose number or name begins with the text (all of them for an empty text): the
// catalogue list orders them by number, the lookups of the goods bill by name. Bind with
// bindSearch.
extern const QString listByNumber;
extern const QString listByName;
void bindSearch(Query& q, const QString& text);
// The current row of a list of catalogue rows.
GoodsItem itemOf(const DataGrid& list);

enum class Saved { Inserted, Updated };
// An item is known by its number and name together: the rows with both get the unit, price
// and flag; with none, a new row is added. Number and name are taken without surrounding
// blanks. A price below 0 or beyond what the column holds is refused (UserError) before
// anything is written. Throws DbError.
Saved saveItem(Database& db, const GoodsItem& item);

void deleteItem(Database& db, qint64 iid);

} // namespace goodscatalogue
