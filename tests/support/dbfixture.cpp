/*
 * Builds and clears the surroundings of each database test: a home folder, the global settings,
 * the shared state and the main database. SQLite uses a file in the home folder; PostgreSQL uses
 * one schema per process, built by the first test, reset before later ones and dropped when the
 * program's tests are over. SetUp() publishes the objects through dbhouse and globalSettings, and
 * TearDown() takes them down in reverse order.
 */
#include "tests/support/dbfixture.h"

#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "tests/support/snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace testdb {

// Only the presence of a variable is tested, no server is contacted. With one set and no server
// behind it, the tests do not skip.
bool postgresAvailable() {
    return qEnvironmentVariableIsSet("PGHOST") || qEnvironmentVariableIsSet("PGPORT");
}

// The name goes unquoted into SQL, where PostgreSQL folds it to lower case, so it is lowered here.
// Program Shell with process id 4711 gives vq_shell_4711, which keeps parallel runs apart.
QString processSchema() {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
    return QStringLiteral("vq_%1_%2").arg(program).arg(QCoreApplication::applicationPid());
}

// The suffix names a further database beside the first: _b gives dat/iddb_b.sqlite3 or the
// process's schema name ending in _b. The folder matters to SQLite alone.
ConnectionSettings settings(Backend backend, const QString& folder, const QString& schemaSuffix) {
    ConnectionSettings s;
    s.backend = backend;
    if (backend == Backend::SQLite) {
        s.sqlitePath = QDir(folder).filePath(QStringLiteral("dat/iddb%1.sqlite3").arg(schemaSuffix));
        return s;
    }
    s.host = qEnvironmentVariable("PGHOST");
    s.port = qEnvironmentVariableIntValue("PGPORT");
    s.databaseName = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
    s.user = qEnvironmentVariable("PGUSER");
    s.schema = processSchema() + schemaSuffix;
    return s;
}

// A failed open is not reported, so the caller has to ask isOpen(). The path keeps public behind
// the schema, so types installed there are still found.
QSqlDatabase qtPostgres(const ConnectionSettings& s, const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(s.host);
    if (s.port > 0)
        db.setPort(s.port);
    db.setDatabaseName(s.databaseName);
    db.setUserName(s.user);
    if (db.open() && !s.schema.isEmpty())
        db.exec(QStringLiteral("set search_path to %1, public").arg(s.schema));
    return db;
}

namespace {

// The process's PostgreSQL schema is built once and emptied before each test.
bool postgresSchemaBuilt = false;

class DropSchemas : public ::testing::Environment {
public:
    void TearDown() override {
        if (!postgresSchemaBuilt)
            return;
        const ConnectionSettings s = settings(Backend::PostgreSQL, QString());
        QSqlDatabase db = qtPostgres(s, QStringLiteral("cleanup"));
        if (db.isOpen())
            db.exec(QStringLiteral("drop schema if exists %1 cascade").arg(s.schema));
        db.close();
    }
};

// Initialising this variable registers the environment before main() starts. GoogleTest owns the
// object and deletes it.
const auto* dropSchemas = ::testing::AddGlobalTestEnvironment(new DropSchemas);

} // namespace

} // namespace testdb

void DbTest::SetUp() {
    if (GetParam() == Backend::PostgreSQL && !testdb::postgresAvailable()) {
        // Where PostgreSQL is required, a missing server must fail the run instead of passing as a
        // skip.
        if (qEnvironmentVariableIsSet("VELOQUANT_REQUIRE_PG"))
            FAIL() << "no PostgreSQL server in the environment";
        GTEST_SKIP() << "no PostgreSQL server in the environment";
    }
    ASSERT_TRUE(home_.isValid());
    qputenv("VELOQUANT_HOME", home_.path().toUtf8());
    QDir(home_.path()).mkpath(QStringLiteral("dat"));
    const QString source = qEnvironmentVariable("VELOQUANT_SOURCE");
    if (!source.isEmpty()) {
        QDir(home_.path()).mkpath(QStringLiteral("report"));
        const QDir reports(QDir(source).filePath(QStringLiteral("report")));
        for (const QString& name : reports.entryList(QDir::Files))
            QFile::copy(reports.filePath(name),
                        QDir(home_.path()).filePath(QStringLiteral("report/") + name));
    }

    // The state is global to the process; without this a flag set by one test would reach the
    // next.
    shared = SharedState{};
    shared.businessDate = clock.now().date();
    globalSettings = new TGlobal(QDir(home_.path()).filePath(QStringLiteral("veloquant.ini")));
    dataModule_ = std::make_unique<Tdbhouse>();
    dbhouse = dataModule_.get();
    try {
        dbhouse->openLocal(QDir(home_.path()).filePath(QStringLiteral("dat/tesna.sqlite3")));
        const ConnectionSettings s = testdb::settings(GetParam(), home_.path());
        if (GetParam() == Backend::PostgreSQL && !testdb::postgresSchemaBuilt) {
            // A crashed run may have left a schema under a reused process id. It is dropped over a
            // separate connection that names no schema, before openMain() builds it anew.
            Database fresh(QStringLiteral("fresh"));
            ConnectionSettings plain = s;
            plain.schema.clear();
            fresh.open(plain);
            fresh.execute(QStringLiteral("drop schema if exists %1 cascade").arg(s.schema));
            fresh.close();
            dbhouse->openMain(s);
            // Set only once openMain() has succeeded, so after a failure the next test starts from
            // the drop again.
            testdb::postgresSchemaBuilt = true;
        } else if (GetParam() == Backend::PostgreSQL) {
            dbhouse->adoacccon.open(s);
            SchemaRunner runner(mainSchemaSteps());
            runner.apply(dbhouse->adoacccon);
            runner.resetRows(dbhouse->adoacccon);
        } else {
            dbhouse->openMain(s);
        }
    } catch (const DbError& e) {
        FAIL() << "database set-up: " << e.driverText().toStdString() << " in "
               << e.statement().toStdString();
    }
}

// Runs after a skipped or failed SetUp() too, so each step has to bear pointers that were never
// set. The settings go while the home folder still exists, as their destructor writes the ini file
// there.
void DbTest::TearDown() {
    snapshotOpenWindows();
    dbhouse = nullptr;
    dataModule_.reset();
    delete globalSettings;
    globalSettings = nullptr;
    qunsetenv("VELOQUANT_HOME");
}

// A table name cannot be a bound parameter, so it is joined into the statement once the schema is
// known to have it. count(*) returns one row even for an empty table.
qint64 DbTest::rowCount(const QString& table) {
    // Table names come from the tests themselves; they are checked against the schema.
    if (!dialect::tableNames(db()).contains(table))
        throw DbError(QStringLiteral("no table ") + table);
    Query q(db(), QStringLiteral("select count(*) as n from ") + table);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("n"));
}
