/*
 * Makes writes to one table fail by giving it a trigger that raises an error before the chosen
 * operation. The constructor creates the trigger and the destructor drops it, both by one name
 * built from table and operation, as in "userk_insert_fail" for inserts into userk.
 */
#include "tests/support/failingwrites.h"

namespace {

QString operationOf(FailingWrites::Write write) {
    switch (write) {
    case FailingWrites::Write::Insert:
        return QStringLiteral("insert");
    case FailingWrites::Write::Update:
        return QStringLiteral("update");
    case FailingWrites::Write::Delete:
        return QStringLiteral("delete");
    }
    return {};
}

} // namespace

// The table names come from the tests themselves.
FailingWrites::FailingWrites(Database& db, const QString& table, Write write)
    : db_(db), table_(table), trigger_(table + u'_' + operationOf(write) + QStringLiteral("_fail")) {
    const QString operation = operationOf(write);
    if (db.backend() == Backend::SQLite) {
        // A SQLite trigger fires per row, so a statement that touches no row still succeeds.
        db.execute(QStringLiteral("create trigger %1 before %2 on %3 "
                                  "begin select raise(abort, 'injected failure'); end")
                       .arg(trigger_, operation, table));
        return;
    }
    // PostgreSQL triggers call a function, so that comes first, under the trigger's own name.
    db.execute(QStringLiteral("create function %1() returns trigger language plpgsql as "
                              "$$ begin raise exception 'injected failure'; end $$")
                   .arg(trigger_));
    db.execute(QStringLiteral("create trigger %1 before %2 on %3 for each row execute function %1()")
                   .arg(trigger_, operation, table));
}

FailingWrites::~FailingWrites() {
    // A test may have closed the connection; then no statement can be sent.
    if (!db_.isOpen())
        return;
    try {
        if (db_.backend() == Backend::SQLite) {
            db_.execute(QStringLiteral("drop trigger if exists %1").arg(trigger_));
            return;
        }
        // The trigger depends on the function, so it has to go first.
        db_.execute(QStringLiteral("drop trigger if exists %1 on %2").arg(trigger_, table_));
        db_.execute(QStringLiteral("drop function if exists %1()").arg(trigger_));
    } catch (const DbError&) {
        // The test has failed already when the trigger cannot go.
    }
}
