#include "platform/db/database.h"

#include "platform/db/columnlengths.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"
#include "platform/db/statementcache.h"

#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>
#include <poll.h>

namespace {

// The driver's own connection, when it is of the type named as the driver names it.
template <class Native> Native* nativeHandle(const QSqlDatabase& db, const char* typeName) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<Native* const*>(v.data());
}

// Statements after which a kept statement may read another shape of row.
bool changesSchema(const QString& statement) {
    const QString s = statement.trimmed();
    for (const char* verb : {"create", "alter", "drop"})
        if (s.startsWith(QLatin1StringView(verb), Qt::CaseInsensitive))
            return true;
    return false;
}

QSqlError notOpen() {
    return QSqlError(QStringLiteral("database not open"), QString(), QSqlError::ConnectionError);
}

} // namespace

QString backendName(Backend backend) {
    return backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

Database::Database(const QString& connectionName)
    : name_(connectionName), statements_(std::make_unique<StatementCache>()) {}

Database::~Database() {
    close();
}

QSqlDatabase Database::handle() const {
    return QSqlDatabase::database(name_, false);
}

bool Database::isOpen() const {
    return sqlite_ != nullptr || postgres_ != nullptr;
}

void Database::open(const ConnectionSettings& settings) {
    close();
    settings_ = settings;
    reconnects_ = true;
    const QScopedValueRollback opening(opening_, true);
    const bool sqlite = settings.backend == Backend::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? "QSQLITE" : "QPSQL", name_);
    if (sqlite) {
        db.setDatabaseName(settings.sqlitePath);
    } else {
        db.setHostName(settings.host);
        if (settings.port > 0)
            db.setPort(settings.port);
        db.setDatabaseName(settings.databaseName);
        if (!settings.user.isEmpty())
            db.setUserName(settings.user);
    }
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(text);
    }
    if (sqlite)
        sqlite_ = nativeHandle<sqlite3>(db, "sqlite3*");
    else
        postgres_ = nativeHandle<pg_conn>(db, "pg_conn*"); // the driver's name for PGconn*
    if (!isOpen()) {
        closeConnection();
        throw DbError(QStringLiteral("the database driver gives no connection handle"));
    }
    try {
        dialect::prepareSession(*this);
    } catch (const DbError&) {
        // Half prepared (no search path yet) is not open: statements must not reach it.
        closeConnection();
        throw;
    }
}

void Database::close() {
    reconnects_ = false;
    closeConnection();
}

void Database::closeConnection() {
    // Every statement lets go before the connection closes: SQLite closes no connection
    // that still has statements.
    statements_->releaseAll();
    sqlite_ = nullptr;
    postgres_ = nullptr;
    beginPrepared_ = false;
    transactionDepth_ = 0;
    rolledBack_ = false;
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

void Database::execute(const QString& statement) {
    runReopening(statement, [&](QSqlError* error) { return runOnce(statement, false, error); });
}

// Runs a statement that stores nothing by itself (a setting, schema work, a begin); one that
// failed outside a transaction because the session was lost runs once more on a connection
// opened again. Throws DbError.
void Database::runReopening(const QString& statement, const std::function<bool(QSqlError*)>& run) {
    QSqlError error;
    if (run(&error))
        return;
    const DbError failed = failure(error, statement);
    if (inTransaction() || !reopenIfLost())
        throw failed;
    if (!run(&error))
        throw failure(error, statement);
}

// Runs a statement without parameters: kept for its next use, or prepared for this one alone.
bool Database::runOnce(const QString& statement, bool keep, QSqlError* error) {
    if (!isOpen()) {
        *error = notOpen();
        return false;
    }
    if (keep) {
        std::unique_ptr<Statement> s = takeStatement(statement, error);
        const bool ok = s && s->run(error);
        giveBack(std::move(s));
        return ok;
    }
    bool ok = false;
    if (sqlite_) {
        const std::unique_ptr<Statement> s = Statement::sqlite(sqlite_, statement, error);
        ok = s && s->run(error);
    } else {
        // The simple protocol: settings and schema work need no prepared statement.
        PGresult* result = PQexec(postgres_, statement.toUtf8().constData());
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
        if (!ok)
            *error = postgresFailure(postgres_, QStringLiteral("Unable to create query"), result);
        PQclear(result);
    }
    if (ok && changesSchema(statement))
        statements_->dropKept();
    return ok;
}

std::unique_ptr<Statement> Database::takeStatement(const QString& text, QSqlError* error) {
    if (!isOpen()) {
        *error = notOpen();
        return nullptr;
    }
    std::unique_ptr<Statement> s = statements_->take(text);
    if (s)
        return s;
    s = sqlite_ ? Statement::sqlite(sqlite_, text, error)
                : Statement::postgres(postgres_, text, statements_->nextSerial(), error);
    if (s)
        statements_->adopt(*s);
    return s;
}

void Database::giveBack(std::unique_ptr<Statement> statement) {
    statements_->giveBack(std::move(statement));
}

int Database::textLength(const QString& table, const QString& column) const {
    return lengths_ ? lengths_->textLength(table, column) : 0;
}

quint64 Database::statementGeneration() const {
    return statements_->generation();
}

DbError Database::failure(const QSqlError& error, const QString& statement) {
    const QString text = error.text().trimmed();
    return DbError(text.isEmpty() ? QStringLiteral("no reason given by the database") : text, statement,
                   dialect::errorKind(*this, error));
}

bool Database::reopenIfLost() {
    if (opening_ || !dialect::sessionLost(*this))
        return false;
    try {
        open(ConnectionSettings(settings_));
    } catch (const DbError& e) {
        throw DbError(e.driverText(), e.statement(), DbError::Kind::Lost);
    }
    return true;
}

void Database::reopenIfEnded() {
    if (postgres_ && PQstatus(postgres_) == CONNECTION_OK) {
        // An idle session hears from the server only when it is told something (a notice) or
        // ended; reading what came shows which. A few rounds read it all.
        pollfd socket{PQsocket(postgres_), POLLIN, 0};
        for (int round = 0; round < 4 && poll(&socket, 1, 0) > 0; ++round)
            if (!PQconsumeInput(postgres_))
                break;
    }
    reopenIfLost();
}

// The PostgreSQL begin takes the transaction's id in the same round trip, for learning the
// outcome of a commit whose answer is lost.
bool Database::startTransaction(QSqlError* error) {
    if (sqlite_)
        return runOnce(QStringLiteral("begin immediate"), true, error);
    if (!postgres_) {
        *error = notOpen();
        return false;
    }
    if (!beginPrepared_) {
        for (const auto& [name, text] : {std::pair{"vq_begin", "begin"},
                                         std::pair{"vq_xid", "select pg_current_xact_id() as xid"}}) {
            PGresult* result = PQprepare(postgres_, name, text, 0, nullptr);
            const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
            if (!ok)
                *error = postgresFailure(postgres_, QStringLiteral("Unable to prepare statement"), result);
            PQclear(result);
            if (!ok)
                return false;
        }
        beginPrepared_ = true;
    }
    // Both in one round trip, without parsing them again.
    bool ok = PQenterPipelineMode(postgres_) && PQsendQueryPrepared(postgres_, "vq_begin", 0, {}, {}, {}, 0) &&
              PQsendQueryPrepared(postgres_, "vq_xid", 0, {}, {}, {}, 0) && PQpipelineSync(postgres_);
    PGresult* failed = nullptr;
    transactionId_ = 0;
    while (ok) {
        PGresult* result = PQgetResult(postgres_);
        if (!result) { // between the answers of the two; nothing more comes from a lost session
            ok = PQstatus(postgres_) == CONNECTION_OK;
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            break;
        }
        if (status == PGRES_TUPLES_OK && PQntuples(result) == 1)
            transactionId_ = QByteArray(PQgetvalue(result, 0, 0)).toULongLong();
        else if (status != PGRES_COMMAND_OK && !failed)
            std::swap(failed, result);
        PQclear(result);
    }
    PQexitPipelineMode(postgres_);
    ok = ok && !failed && transactionId_ != 0;
    if (ok)
        transactionPid_ = PQbackendPID(postgres_); // told only while the session is well
    else
        *error = postgresFailure(postgres_, QStringLiteral("Unable to begin transaction"), failed);
    PQclear(failed);
    if (!ok && PQstatus(postgres_) == CONNECTION_OK && PQtransactionStatus(postgres_) != PQTRANS_IDLE)
        PQclear(PQexec(postgres_, "rollback"));
    return ok;
}

void Database::begin() {
    if (transactionDepth_ > 0) {
        ++transactionDepth_;
        return;
    }
    statements_->endReads(); // a read begun before would be the transaction's snapshot
    transactionId_ = 0;
    subject_.clear();
    runReopening(QStringLiteral("begin"), [this](QSqlError* error) { return startTransaction(error); });
    transactionDepth_ = 1;
    rolledBack_ = false;
}

void Database::commit() {
    if (transactionDepth_ == 0)
        return;
    if (--transactionDepth_ > 0)
        return;
    if (rolledBack_) {
        rolledBack_ = false;
        throw DbError(QStringLiteral("transaction rolled back"), QStringLiteral("commit"));
    }
    statements_->endReads(); // a read still open would outlive the transaction
    QSqlError error;
    // PostgreSQL's by the simple protocol, as its begin.
    if (runOnce(QStringLiteral("commit"), sqlite_ != nullptr, &error))
        return;
    const DbError failed = failure(error, QStringLiteral("commit"));
    if (failed.kind() == DbError::Kind::Lost && postgres_) {
        settleLostCommit(failed);
        return;
    }
    runOnce(QStringLiteral("rollback"), true, &error);
    throw failed;
}

void Database::rollback() {
    if (transactionDepth_ == 0)
        return;
    QSqlError error;
    statements_->endReads();
    if (!rolledBack_ && isOpen())
        runOnce(QStringLiteral("rollback"), true, &error);
    rolledBack_ = --transactionDepth_ > 0;
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
}

Transaction::~Transaction() {
    if (!done_)
        db_.rollback();
}

void Transaction::commit() {
    done_ = true;
    db_.commit();
}

void Transaction::describe(const QString& card, const QString& number) {
    QStringList parts;
    if (!card.isEmpty())
        parts << QStringLiteral("卡号：") + card;
    if (!number.isEmpty())
        parts << QStringLiteral("单号：") + number;
    db_.describe(parts.join(QStringLiteral("，")));
}
