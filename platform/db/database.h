#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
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

    void open(const ConnectionSettings& settings); // throws DbError
    void close();
    bool isOpen() const;

    Backend backend() const { return settings_.backend; }
    const ConnectionSettings& settings() const { return settings_; }
    QSqlDatabase handle() const;
    const QString& connectionName() const { return name_; }

    // Runs a statement without parameters (schema work, session settings). Throws DbError.
    // A statement that changes the schema (create, alter, drop) lets go of the kept ones.
    void execute(const QString& statement);

    // The DbError for a failed statement: its kind read off the driver, and, for a server
    // that cannot be reached, the operator's message before the driver's text.
    DbError failure(const QSqlError& error, const QString& statement);

    // After a statement failed outside a transaction: when the server session was lost, the
    // connection is opened again, once, and true says the statement may be run again. A
    // connection that cannot be opened again throws DbError(Lost).
    bool reopenIfLost();

    // Transactions nest by counting: only the outermost begin and commit reach the server.
    // A rollback at any depth rolls the whole transaction back; the statements and the
    // commit that follow it at an outer depth then fail instead of running outside it.
    // Every transaction is a writing one: on SQLite it begins "immediate", taking the write
    // lock at once, so that what it reads stays as read until it commits (other connections
    // wait for it through the busy timeout). On PostgreSQL a reading statement that must
    // keep its rows locked says so (Query::ForUpdate).
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }
    bool rolledBack() const { return rolledBack_; }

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
    bool runOnce(const QString& statement, bool keep, QSqlError* error);
    void runReopening(const QString& statement, bool keep);

    QString name_;
    ConnectionSettings settings_;
    int transactionDepth_ = 0;
    bool rolledBack_ = false;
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

private:
    Database& db_;
    bool done_ = false;
};
