/*
 * Searches, saves and deletes rows of js_spmcb. Both list statements take the same placeholders,
 * so bindSearch serves either. Saving finds an item by its trimmed number and name, while deletion
 * goes by iid and so removes one particular row.
 */
#include "goods/goodscatalogue.h"

#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

namespace goodscatalogue {

// iid breaks ties, so items with the same number keep a steady order between searches.
const QString listByNumber =
    QStringLiteral("select * from js_spmcb where spbh like :spbh or spmc like :spmc order by spbh,iid");
const QString listByName =
    QStringLiteral("select * from js_spmcb where spbh like :spbh or spmc like :spmc order by spmc,iid");

void bindSearch(Query& q, const QString& text) {
    // Trimmed like the number and name in saveItem: " ab " searches for "ab%", and a blank text
    // becomes "%".
    const QString prefix = text.trimmed() + u'%';
    q.bind(QStringLiteral("spbh"), prefix).bind(QStringLiteral("spmc"), prefix);
}

GoodsItem itemOf(const DataGrid& list) {
    GoodsItem item;
    item.iid = list.integer(QStringLiteral("iid"));
    item.spbh = list.text(QStringLiteral("spbh"));
    item.spmc = list.text(QStringLiteral("spmc"));
    item.dw = list.text(QStringLiteral("dw"));
    item.dj = list.number(QStringLiteral("dj"));
    item.sfdz = list.text(QStringLiteral("sfdz"));
    return item;
}

Saved saveItem(Database& db, const GoodsItem& item) {
    // Price checks come before the transaction, so a refused item touches no data. A price of 0 is
    // allowed.
    refuseUnstorable(item.dj);
    if (item.dj < 0)
        throw UserError(QStringLiteral("单价不能小于零！"));
    const QString spbh = item.spbh.trimmed();
    const QString spmc = item.spmc.trimmed();
    Transaction t(db);
    // The count decides between update and insert, and runs in the same transaction as the write.
    // Using the trimmed texts in both makes "A1 " update the item "A1" and not add a second one.
    Query count(
        db, QStringLiteral("select count(*) as expr1000 from js_spmcb where spbh= :spbh and spmc= :spmc"));
    count.bind(QStringLiteral("spbh"), spbh).bind(QStringLiteral("spmc"), spmc);
    count.exec();
    const bool exists = count.next() && count.integer(QStringLiteral("expr1000")) > 0;
    // Both statements use the same five placeholders, so one chain of binds fits either. Number
    // and name serve as the key in the update and as new values in the insert.
    Query write(db, exists ? QStringLiteral("update js_spmcb set dw= :dw,dj= :dj,sfdz= :sfdz "
                                            "where spbh= :spbh and spmc= :spmc")
                           : QStringLiteral("insert into js_spmcb(spbh,spmc,dw,dj,sfdz) "
                                            "values(:spbh,:spmc,:dw,:dj,:sfdz)"));
    write.bind(QStringLiteral("spbh"), spbh)
        .bind(QStringLiteral("spmc"), spmc)
        .bind(QStringLiteral("dw"), item.dw)
        .bindMoney(QStringLiteral("dj"), item.dj)
        .bind(QStringLiteral("sfdz"), item.sfdz);
    write.exec();
    t.commit();
    return exists ? Saved::Updated : Saved::Inserted;
}

// An iid that no longer exists deletes nothing and raises no error.
void deleteItem(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("delete from js_spmcb where iid= :iid"));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
}

} // namespace goodscatalogue
