/*
 * Runs SQL straight through sqlite3 and libpq behind one pair of interfaces. A connection hands
 * out one prepared statement per SQL text; the caller binds values by the number after the `$`,
 * calls run(), walks the rows with next(), reads cells by 0-based column and ends with reset().
 * SQLite steps through rows as they are asked for, while PostgreSQL holds the complete result
 * after run(), so the two classes keep different state to give the same sequence of calls.
 * Statements borrow the connection's handle and must be gone before SQLite's is closed.
 */
#include "bench/bare.h"

#include "platform/db/dialect.h"

#include <charconv>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>

namespace bare {

// The reference stays valid while other texts are added, because the map owns each statement
// through a pointer. If prepare throws, the entry stays null and the next call with that text
// prepares it again.
Statement& Connection::statement(const std::string& text) {
    auto& kept = statements_[text];
    if (!kept)
        kept = prepare(text);
    return *kept;
}

namespace {

// The number of parameters of a text written with $1, $2, ...
int parameterCount(const std::string& text) {
    // The highest number counts, not the number of placeholders: "$1 ... $3 ... $1" gives 3.
    int highest = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '$')
            continue;
        // from_chars leaves n at 0 when no digit follows the dollar sign, so such a sign doesn't
        // raise the result.
        int n = 0;
        std::from_chars(text.data() + i + 1, text.data() + text.size(), n);
        highest = std::max(highest, n);
    }
    return highest;
}

// Fits sqlite3's step-by-step execution to run() and next(). run() has to step once to execute a
// write, and for a query that step already fetches the first row, which is held until next() asks
// for it.
class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, const std::string& text) : db_(db) {
        if (sqlite3_prepare_v3(db, text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                               nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db) + (": " + text));
        // SQLite takes `$1` as a name and numbers names in order of appearance. In a text where
        // `$2` comes before `$1`, index_[2] is 1 and index_[1] is 2, so binding by the written
        // number needs this table. Entry 0 is unused.
        const int n = parameterCount(text);
        index_.resize(n + 1);
        for (int i = 1; i <= n; ++i)
            index_[i] = sqlite3_bind_parameter_index(stmt_, ("$" + std::to_string(i)).c_str());
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    Statement& text(int i, const std::string& v) override {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be passed.
        // SQLite refuses to bind while a statement still stands on a row: finish with next() or
        // reset() first.
        sqlite3_bind_text(stmt_, index_[i], v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& number(int i, double v) override {
        sqlite3_bind_double(stmt_, index_[i], v);
        return *this;
    }
    Statement& integer(int i, std::int64_t v) override {
        sqlite3_bind_int64(stmt_, index_[i], v);
        return *this;
    }
    Statement& null(int i) override {
        sqlite3_bind_null(stmt_, index_[i]);
        return *this;
    }
    void run() override {
        pending_ = onRow_ = false;
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            // The statement stays open on its first row; resetting here would lose it.
            pending_ = true;
            return;
        }
        // Count and message belong to the connection and later calls overwrite them, so both are
        // taken before the reset.
        changes_ = sqlite3_changes(db_);
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(message);
    }
    bool next() override {
        if (pending_) {
            pending_ = false;
            return onRow_ = true;
        }
        // onRow_ is tested first because stepping a statement that has finished would run it again
        // from the start.
        if (onRow_ && sqlite3_step(stmt_) == SQLITE_ROW)
            return true;
        onRow_ = false;
        sqlite3_reset(stmt_);
        return false;
    }
    double number(int c) const override { return sqlite3_column_double(stmt_, c); }
    std::int64_t integer(int c) const override { return sqlite3_column_int64(stmt_, c); }
    std::string text(int c) const override {
        // The text is fetched before its length, since fetching may convert the cell and change
        // its byte count. A null cell gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
        return p ? std::string(p, sqlite3_column_bytes(stmt_, c)) : std::string();
    }
    bool isNull(int c) const override { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }
    int changes() const override { return changes_; }
    int column(const char* name) const override {
        for (int i = 0; i < sqlite3_column_count(stmt_); ++i)
            if (sqlite3_stricmp(sqlite3_column_name(stmt_, i), name) == 0)
                return i;
        throw std::runtime_error(std::string("no column ") + name);
    }
    void keepRow(std::string& rows) const override {
        // A cell is one type byte and then its value in the machine's own byte order. An integer
        // takes 9 bytes, a null just 1, and the text "abc" 1 + sizeof(int) + 3.
        for (int c = 0, n = sqlite3_column_count(stmt_); c < n; ++c) {
            const int type = sqlite3_column_type(stmt_, c);
            rows += char(type);
            if (type == SQLITE_INTEGER) {
                const std::int64_t v = sqlite3_column_int64(stmt_, c);
                rows.append(reinterpret_cast<const char*>(&v), sizeof v);
            } else if (type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(stmt_, c);
                rows.append(reinterpret_cast<const char*>(&v), sizeof v);
            } else if (type != SQLITE_NULL) {
                const auto* p = static_cast<const char*>(type == SQLITE_BLOB ? sqlite3_column_blob(stmt_, c)
                                                                             : sqlite3_column_text(stmt_, c));
                const int length = sqlite3_column_bytes(stmt_, c);
                rows.append(reinterpret_cast<const char*>(&length), sizeof length);
                // An empty blob comes back as a null pointer, so nothing is appended after its
                // zero length.
                if (length > 0)
                    rows.append(p, std::size_t(length));
            }
        }
    }
    void reset() override {
        pending_ = onRow_ = false;
        // The bound values survive a reset; a later run uses them again unless they are bound
        // anew.
        sqlite3_reset(stmt_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    // SQLite's parameter index for each written number, 1-based.
    std::vector<int> index_;
    // True while the row fetched by run() has not yet been handed out by next().
    bool pending_ = false;
    bool onRow_ = false;
    int changes_ = 0;
};

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::string& path) {
        // One thread uses it: no locking around each call, as Qt's driver opens its connections.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        // The schema's case-blind codes compare as the program compares them; the file is
        // in WAL mode already, the commits as durable as the program's.
        sqlite3_create_collation(db_, "ci", SQLITE_UTF8, nullptr, dialect::compareCodes);
        // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_exec(db_, "pragma synchronous = full", nullptr, nullptr, nullptr);
    }
    ~SqliteConnection() override {
        // sqlite3_close refuses while prepared statements exist, and the base class would drop its
        // map only after this destructor.
        clear();
        sqlite3_close(db_);
    }
    // Takes the write lock at once, so what is read inside the transaction can't be changed by
    // another writer before it commits.
    void begin() override { execute("begin immediate"); }
    std::string lockingRead(const std::string& text) const override { return text; }

protected:
    std::unique_ptr<Statement> prepare(const std::string& text) override {
        return std::make_unique<SqliteStatement>(db_, text);
    }

private:
    sqlite3* db_ = nullptr;
};

// Sends values as text and gets the whole result back as text, which the readers parse. The
// statement lives on the server under a name unique within its connection.
class PostgresStatement final : public Statement {
public:
    PostgresStatement(PGconn* c, const std::string& text, int serial)
        : c_(c), name_("bare_" + std::to_string(serial)) {
        const int n = parameterCount(text);
        values_.resize(n);
        params_.resize(n);
        lengths_.resize(n);
        // Without given types the server infers each parameter's type from where it stands in the
        // text.
        PGresult* r = PQprepare(c, name_.c_str(), text.c_str(), n, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        // The result is freed before a possible throw; the error message is kept by the
        // connection.
        PQclear(r);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(c) + (": " + text));
    }
    ~PostgresStatement() override { PQclear(result_); }

    Statement& text(int i, const std::string& v) override { return set(i, v); }
    Statement& number(int i, double v) override {
        char buffer[32];
        // to_chars writes the shortest form that reads back as the same double, whatever the
        // locale, and no closing zero, hence the end pointer.
        return set(i, std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr));
    }
    Statement& integer(int i, std::int64_t v) override { return set(i, std::to_string(v)); }
    Statement& null(int i) override {
        // libpq reads a null pointer as SQL null. A later set() points the slot back at its
        // string.
        params_[i - 1] = nullptr;
        return *this;
    }
    void run() override {
        PQclear(result_);
        result_ = PQexecPrepared(c_, name_.c_str(), int(params_.size()), params_.data(), lengths_.data(),
                                 nullptr, 0);
        const ExecStatusType status = PQresultStatus(result_);
        // Statements with rows and those without report different success codes; both are
        // accepted.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw std::runtime_error(PQerrorMessage(c_));
        // One before the first row, as next() advances before it compares.
        row_ = -1;
        rows_ = PQntuples(result_);
    }
    bool next() override { return ++row_ < rows_; }
    double number(int c) const override {
        const char* v = PQgetvalue(result_, row_, c);
        double d = 0;
        // A null cell is an empty string to libpq, so nothing is parsed and the result is 0.
        std::from_chars(v, v + std::strlen(v), d);
        return d;
    }
    std::int64_t integer(int c) const override {
        const char* v = PQgetvalue(result_, row_, c);
        std::int64_t n = 0;
        std::from_chars(v, v + std::strlen(v), n);
        return n;
    }
    std::string text(int c) const override { return PQgetvalue(result_, row_, c); }
    bool isNull(int c) const override { return PQgetisnull(result_, row_, c); }
    // The count arrives as text, empty for commands such as begin, which gives 0.
    int changes() const override { return std::atoi(PQcmdTuples(result_)); }
    int column(const char* name) const override {
        // Names are known only from a result, so this works between run() and reset().
        const int i = result_ ? PQfnumber(result_, name) : -1;
        if (i < 0)
            throw std::runtime_error(std::string("no column ") + name + " (run the statement once first)");
        return i;
    }
    void keepRow(std::string&) const override {}
    void reset() override {
        PQclear(result_);
        // Nulled so that the next run() or the destructor doesn't free the result twice.
        result_ = nullptr;
    }

private:
    Statement& set(int i, std::string v) {
        // The string moves into its slot before its address is taken, since moving a short string
        // changes the address. values_ keeps its size after construction, so the pointers hold
        // until run().
        values_[i - 1] = std::move(v);
        params_[i - 1] = values_[i - 1].c_str();
        lengths_[i - 1] = int(values_[i - 1].size());
        return *this;
    }

    PGconn* c_;
    std::string name_;
    std::vector<std::string> values_;
    std::vector<const char*> params_;
    std::vector<int> lengths_;
    PGresult* result_ = nullptr;
    int row_ = -1;
    int rows_ = 0;
};

class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const ConnectionSettings& s) {
        // Named strings, because the arrays below hold only pointers into them.
        const std::string host = s.host.toStdString(), port = std::to_string(s.port),
                          dbname = s.databaseName.toStdString(), user = s.user.toStdString();
        const char* keys[] = {"host", "port", "dbname", "user", nullptr};
        // libpq skips a null value and falls back to its default user.
        const char* values[] = {host.c_str(), port.c_str(), dbname.c_str(),
                                user.empty() ? nullptr : user.c_str(), nullptr};
        c_ = PQconnectdbParams(keys, values, 0);
        if (PQstatus(c_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(c_));
        // The benchmark's own schema, a plain name (the support code made it).
        const std::string path = "set search_path to " + s.schema.toStdString() + ", public";
        PQclear(PQexec(c_, path.c_str()));
        PQclear(PQexec(c_, "set client_encoding to 'UTF8'"));
    }
    ~PostgresConnection() override {
        clear();
        PQfinish(c_);
    }
    void begin() override { execute("begin"); }
    std::string lockingRead(const std::string& text) const override { return text + " for update"; }

protected:
    std::unique_ptr<Statement> prepare(const std::string& text) override {
        return std::make_unique<PostgresStatement>(c_, text, ++serial_);
    }

private:
    PGconn* c_ = nullptr;
    // Numbers the statement names: the first is bare_1.
    int serial_ = 0;
};

} // namespace

// Opens a new connection from the settings of `like`; whatever is not SQLite is opened as
// PostgreSQL.
std::unique_ptr<Connection> Connection::open(Database& like) {
    if (like.backend() == Backend::SQLite)
        return std::make_unique<SqliteConnection>(like.settings().sqlitePath.toStdString());
    return std::make_unique<PostgresConnection>(like.settings());
}

} // namespace bare
