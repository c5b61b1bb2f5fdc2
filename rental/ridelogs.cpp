/*
 * Builds list queries as a statement text paired with a function that binds its values; the
 * selects take no Database, so they run only when a caller executes them, while the two deletes
 * run at once. Text and binder must agree on their placeholders, so both are made from the same
 * date range and the same voided choice. The binders capture by copy, because they may be called
 * after the arguments are gone.
 */
#include "rental/ridelogs.h"

#include "platform/db/query.h"

namespace ridelogs {

ListSelect cancelledStarts(const QString& cardPrefix, const QString& from, const QString& to) {
    const DateRange range = dateRange(from, to);
    return {QStringLiteral("select * from x_qxb where khkh like :khkh ") + range.conditions() +
                QStringLiteral(" order by khkh,drq "),
            [cardPrefix, range](Query& q) {
                // The wildcard goes on the value, not into the statement: the prefix 12 binds 12%,
                // and an empty prefix matches every card number that is not null.
                q.bind(QStringLiteral("khkh"), cardPrefix + u'%');
                range.bind(q);
            }};
}

ListSelect pointsRows(const QString& cardPrefix, const QString& from, const QString& to, Voided voided) {
    const DateRange range = dateRange(from, to);
    QString statement = QStringLiteral("select * from js_jfb where khkh like :khkh ") + range.conditions();
    // The same test guards the bind below, so change both together. Under All, rows whose sfzf is
    // null are listed too.
    if (voided != Voided::All)
        statement += QStringLiteral(" and sfzf= :sfzf ");
    statement += QStringLiteral(" order by drq ");
    return {statement, [cardPrefix, range, voided](Query& q) {
                q.bind(QStringLiteral("khkh"), cardPrefix + u'%');
                range.bind(q);
                if (voided != Voided::All)
                    q.bind(QStringLiteral("sfzf"),
                           voided == Voided::Yes ? QStringLiteral("是") : QStringLiteral("否"));
            }};
}

ListSelect vehicleChanges(const QDate& from, const QDate& to) {
    return {QStringLiteral("select * from x_hcb where drq>= :rq0 and drq<= :rq1 order by hcsj  "),
            [from, to](Query& q) {
                q.bindDate(QStringLiteral("rq0"), from).bindDate(QStringLiteral("rq1"), to);
            }};
}

// Opens no transaction of its own; an iid that matches no row passes silently, since the row count
// is not read.
void deleteVehicleChange(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("delete from x_hcb where iid= :iid "));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
}

} // namespace ridelogs

namespace renters {

ListSelect all() {
    return {QStringLiteral("select * from js_fyb  order by xm "), {}};
}

ListSelect search(const QString& text) {
    return {QStringLiteral("select * from js_fyb where xm like :xm or lxdh like :lxdh order by xm "),
            [text](Query& q) {
                const QString contains = u'%' + text + u'%';
                q.bind(QStringLiteral("xm"), contains).bind(QStringLiteral("lxdh"), contains);
            }};
}

void remove(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("delete from js_fyb where iid= :iid "));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
}

} // namespace renters
