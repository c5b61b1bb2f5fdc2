/*
 * Keeps the stock rows of cpkcb in line with the fee items of sfxmb, and builds the item queries
 * and the export. The two tables are tied by the item name xmmc alone, so posting an item first
 * moves the stock row from the old name to the new one and then refreshes or creates it. Deletion
 * reads the name before the item goes. The filter functions work as a pair: filterStatement writes
 * the placeholders that bindFilter fills, and exportRows uses both.
 */
#include "cashier/feeitems.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

namespace feeitems {

namespace {

// Moves the stock row from one name to another, or merges it if the new name has a row: with 5
// under the old name and 3 under the new, the new row ends with 8 and the old one is deleted.
// Without an old row nothing happens. It opens no transaction, so the caller's must cover the add
// and the delete, or a failure between them would count the stock twice.
void renameStockRow(Database& db, const QString& from, const QString& to, const QString& code) {
    Query old(db, QStringLiteral("select kcsl from cpkcb where xmmc= :xmmc"), Query::ForUpdate);
    old.bind(QStringLiteral("xmmc"), from).exec();
    if (!old.next())
        return;
    const double moved = old.number(QStringLiteral("kcsl"));
    Query target(db, QStringLiteral("select kcsl from cpkcb where xmmc= :xmmc"), Query::ForUpdate);
    target.bind(QStringLiteral("xmmc"), to).exec();
    if (target.next()) {
        // The new name kept a stock row of its own (its item was deleted): one row per name.
        Query add(db, QStringLiteral("update cpkcb set kcsl=kcsl+ :kcsl where xmmc= :xmmc"));
        add.bindNumber(QStringLiteral("kcsl"), moved).bind(QStringLiteral("xmmc"), to).exec();
        Query drop(db, QStringLiteral("delete from cpkcb where xmmc= :xmmc"));
        drop.bind(QStringLiteral("xmmc"), from).exec();
        return;
    }
    Query q(db, QStringLiteral("update cpkcb set xmmc= :t0,pyjsm= :pyjsm where xmmc= :t1"));
    q.bind(QStringLiteral("t0"), to)
        .bind(QStringLiteral("pyjsm"), code)
        .bind(QStringLiteral("t1"), from)
        .exec();
}

QString boolText(const Query& q, const QString& column) {
    // A null flag exports as an empty cell, distinct from False.
    if (q.isNull(column))
        return {};
    return q.flag(column) ? QStringLiteral("True") : QStringLiteral("False");
}

QString moneyText(const Query& q, const QString& column) {
    return q.isNull(column) ? QString() : numberText(q.number(column));
}

} // namespace

void keepStockRow(Database& db, const RowValues& item, bool inserting) {
    const QString name = item.text(QStringLiteral("xmmc"));
    if (!inserting) {
        // The item already carries the new name, so the old one has to be read from the table,
        // before the post overwrites it there.
        Query old(db, QStringLiteral("select xmmc from sfxmb where iid= :iid"), Query::ForUpdate);
        old.bindInt(QStringLiteral("iid"), item.value(QStringLiteral("iid")).toLongLong()).exec();
        if (old.next() && old.text(QStringLiteral("xmmc")) != name)
            renameStockRow(db, old.text(QStringLiteral("xmmc")), name, item.text(QStringLiteral("pyjsm")));
    }
    // Comes after the rename, so an item that is not stock-kept still takes an existing stock row
    // along to its new name.
    if (!item.flag(QStringLiteral("sfcykc")))
        return;
    // Looked up under the new name, so a row just renamed or merged is found and updated, not
    // inserted a second time.
    Query found(db, QStringLiteral("select count(*) as expr1001 from cpkcb where xmmc= :xmmc"));
    found.bind(QStringLiteral("xmmc"), name).exec();
    const bool exists = found.next() && found.integer(QStringLiteral("expr1001")) > 0;
    Query q(db, exists ? QStringLiteral(
                             "update cpkcb set dj= :dj,dw= :dw,cplb= :cplb,pyjsm= :pyjsm where xmmc= :xmmc ")
                       : QStringLiteral("insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,kcje)"
                                        " values(:cplb,:xmmc,:pyjsm,:dw,:dj,:kcsl,:kcje)"));
    q.bindMoney(QStringLiteral("dj"), item.number(QStringLiteral("cbdj")));
    q.bind(QStringLiteral("dw"), item.text(QStringLiteral("dw")))
        .bind(QStringLiteral("cplb"), item.text(QStringLiteral("xl")));
    q.bind(QStringLiteral("pyjsm"), item.text(QStringLiteral("pyjsm"))).bind(QStringLiteral("xmmc"), name);
    // Only the insert has these two placeholders; the update leaves the quantity on hand alone.
    if (!exists)
        q.bindNumber(QStringLiteral("kcsl"), 0).bindMoney(QStringLiteral("kcje"), 0);
    q.exec();
}

void dropEmptyStockRow(Database& db, const QString& xmmc) {
    // The quantity test sits in the delete itself, so no separate read can go stale before the row
    // is removed.
    Query q(db, QStringLiteral("delete from cpkcb where xmmc= :xmmc and kcsl= :kcsl"));
    q.bind(QStringLiteral("xmmc"), xmmc).bindNumber(QStringLiteral("kcsl"), 0).exec();
}

double stockQuantity(Database& db, const QString& xmmc) {
    Query q(db, QStringLiteral("select kcsl from cpkcb where xmmc= :xmmc"));
    q.bind(QStringLiteral("xmmc"), xmmc).exec();
    return q.next() ? q.number(QStringLiteral("kcsl")) : 0;
}

void deleteWithStock(Database& db, qint64 iid) {
    Transaction t(db);
    Query item(db, QStringLiteral("select xmmc from sfxmb where iid= :iid"), Query::ForUpdate);
    item.bindInt(QStringLiteral("iid"), iid).exec();
    if (!item.next())
        return;
    Query stock(db, QStringLiteral("delete from cpkcb where xmmc= :xmmc"));
    stock.bind(QStringLiteral("xmmc"), item.text(QStringLiteral("xmmc"))).exec();
    Query q(db, QStringLiteral("delete from sfxmb where iid= :iid"));
    q.bindInt(QStringLiteral("iid"), iid).exec();
    t.commit();
}

void clearAll(Database& db) {
    Query q(db, QStringLiteral("delete from sfxmb"));
    q.exec();
}

QString filterStatement(const Filter& filter) {
    QString statement = QStringLiteral("select * from sfxmb where xmmc like :xmmc");
    if (!filter.code.isEmpty())
        statement += QStringLiteral(" and pyjsm= :pyjsm");
    if (!filter.mainCategory.isEmpty())
        statement += QStringLiteral(" and dl= :dl");
    if (!filter.subCategory.isEmpty())
        statement += QStringLiteral(" and xl= :xl");
    return statement + QStringLiteral(" order by iid");
}

void bindFilter(Query& q, const Filter& filter) {
    // The name condition is in every statement, so it is bound even when empty: "ab" becomes
    // "ab%", and an empty name becomes "%".
    q.bind(QStringLiteral("xmmc"), filter.name + u'%');
    if (!filter.code.isEmpty())
        q.bind(QStringLiteral("pyjsm"), filter.code);
    if (!filter.mainCategory.isEmpty())
        q.bind(QStringLiteral("dl"), filter.mainCategory);
    if (!filter.subCategory.isEmpty())
        q.bind(QStringLiteral("xl"), filter.subCategory);
}

TRowDatas exportRows(Database& db, const Filter& filter) {
    TRowDatas rows;
    // The captions take 12 cells, the last empty, and each item row below must keep the same
    // order, since exportNumberColumns picks its columns by position: 0, 5, 6 and 9 are xh, cbdj,
    // yhhdj and ygtc.
    rows << TColDatas{
        QStringLiteral("序号"),     QStringLiteral("项目名称"),     QStringLiteral("大类"),
        QStringLiteral("小类"),     QStringLiteral("单位"),         QStringLiteral("成本单价"),
        QStringLiteral("销售单价"), QStringLiteral("是否参与库存"), QStringLiteral("是否参与积分"),
        QStringLiteral("员工提成"), QStringLiteral("拼音检索码"),   QString()};
    Query q(db, filterStatement(filter));
    bindFilter(q, filter);
    q.exec();
    while (q.next()) {
        rows << TColDatas{q.isNull(QStringLiteral("xh")) ? QString()
                                                         : QString::number(q.integer(QStringLiteral("xh"))),
                          q.text(QStringLiteral("xmmc")),
                          q.text(QStringLiteral("dl")),
                          q.text(QStringLiteral("xl")),
                          q.text(QStringLiteral("dw")),
                          moneyText(q, QStringLiteral("cbdj")),
                          moneyText(q, QStringLiteral("yhhdj")),
                          boolText(q, QStringLiteral("sfcykc")),
                          boolText(q, QStringLiteral("sfcyjf")),
                          moneyText(q, QStringLiteral("ygtc")),
                          q.text(QStringLiteral("pyjsm")),
                          QString()};
    }
    return rows;
}

} // namespace feeitems
