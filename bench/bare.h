#pragma once

#include "platform/db/database.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The yardstick of the database layer: the same statements on the same data, run bare
// through the database's own C interface (sqlite3, libpq) as a careful program without any
// layer would run them: each text prepared once, bound by position, read by column index.
// Placeholders are written $1, $2, ... (both databases take that form).
namespace bare {

class Statement {
public:
    virtual ~Statement() = default;
    // Values by position, 1-based; texts are UTF-8.
    virtual Statement& text(int i, const std::string& value) = 0;
    virtual Statement& number(int i, double value) = 0;
    virtual Statement& integer(int i, std::int64_t value) = 0;
    virtual Statement& null(int i) = 0;
    // Runs it; throws std::runtime_error with the database's message.
    virtual void run() = 0;
    virtual bool next() = 0;
    virtual double number(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual std::string text(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    virtual int changes() const = 0;
    // The index of a column by name, looked up once when a program prepares the statement.
    virtual int column(const char* name) const = 0;
    // Keeps the row read as a list keeps its rows: on SQLite its cells go to the end of
    // `rows` as they come (a number as its 8 bytes, a text as its length and bytes); a
    // PostgreSQL result holds its rows already.
    virtual void keepRow(std::string& rows) const = 0;
    // Done with its rows.
    virtual void reset() = 0;
};

// A connection of its own to the database `like` is open on: the same SQLite file (with the
// same collation, WAL mode and synchronous commits) or the same PostgreSQL schema.
class Connection {
public:
    static std::unique_ptr<Connection> open(Database& like);
    virtual ~Connection() = default;

    // The statement of this text, prepared on first use and kept.
    Statement& statement(const std::string& text);
    // A statement without values and rows (begin, commit).
    void execute(const std::string& text) {
        Statement& s = statement(text);
        s.run();
        s.reset();
    }
    // "begin immediate" on SQLite, "begin" on PostgreSQL, as the layer begins a transaction.
    virtual void begin() = 0;
    // A read whose rows stay locked until the transaction ends, as the layer writes it: the
    // text and " for update" on PostgreSQL; on SQLite the transaction holds the write lock.
    virtual std::string lockingRead(const std::string& text) const = 0;

protected:
    virtual std::unique_ptr<Statement> prepare(const std::string& text) = 0;
    void clear() { statements_.clear(); }

private:
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

} // namespace bare
