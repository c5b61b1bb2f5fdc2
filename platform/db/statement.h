#pragma once

#include "platform/db/resultrows.h"

#include <QHash>
#include <QList>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
class PgConnection;

// One statement prepared on one connection, talking to the database's own interface. The
// connection's cache keeps it between uses: a Query takes it, binds and runs it, and gives
// it back. Values convert as the Qt drivers convert them, so that readers see the same
// types whichever way a statement ran.
class Statement {
public:
    virtual ~Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares `text` (":name" placeholders) on an open connection; nullptr with `error` set
    // when the database refuses it.
    static std::unique_ptr<Statement> sqlite(sqlite3* connection, const QString& text, QSqlError* error);
    static std::unique_ptr<Statement> postgres(PgConnection& connection, const QString& text, int serial,
                                               QSqlError* error);

    const QString& text() const { return text_; }

    // The placeholders, lower case, in the order of their first appearance; a name is
    // found by any spelling ("khkh", ":KHKH"). -1 when the statement has none of that name.
    int placeholderCount() const { return int(placeholders_.size()); }
    const QString& placeholderName(int index) const { return placeholders_[index]; }
    int placeholder(const QString& spelledName);

    // The values of the current use, by placeholder.
    void clearValues();
    void setValue(int index, const QVariant& value);
    bool isBound(int index) const { return bound_[index] != 0; }
    const QVariant& boundValue(int index) const { return values_[index]; }

    // Runs with the values set; false with `error` set on failure. The first row, if any,
    // is ready for next().
    virtual bool run(QSqlError* error) = 0;
    // The next row; false at the end, or with `error` set when reading failed.
    virtual bool next(QSqlError* error) = 0;
    virtual bool isNull(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    // A stored number (or NULL, read as 0) without the way through QVariant; false when the
    // column holds anything else, which value() then converts.
    virtual bool number(int column, double* out) const = 0;
    virtual bool integer(int column, qint64* out) const = 0;
    virtual int rowsAffected() const = 0;
    // Every row not yet read, taken out of the statement (which then has none left); nullptr
    // with `error` set when reading failed. Read through value() unless the driver keeps its
    // rows itself.
    virtual std::shared_ptr<const StoredRows> takeRows(QSqlError* error);
    int columnCount() const { return int(columns_.size()); }
    const QString& columnName(int column) const { return columns_[column]; }
    // A column by the name the caller spells, case ignored; -1 when the result has none.
    int column(const QString& spelledName);

    // Done with the rows: a SQLite statement leaves its read so that no snapshot stays open.
    virtual void reset() = 0;
    // A transaction of the connection begins or ends while the statement may still be read:
    // a SQLite statement takes the rows it has left into memory and leaves its read, which
    // would otherwise outlive the transaction (and keep every checkpoint of the write-ahead
    // log from finishing). It reads on as before. A server's rows are in memory already.
    virtual void endRead() {}
    // Lets go of the native statement before its connection closes; the object is dead then.
    virtual void release() = 0;
    // Lets go of it for good while the connection stays open (the server forgets it too).
    virtual void discard() { release(); }
    bool dead() const { return dead_; }

    // Set by the cache and the query: the connection's generation it was prepared in, and
    // whether a failure made it unfit to keep.
    quint64 generation = 0;
    bool broken = false;
    // Set by the query: the characters of the column each placeholder is written into (0 for
    // none), by placeholder, as read from `limitsFrom`.
    std::vector<int> textLimits;
    const void* limitsFrom = nullptr;

protected:
    explicit Statement(const QString& text);
    // Finds the placeholders in the text. Given `occurrences`, returns the text with each
    // occurrence numbered ($1, $2, ...: one parameter per occurrence, so that the server
    // gives each the type of its own place) and fills it with their placeholders.
    QString parsePlaceholders(std::vector<int>* occurrences = nullptr);
    void setColumns(QStringList names);

    QString text_;
    QStringList placeholders_;
    QStringList columns_;
    std::vector<QVariant> values_;
    std::vector<char> bound_;
    bool dead_ = false;

private:
    QHash<QString, int> placeholderBySpelling_;
    QHash<QString, int> columnBySpelling_;
};

// Whether Qt's drivers bind the value as NULL: no value, or a null text, bytes or date.
bool boundAsNull(const QVariant& value);
