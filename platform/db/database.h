#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
struct pg_conn;
class ColumnLengths;
class Statement;
class StatementCache;

enum class Backend { SQLite, PostgreSQL };

QString backendName(Backend backend);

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
// Qt opens and closes the connection; statements run through the database's own
// interface, each text prepared once per connection and kept for its next use.
class Database {
public:
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Throws DbError. From here on a lost PostgreSQL session is opened again at the next
    // statement, as often as it takes, also when this first open failed.
    void open(const ConnectionSettings& settings);
    void close(); // for good: no statement opens it again
    bool isOpen() const;

    Backend backend() const { return settings_.backend; }
    const ConnectionSettings& settings() const { return settings_; }
    QSqlDatabase handle() const;
    const QString& connectionName() const { return name_; }

    // Runs a statement without parameters (schema work, session settings). Throws DbError.
    // A statement that changes the schema (create, alter, drop) lets go of the kept ones.
    void execute(const QString& statement);

    // The DbError for a failed statement, its kind read off the driver.
    DbError failure(const QSqlError& error, const QString& statement);

    // After a statement failed outside a transaction: when the server session was lost (or
    // could not be opened last time), the connection is opened again and true says the
    // statement may be run again. A connection that cannot be opened throws DbError(Lost);
    // the next statement tries again.
    bool reopenIfLost();
    // Before a write outside a transaction: a session that the server ended while the desk was
    // idle (a restart, a terminated backend) is opened again first. A write sent into a session
    // that is then lost may have been stored, and is not run a second time.
    void reopenIfEnded();
    // The program opened the connection and has not closed it: a lost session is opened again.
    bool reconnects() const { return reconnects_; }

    // Transactions nest by counting: only the outermost begin and commit reach the server.
    // A rollback at any depth rolls the whole transaction back; the statements and the
    // commit that follow it at an outer depth then fail instead of running outside it.
    // Every transaction is a writing one: on SQLite it begins "immediate", taking the write
    // lock at once, so that what it reads stays as read until it commits (other connections
    // wait for it through the busy timeout). On PostgreSQL a reading statement that must
    // keep its rows locked says so (Query::ForUpdate).
    //
    // A PostgreSQL commit whose answer was lost with the session is of unknown outcome until
    // learnt: the connection is opened again and the server asked whether the transaction
    // (its id taken with the begin) was stored. Stored: the commit returns as after a normal
    // one. Not stored: DbError(Lost). Not learnt (the server stays away): DbError(Unknown),
    // naming the transaction's subject. SQLite's commit is local and needs no such check.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }
    bool rolledBack() const { return rolledBack_; }
    // What the open transaction concerns, for the operator should its outcome stay unknown.
    void describe(const QString& subject) { subject_ = subject; }

    // The characters each typed-text column of the schema holds (platform/db/columnlengths.h),
    // set when the schema is brought up to date; every text a statement writes into such a
    // column is held to it. 0 for a column that is no typed text, or before the schema is known.
    void setColumnLengths(std::shared_ptr<const ColumnLengths> lengths) { lengths_ = std::move(lengths); }
    const ColumnLengths* columnLengths() const { return lengths_.get(); }
    int textLength(const QString& table, const QString& column) const;

    // For the database layer itself: the native connection (nullptr when closed or of the
    // other backend), and the kept statements. takeStatement returns nullptr with `error`
    // set when the database refuses the text; every statement taken is given back.
    sqlite3* sqliteConnection() const { return sqlite_; }
    pg_conn* postgresConnection() const { return postgres_; }
    std::unique_ptr<Statement> takeStatement(const QString& text, QSqlError* error);
    void giveBack(std::unique_ptr<Statement> statement);
    quint64 statementGeneration() const;

private:
    void closeConnection();
    bool runOnce(const QString& statement, bool keep, QSqlError* error);
    bool startTransaction(QSqlError* error);
    void runReopening(const QString& statement, const std::function<bool(QSqlError*)>& run);
    void settleLostCommit(const DbError& lost); // lostcommit.cpp

    QString name_;
    ConnectionSettings settings_;
    bool reconnects_ = false;
    bool opening_ = false;
    int transactionDepth_ = 0;
    bool rolledBack_ = false;
    quint64 transactionId_ = 0; // PostgreSQL: the open transaction's, from its begin
    int transactionPid_ = 0;    // and the server process of its session
    bool beginPrepared_ = false; // PostgreSQL: the session holds the begin's two statements
    QString subject_;
    sqlite3* sqlite_ = nullptr;
    pg_conn* postgres_ = nullptr;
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
