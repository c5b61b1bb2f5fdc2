#include "platform/db/schema.h"

#include "platform/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/waits.h"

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

// Desks that log in together bring the schema up to date one after another (the first login
// after an upgrade): on a server a session lock is held while the steps run, waited for as long
// as another desk's schema work may take (dbwaits::kSchemaWorkMs); on SQLite each step's
// transaction takes the file's write lock, and a step is looked for again inside it.
class SchemaWorkLock {
public:
    explicit SchemaWorkLock(Database& db) : db_(db.backend() == Backend::PostgreSQL ? &db : nullptr) {
        if (!db_)
            return;
        Transaction t(db);
        db.execute(QStringLiteral("set local lock_timeout = %1").arg(dbwaits::kSchemaWorkMs));
        db.execute(QStringLiteral("select pg_advisory_lock(%1)").arg(kKey));
        t.commit();
    }
    ~SchemaWorkLock() {
        try {
            if (db_)
                db_->execute(QStringLiteral("select pg_advisory_unlock(%1)").arg(kKey));
        } catch (const DbError&) { // the session went, and its lock with it
        }
    }
    SchemaWorkLock(const SchemaWorkLock&) = delete;
    SchemaWorkLock& operator=(const SchemaWorkLock&) = delete;

private:
    static constexpr qint64 kKey = 0x7651'5343'4845'4d41; // the program's own key for the schema's lock
    Database* db_;
};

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

} // namespace

int SchemaRunner::apply(Database& db) const {
    const SchemaWorkLock oneDeskAtATime(db);
    dialect::prepareSchema(db);
    db.execute(dialect::translateDdl(
        QStringLiteral(
            "create table if not exists schema_steps (id TEXT(200) primary key, applied DATETIME)"),
        db.backend()));
    if (db.backend() == Backend::PostgreSQL) {
        // The marks that commits leave, to learn a lost commit's outcome (platform/db/pgconnection.h).
        db.execute(QStringLiteral("create table if not exists commit_marks (mark bigint primary key, "
                                  "made timestamp(0) not null default localtimestamp)"));
        db.enableCommitMarks();
    }
    const QSet<QString> done = recordedSteps(db);
    int count = 0;
    for (const SchemaStep& step : steps_) {
        if (applied(step, done))
            continue;
        try {
            Transaction t(db);
            if (applied(step, recordedSteps(db))) // another program on this computer applied it meanwhile
                continue;
            runStep(db, step);
            Query q(db, QStringLiteral("insert into schema_steps (id, applied) values (:id, :applied)"));
            q.bind(QStringLiteral("id"), step.id).bindDateTime(QStringLiteral("applied"), appclock::now());
            q.exec();
            t.commit();
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("schema step %1: %2").arg(step.id, e.driverText()), e.statement());
        }
        ++count;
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
