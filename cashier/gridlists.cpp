/*
 * Removes a row and closes the gap in xh within one transaction.
 */
#include "cashier/gridlists.h"

#include "platform/db/query.h"

namespace gridlists {

void renumber(Database& db, const char* table) {
    const QString t = QString::fromLatin1(table);
    // Each row counts the iids up to its own: iids 3, 7, 9 get 1, 2, 3.
    Query q(db, QStringLiteral("update %1 set xh=(select count(*) from %1 b where b.iid<=%1.iid)").arg(t));
    q.exec();
}

void deleteAndRenumber(Database& db, const char* table, qint64 iid) {
    Transaction t(db);
    Query q(db, QStringLiteral("delete from %1 where iid= :iid").arg(QString::fromLatin1(table)));
    q.bindInt(QStringLiteral("iid"), iid).exec();
    renumber(db, table);
    t.commit();
}

} // namespace gridlists
