#include "tests/support/failingwrites.h"

// The table names come from the tests themselves.
FailingWrites::FailingWrites(Database& db, const QString& table, Write write)
    : db_(db), table_(table), trigger_(table + (write == Write::Insert ? "_insert_fail" : "_update_fail")) {
    const QString operation = write == Write::Insert ? QStringLiteral("insert") : QStringLiteral("update");
    if (db.backend() == Backend::SQLite) {
        db.execute(QStringLiteral("create trigger %1 before %2 on %3 "
                                  "begin select raise(abort, 'injected failure'); end")
                       .arg(trigger_, operation, table));
        return;
    }
    db.execute(QStringLiteral("create function %1() returns trigger language plpgsql as "
                              "$$ begin raise exception 'injected failure'; end $$")
                   .arg(trigger_));
    db.execute(QStringLiteral("create trigger %1 before %2 on %3 for each row execute function %1()")
                   .arg(trigger_, operation, table));
}

FailingWrites::~FailingWrites() {
    if (!db_.isOpen())
        return;
    try {
        if (db_.backend() == Backend::SQLite) {
            db_.execute(QStringLiteral("drop trigger if exists %1").arg(trigger_));
            return;
        }
        db_.execute(QStringLiteral("drop trigger if exists %1 on %2").arg(trigger_, table_));
        db_.execute(QStringLiteral("drop function if exists %1()").arg(trigger_));
    } catch (const DbError&) {
        // The test has failed already when the trigger cannot go.
    }
}
