/*
 * Runs statements and nested transactions on one connection, either SQLite through the handle of
 * Qt's driver or PostgreSQL through PgConnection. Statements are borrowed with takeStatement and
 * returned with giveBack, and the cache releases them before a connection closes. Outside a
 * transaction, execute and begin go through runReopening, which can open a lost session again;
 * inside one, a loss is reported, since the earlier work went with it. transactionDepth_ counts
 * the nesting: only the outermost begin and commit reach the database, while a rollback at any
 * level undoes the whole transaction.
 */
#include "platform/db/database.h"

#include "platform/db/columnlengths.h"
#include "platform/db/dialect.h"
#include "platform/db/pgconnection.h"
#include "platform/db/statement.h"
#include "platform/db/statementcache.h"

#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>

namespace {

// The driver's own connection, when it is of the type named as the driver names it.
template <class Native> Native* nativeHandle(const QSqlDatabase& db, const char* typeName) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), typeName) != 0)
        return nullptr;
    // data() points at the stored pointer, hence the pointer to a pointer. The cast checks nothing
    // itself, so the type name is compared first.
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
    // false keeps the lookup from opening the connection.
    return QSqlDatabase::database(name_, false);
}

bool Database::isOpen() const {
    return sqlite_ != nullptr || (postgres_ && postgres_->native() != nullptr);
}

void Database::open(const ConnectionSettings& settings) {
    // Set for the whole of the opening, also when it throws: statements run while the session is
    // prepared would otherwise come back through reopenIfLost and open again.
    const QScopedValueRollback opening(opening_, true);
    closeConnection();
    settings_ = settings;
    if (settings.backend == Backend::PostgreSQL) {
        if (!postgres_) // what was prepared on a session goes with it
            postgres_ = std::make_unique<PgConnection>([this] { statements_->releaseAll(); });
        postgres_->open(settings);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(settings.sqlitePath);
    if (!db.open()) {
        const QString text = db.lastError().text();
        // The local handle is emptied first, since removeDatabase expects no copy of the
        // connection to be in use; the error text has to be read before that.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(text);
    }
    sqlite_ = nativeHandle<sqlite3>(db, "sqlite3*");
    if (!isOpen()) {
        closeConnection();
        throw DbError(QStringLiteral("the database driver gives no connection handle"));
    }
    try {
        dialect::prepareSession(*this);
    } catch (const DbError&) {
        // A session that could not be prepared is not left open, so isOpen does not report it as
        // usable.
        closeConnection();
        throw;
    }
}

void Database::close() {
    closeConnection();
    if (postgres_)
        postgres_->close();
}

void Database::enableCommitMarks() {
    if (postgres_)
        postgres_->enableCommitMarks();
}

void Database::allowStatementsUpTo(int ms) {
    if (postgres_ && inTransaction())
        postgres_->allowStatementsUpTo(ms);
}

void Database::closeConnection() {
    // Every statement lets go before the connection closes: SQLite closes no connection
    // that still has statements.
    statements_->releaseAll();
    sqlite_ = nullptr;
    // Goes through setDepth so that a transaction cut off by the close also leaves the thread's
    // count.
    setDepth(0);
    rolledBack_ = false;
    if (!QSqlDatabase::contains(name_))
        return;
    {
        // The inner block ends this copy before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

void Database::execute(const QString& statement) {
    runReopening(statement, [&](QSqlError* error) { return runOnce(statement, false, error); });
}

// Runs a statement that stores nothing by itself (a setting, schema work, a begin) outside a
// transaction on a session opened again if it was lost before; one that failed because the
// session was lost meanwhile runs once more on a connection opened again. Throws DbError.
void Database::runReopening(const QString& statement, const std::function<bool(QSqlError*)>& run) {
    if (!inTransaction())
        reopenIfLost();
    QSqlError error;
    if (run(&error))
        return;
    // Built before any reopening, so that the error is classified against the connection it came
    // from.
    const DbError failed = failure(error, statement);
    if (inTransaction() || !retryAfterLoss())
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
        const QByteArray text = statement.toUtf8();
        pg_result* result =
            postgres_->exchange([&text](pg_conn* c) { return PQsendQuery(c, text.constData()); },
                                QStringLiteral("Unable to create query"), error);
        ok = result != nullptr;
        // PQclear accepts null, so a failed exchange needs no branch.
        PQclear(result);
    }
    if (ok && changesSchema(statement))
        statements_->dropKept();
    return ok;
}

// The caller holds the statement until it passes it to giveBack; null means that there is no
// connection or that preparing failed.
std::unique_ptr<Statement> Database::takeStatement(const QString& text, QSqlError* error) {
    if (!isOpen()) {
        *error = notOpen();
        return nullptr;
    }
    std::unique_ptr<Statement> s = statements_->take(text);
    if (s)
        return s;
    s = sqlite_ ? Statement::sqlite(sqlite_, text, error)
                : Statement::postgres(*postgres_, text, statements_->nextSerial(), error);
    if (s)
        statements_->adopt(*s);
    return s;
}

void Database::giveBack(std::unique_ptr<Statement> statement) {
    statements_->giveBack(std::move(statement));
}

int Database::textLength(const QString& table, const QString& column) const {
    // Without declared lengths the answer is 0, the same as for an unknown column.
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

bool Database::retryAfterLoss() {
    // When cutForSilence holds, the session is not reopened here and the statement does not run a
    // second time.
    return !(postgres_ && postgres_->cutForSilence()) && reopenIfLost();
}

bool Database::reopenIfLost() {
    if (opening_ || !dialect::sessionLost(*this))
        return false;
    // open assigns to settings_, so it is given a copy and not a reference to the member itself.
    open(ConnectionSettings(settings_)); // throws DbError(Lost) while the server stays away
    return true;
}

bool Database::startTransaction(QSqlError* error) {
    // "immediate" takes SQLite's write lock at once, so a conflict with another writer shows here
    // and not at the first write.
    if (sqlite_)
        return runOnce(QStringLiteral("begin immediate"), true, error);
    if (!isOpen()) {
        *error = notOpen();
        return false;
    }
    return postgres_->begin(error);
}

void Database::begin() {
    if (transactionDepth_ > 0) {
        setDepth(transactionDepth_ + 1);
        return;
    }
    statements_->endReads(); // a read begun before would be the transaction's snapshot
    // Cleared so that commit cannot pass on the subject of an earlier transaction.
    subject_.clear();
    runReopening(QStringLiteral("begin"), [this](QSqlError* error) { return startTransaction(error); });
    // Raised only after the begin has succeeded: until then runReopening must see no transaction,
    // and a throw leaves the depth at 0.
    setDepth(1);
    rolledBack_ = false;
}

void Database::commit() {
    if (transactionDepth_ == 0)
        return;
    // Lowered before anything can throw, so a failed outermost commit still leaves the depth at 0.
    setDepth(transactionDepth_ - 1);
    if (transactionDepth_ > 0)
        return;
    // An inner rollback has already undone everything, so the outer commit must not look like a
    // success: begin, begin, rollback, commit goes 1, 2, 1, 0 and throws here.
    if (rolledBack_) {
        rolledBack_ = false;
        throw DbError(QStringLiteral("transaction rolled back"), QStringLiteral("commit"));
    }
    statements_->endReads(); // a read still open would outlive the transaction
    if (!sqlite_) {
        if (!isOpen())
            throw failure(notOpen(), QStringLiteral("commit"));
        postgres_->commit(subject_);
        return;
    }
    QSqlError error;
    if (runOnce(QStringLiteral("commit"), true, &error))
        return;
    // Built first because the rollback reuses `error`. The rollback ends the transaction that a
    // failed commit can leave open in SQLite.
    const DbError failed = failure(error, QStringLiteral("commit"));
    runOnce(QStringLiteral("rollback"), true, &error);
    throw failed;
}

void Database::rollback() {
    if (transactionDepth_ == 0)
        return;
    statements_->endReads();
    // After an inner rollback the outer ones only count down; nothing is left to undo.
    if (!rolledBack_ && postgres_) {
        postgres_->rollback();
    } else if (!rolledBack_ && isOpen()) {
        QSqlError error;
        runOnce(QStringLiteral("rollback"), true, &error);
    }
    setDepth(transactionDepth_ - 1);
    // Stays set while outer levels remain, so that their commit is refused.
    rolledBack_ = transactionDepth_ > 0;
}

namespace {
thread_local int openTransactions = 0;
}

int Database::transactionsOpenOnThisThread() {
    return openTransactions;
}

void Database::setDepth(int depth) {
    // Only a step between 0 and more than 0 changes the thread's count: 1 to 2 leaves it alone, 1
    // to 0 takes one off. Each database therefore counts once, however deep its nesting.
    if ((transactionDepth_ > 0) != (depth > 0))
        openTransactions += depth > 0 ? 1 : -1;
    transactionDepth_ = depth;
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
}

Transaction::~Transaction() {
    // Covers every exit without a commit, an exception included.
    if (!done_)
        db_.rollback();
}

void Transaction::commit() {
    // Set before the call: a commit that throws has already lowered the depth, and a rollback from
    // the destructor would then take away an outer level.
    done_ = true;
    db_.commit();
}

void Transaction::describe(const QString& card, const QString& number) {
    // Empty values are left out, so the separator appears only between two parts; with both empty
    // the subject is empty.
    QStringList parts;
    if (!card.isEmpty())
        parts << QStringLiteral("卡号：") + card;
    if (!number.isEmpty())
        parts << QStringLiteral("单号：") + number;
    db_.describe(parts.join(QStringLiteral("，")));
}
