/*
 * Turns each chosen group into a run of fixed delete statements, sent one at a time through two
 * helpers: one for statements without parameters, one that binds a day. The commit comes last, so
 * an exception from a statement leaves the function before it.
 */
#include "shell/initialisation.h"

#include "platform/db/query.h"

namespace {

void run(Database& db, const QString& statement) {
    Query q(db, statement);
    q.exec();
}

void runForDay(Database& db, const QString& statement, const QDate& day) {
    Query q(db, statement);
    q.bindDate(QStringLiteral("rq0"), day);
    // Two of the four day statements name only :rq0, so :rq1 is bound only where the text has it.
    // Both get the same day, which narrows the range drq >= rq0 and drq <= rq1 to that single
    // value.
    if (statement.contains(QStringLiteral(":rq1")))
        q.bindDate(QStringLiteral("rq1"), day);
    q.exec();
}

} // namespace

void initialiseSystem(Database& db, const InitialisationGroups& groups) {
    Transaction transaction(db);
    if (groups.cards) {
        run(db, QStringLiteral("delete from tkb "));
        run(db, QStringLiteral("delete from fkb "));
        run(db, QStringLiteral("delete from bkpzh "));
        run(db, QStringLiteral("delete from gsb "));
    }
    if (groups.topUps)
        run(db, QStringLiteral("delete from czpzb "));
    if (groups.reissues)
        run(db, QStringLiteral("delete from gzkgs "));
    if (groups.consumption) {
        // Loans and cancelled starts of that one day; consumption and points up to its midnight.
        runForDay(db, QStringLiteral("delete from x_wpjmxb where drq>= :rq0 and drq<= :rq1  "),
                  groups.before);
        runForDay(db, QStringLiteral("delete from x_qxb where drq>= :rq0 and drq<= :rq1  "), groups.before);
        runForDay(db, QStringLiteral("delete from js_jsmxb where drq<= :rq0  "), groups.before);
        runForDay(db, QStringLiteral("delete from js_jfb where drq<= :rq0 "), groups.before);
    }
    transaction.commit();
}
