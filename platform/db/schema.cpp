#include "platform/db/schema.h"

#include "platform/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/waits.h"

#include <QDebug>
#include <QFile>
#include <QSet>
#include <algorithm>

SchemaStep SchemaStep::sql(const QString& id, Kind kind) {
    SchemaStep step;
    step.id = id;
    step.kind = kind;
    step.resource = QStringLiteral(":/%1.sql").arg(id);
    return step;
}

SchemaStep SchemaStep::run(const QString& id, std::function<void(Database&)> code, Kind kind) {
    SchemaStep step;
    step.id = id;
    step.kind = kind;
    step.code = std::move(code);
    return step;
}

SchemaStep SchemaStep::widenText(const QString& id, const QString& table, const QString& column, int length) {
    const QString widen =
        QStringLiteral("alter table %1 alter column %2 type TEXT(%3)").arg(table, column).arg(length);
    return run(
               id,
               [widen](Database& db) {
                   if (db.backend() == Backend::PostgreSQL)
                       db.execute(dialect::translateDdl(widen, db.backend()));
               },
               Kind::Structure)
        .declaring(widen);
}

SchemaStep SchemaStep::formerly(const QString& formerId) && {
    formerIds << formerId;
    return std::move(*this);
}

SchemaStep SchemaStep::declaring(const QString& neutralDdl) && {
    declared = neutralDdl;
    return std::move(*this);
}

QString SchemaStep::neutralDdl() const {
    if (code)
        return declared;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("schema step %1: cannot read %2").arg(id, resource));
    return QString::fromUtf8(file.readAll());
}

void SchemaRunner::runStep(Database& db, const SchemaStep& step) const {
    if (step.code) {
        step.code(db);
        return;
    }
    for (const QString& statement :
         dialect::splitStatements(dialect::translateDdl(step.neutralDdl(), db.backend())))
        db.execute(statement);
}

std::shared_ptr<const ColumnLengths> SchemaRunner::columnLengths() const {
    auto lengths = std::make_shared<ColumnLengths>();
    for (const SchemaStep& step : steps_)
        lengths->declare(step.neutralDdl());
    return lengths;
}

namespace {

// The program's own key for the lock of the schema's work on a server.
constexpr qint64 kSchemaLockKey = 0x7651'5343'4845'4d41;

// Desks that log in together (the first login after an upgrade) apply the schema's steps one
// desk at a time. The lock is held by the transaction that does the work, so that a session lost
// on the way takes the work and the lock with it: on a server an advisory lock of the
// transaction, waited for as long as another desk's step may take (dbwaits::kSchemaWorkMs); on
// SQLite the transaction's write lock, taken as it begins.
void lockSchemaWork(Database& db) {
    if (db.backend() != Backend::PostgreSQL)
        return;
    db.execute(QStringLiteral("set local lock_timeout = %1").arg(dbwaits::kSchemaWorkMs));
    db.execute(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(kSchemaLockKey));
    db.execute(QStringLiteral("set local lock_timeout to default"));
}

// Runs `work` in a transaction that holds the schema's lock, each statement within the ceiling of
// schema work (the lock is waited for longer than a desk's statement). A session lost on the way
// (its transaction and the lock went with it) is followed by one more try, on a new session
// holding the lock again; a failure then, or another, ends the work. Throws DbError naming
// `what`, of the failure's kind (a lock waited for in vain is another desk's).
template <class Work> auto underSchemaLock(Database& db, const QString& what, Work work) {
    for (bool again = true;; again = false) {
        try {
            Transaction t(db);
            db.allowStatementsUpTo(dbwaits::kSchemaStatementMs);
            lockSchemaWork(db);
            auto result = work();
            t.commit();
            return result;
        } catch (const DbError& e) {
            const bool lost = e.kind() == DbError::Kind::Lost || e.kind() == DbError::Kind::Unknown;
            if (!(lost && again))
                throw DbError(QStringLiteral("%1: %2").arg(what, e.driverText()), e.statement(), e.kind());
            qWarning().noquote() << what << "lost its session, and is tried again:" << e.driverText();
        }
    }
}

// The steps the database has recorded.
QSet<QString> recordedSteps(Database& db) {
    QSet<QString> done;
    Query q(db, QStringLiteral("select id from schema_steps"));
    q.exec();
    while (q.next())
        done.insert(q.text(QStringLiteral("id")));
    return done;
}

bool applied(const SchemaStep& step, const QSet<QString>& done) {
    return done.contains(step.id) || std::any_of(step.formerIds.begin(), step.formerIds.end(),
                                                 [&done](const QString& id) { return done.contains(id); });
}

// What the steps need before them: the table they are recorded in (and on a server the objects
// the translated DDL relies on, and the commit marks). The steps recorded.
QSet<QString> prepareSteps(Database& db) {
    const auto prepare = [&db] {
        dialect::prepareSchema(db);
        db.execute(dialect::translateDdl(
            QStringLiteral(
                "create table if not exists schema_steps (id TEXT(200) primary key, applied DATETIME)"),
            db.backend()));
        return recordedSteps(db);
    };
    if (db.backend() != Backend::PostgreSQL)
        return prepare(); // SQLite makes a table once whoever asks: no write lock at every login
    const QSet<QString> done = underSchemaLock(db, QStringLiteral("schema steps"), [&] {
        // The marks that commits leave, to learn a lost commit's outcome (platform/db/pgconnection.h).
        db.execute(QStringLiteral("create table if not exists commit_marks (mark bigint primary key, "
                                  "made timestamp(0) not null default localtimestamp)"));
        return prepare();
    });
    db.enableCommitMarks();
    return done;
}

} // namespace

int SchemaRunner::apply(Database& db) const {
    const QSet<QString> done = prepareSteps(db);
    int count = 0;
    for (const SchemaStep& step : steps_) {
        if (applied(step, done))
            continue;
        // Looked for again under the lock: another desk, or another program on this computer,
        // may have applied it meanwhile.
        count += underSchemaLock(db, QStringLiteral("schema step %1").arg(step.id), [&] {
            if (applied(step, recordedSteps(db)))
                return 0;
            runStep(db, step);
            Query q(db, QStringLiteral("insert into schema_steps (id, applied) values (:id, :applied)"));
            q.bind(QStringLiteral("id"), step.id).bindDateTime(QStringLiteral("applied"), appclock::now());
            q.exec();
            return 1;
        });
    }
    db.setColumnLengths(columnLengths());
    return count;
}

void SchemaRunner::resetRows(Database& db) const {
    QStringList tables = dialect::tableNames(db);
    tables.removeAll(QStringLiteral("schema_steps"));
    tables.removeAll(QStringLiteral("sqlite_sequence"));
    Transaction t(db);
    if (db.backend() == Backend::PostgreSQL) {
        if (!tables.isEmpty())
            db.execute(QStringLiteral("truncate table %1 restart identity").arg(tables.join(u',')));
    } else {
        for (const QString& table : tables)
            db.execute(QStringLiteral("delete from %1").arg(table));
        if (dialect::tableNames(db).contains(QStringLiteral("sqlite_sequence")))
            db.execute(QStringLiteral("delete from sqlite_sequence"));
    }
    for (const SchemaStep& step : steps_)
        if (step.kind == SchemaStep::Kind::Seed)
            runStep(db, step);
    t.commit();
}
