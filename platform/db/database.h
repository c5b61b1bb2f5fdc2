#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
class ColumnLengths;
class PgConnection;
class Statement;
class StatementCache;

enum class Backend { SQLite, PostgreSQL };

QString backendName(Backend backend);

// The oldest PostgreSQL the program works with: a lingering session is ended with a wait for its
// end (pg_terminate_backend with a timeout).
inline constexpr int kLowestPostgresMajor = 14;

struct ConnectionSettings {
    Backend backend = Backend::SQLite;
    QString sqlitePath;      // SQLite: the database file
    QString host;            // PostgreSQL: host name or address
    int port = 8829;         // PostgreSQL
    QString databaseName = QStringLiteral("iddb");
    QString user;            // PostgreSQL: empty = libpq's default user
    QString schema;          // PostgreSQL: empty = the server's search path
};

// One named connection. The password of a PostgreSQL server is never held here:
// libpq takes it from its usual places (password file, environment, peer login).
// Qt opens and closes a SQLite file; a PostgreSQL session's whole life is its own class
// (platform/db/pgconnection.h). Statements run through the database's own interface, each
// text prepared once per connection and kept for its next use.
class Database {
public:
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Throws DbError. From here on a lost PostgreSQL session is opened again at the next
    // statement, as often as it takes, also when this first open failed (but not when the
    // server is too old: DbError(OldServer)).
    void open(const ConnectionSettings& settings);
    void close(); // for good: no statement opens it again
    bool isOpen() const;

    Backend backend() const { return settings_.backend; }
    const ConnectionSettings& settings() const { return settings_; }
    QSqlDatabase handle() const; // SQLite only
    const QString& connectionName() const { return name_; }

    // Runs a statement without parameters (schema work, session settings). Throws DbError.
    // A statement that changes the schema (create, alter, drop) lets go of the kept ones.
    void execute(const QString& statement);

    // The DbError for a failed statement, its kind read off the driver.
    DbError failure(const QSqlError& error, const QString& statement);

    // When the server session was lost (by whatever way, or could not be opened last time), the
    // connection is opened again and true says a statement may run. A connection that cannot be
    // opened throws DbError(Lost); the next statement tries again. Every statement outside a
    // transaction, a transaction's begin included, calls it first.
    bool reopenIfLost();
    // Right after a statement failed outside a transaction: as reopenIfLost, true saying the
    // statement may be run again; but a statement given up for the server's silence is not run
    // again at once (it would only make the operator wait once more): the next statement tries.
    bool retryAfterLoss();

    // Transactions nest by counting: only the outermost begin and commit reach the server.
    // A rollback at any depth rolls the whole transaction back; the statements and the
    // commit that follow it at an outer depth then fail instead of running outside it.
    // Every transaction is a writing one: on SQLite it begins "immediate", taking the write
    // lock at once, so that what it reads stays as read until it commits (other connections
    // wait for it through the busy timeout). On PostgreSQL a reading statement that must
    // keep its rows locked says so (Query::ForUpdate).
    //
    // A PostgreSQL commit whose answer was lost with the session is of unknown outcome until
    // learnt (PgConnection::commit): stored, the commit returns as after a normal one; not
    // stored, DbError(Lost); not learnt (the server stays away), DbError(Unknown) naming the
    // transaction's subject. SQLite's commit is local and needs no such check.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }
    // The connections of this thread inside a transaction: none while the program waits for the
    // operator (a transaction's locks would wait with it; the server ends a session idle in its
    // transaction, platform/db/waits.h).
    static int transactionsOpenOnThisThread();
    bool rolledBack() const { return rolledBack_; }
    // What the open transaction concerns, for the operator should its outcome stay unknown.
    void describe(const QString& subject) { subject_ = subject; }
    // PostgreSQL: the schema holds the table commit_marks; writing transactions leave a mark.
    void enableCommitMarks();
    // PostgreSQL: each statement of the open transaction may wait up to `ms` for its answer, in
    // place of dbwaits::kTransactionStatementMs, for work that runs longer by nature.
    void allowStatementsUpTo(int ms);

    // The characters each typed-text column of the schema holds (platform/db/columnlengths.h),
    // set when the schema is brought up to date; every text a statement writes into such a
    // column is held to it. 0 for a column that is no typed text, or before the schema is known.
    void setColumnLengths(std::shared_ptr<const ColumnLengths> lengths) { lengths_ = std::move(lengths); }
    const ColumnLengths* columnLengths() const { return lengths_.get(); }
    int textLength(const QString& table, const QString& column) const;

    // For the database layer itself: the connection (nullptr when closed or of the other
    // backend), and the kept statements. takeStatement returns nullptr with `error` set when
    // the database refuses the text; every statement taken is given back.
    sqlite3* sqliteConnection() const { return sqlite_; }
    PgConnection* postgres() const { return postgres_.get(); }
    std::unique_ptr<Statement> takeStatement(const QString& text, QSqlError* error);
    void giveBack(std::unique_ptr<Statement> statement);
    quint64 statementGeneration() const;

private:
    void closeConnection();
    void setDepth(int depth);
    bool runOnce(const QString& statement, bool keep, QSqlError* error);
    bool startTransaction(QSqlError* error);
    void runReopening(const QString& statement, const std::function<bool(QSqlError*)>& run);

    QString name_;
    ConnectionSettings settings_;
    bool opening_ = false;
    int transactionDepth_ = 0;
    bool rolledBack_ = false;
    QString subject_;
    sqlite3* sqlite_ = nullptr;
    std::unique_ptr<PgConnection> postgres_;
    std::unique_ptr<StatementCache> statements_;
    std::shared_ptr<const ColumnLengths> lengths_;
};

// Commits when told to, rolls back when it goes out of scope uncommitted (an exception
// or an early return). Nested guards share the outer transaction.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Names what the transaction concerns, for the operator should its commit's outcome stay
    // unknown: the card, and the bill, voucher or sheet number; either may be empty.
    void describe(const QString& card, const QString& number = {});

private:
    Database& db_;
    bool done_ = false;
};
