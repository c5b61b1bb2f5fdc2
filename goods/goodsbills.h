#pragma once

#include "goods/goodsreceipt.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <functional>

class Query;

// Posted goods bills: the query's statements, the deletion of a bill and its reprint.
namespace goodsbills {

// The query's conditions as the window's boxes hold them.
struct Filter {
    QString cardPrefix;
    QString from; // date texts; empty = open
    QString to;
    QString storedValue = QStringLiteral("所有"); // "所有", "是" or "否"
    enum class Settled { All, Open, Paid } settled = Settled::All;
    QString operatorName = QStringLiteral("所有"); // "所有" or an operator's name
};

// The list (by iid) and its total of zkhje (expr1000), with the same conditions and values.
struct Select {
    QString list;
    QString total;
    std::function<void(Query&)> bind;
};
// Throws UserError when a date box does not hold a date.
Select select(const Filter& filter);

// The selected line, which stands for its whole bill.
struct BillRow {
    QString djh;
    QString khkh;
    QString khmc;
    QDate drq;
    QString sfjz;
    QString sfczk;
};

// Deletes the bill's lines of the row's card that are still in the state the row shows, and
// undoes what they did, all or nothing; the lines of another card under the same number stay:
//  - an open bill ("否") took nothing: only its lines go;
//  - a paid bill gives back its total S (the sum of zkhje) to the card's balance when it
//    was paid from it, and takes back the points S earned, with a negative points row;
//  - lines that a ride paid (they carry the ride's consumption record number) also take
//    their amount out of that record: goods amount 0, total lowered by S and, for a
//    stored-value card, the balance after raised by S. A period-card ride took no money
//    for them and recorded none: that record stays and nothing is given back.
// S is the sum of the lines removed. When none are left (another desk deleted the bill, or a
// ride paid its open lines, since the list was read) it throws UserError saying so, having
// written nothing: no refund and no points are given twice. Throws DbError.
void deleteBill(Database& db, const BillRow& row, const QString& czy);

// The receipt of the bill again, its lines by iid. A stored-value bill paid at the goods
// checkout shows its balances; lines a ride paid have none, and then show none.
GoodsReceipt reprint(Database& db, const BillRow& row);

} // namespace goodsbills
