/*
 * Runs one prepared SQL statement on a SQLite connection and hands out its rows. prepare()
 * compiles the text and maps its parameters, run() binds the values and takes the first step, and
 * next() then moves row by row. Rows come from one of two sources: the live sqlite3_stmt, or
 * held_, the copy that endRead() makes so the statement can leave its read while the reader goes
 * on. The column readers pass through readable() and then pick the source by whether held_ is set.
 * run(), reset() and release() drop the copy, so a reader must be done with its rows before
 * calling them.
 */
#include "platform/db/sqliterows.h"
#include "platform/db/statement.h"

#include <QDateTime>
#include <QTime>
#include <memory>
#include <sqlite3.h>
#include <utility>

namespace {

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* connection, const QString& text) : Statement(text), db_(connection) {}
    ~SqliteStatement() override { release(); }

    bool prepare(QSqlError* error);
    bool run(QSqlError* error) override;
    bool next(QSqlError* error) override;
    bool isNull(int column) const override;
    QVariant value(int column) const override;
    bool number(int column, double* out) const override;
    bool integer(int column, qint64* out) const override;
    std::shared_ptr<const StoredRows> takeRows(QSqlError* error) override;
    int rowsAffected() const override { return changes_; }
    void reset() override;
    void endRead() override;
    void release() override;

private:
    QSqlError failure(const QString& what, int code) const;
    int bind(int parameter, const QVariant& value);
    void readColumns();
    void dropHeld();
    // heldRow_ is -1 before the first held row and held_->size() after the last, so both ends must
    // be ruled out; on the live statement onRow_ alone tells whether a row is there.
    bool readable(int column) const {
        return column >= 0 && column < columnCount() &&
               (held_ ? heldRow_ >= 0 && heldRow_ < held_->size() : onRow_);
    }

    // Not owned: nothing here closes the connection.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<int> placeholderOfParameter_; // native parameter i + 1 -> placeholder, or -1
    std::vector<QByteArray> texts_;           // the UTF-8 texts bound, alive while bound
    bool pendingRow_ = false;                 // run stepped onto the first row; next() has not handed it out
    bool onRow_ = false;
    int changes_ = 0;
    // After endRead: the rows left when the read ended, the one being read (-1 before the
    // first), and a failure met reading them, reported when the reader reaches it.
    std::unique_ptr<SqliteRows> held_;
    int heldRow_ = -1;
    QSqlError heldFailure_;
};

// The message is the connection's latest one, so this has to be called before a reset, a finalize
// or another statement can change it.
QSqlError SqliteStatement::failure(const QString& what, int code) const {
    return QSqlError(what, QString::fromUtf8(sqlite3_errmsg(db_)), QSqlError::StatementError,
                     QString::number(code));
}

bool SqliteStatement::prepare(QSqlError* error) {
    const QByteArray utf8 = text_.toUtf8();
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, &tail);
    if (rc != SQLITE_OK) {
        *error = failure(QStringLiteral("Unable to execute statement"), sqlite3_extended_errcode(db_));
        release();
        return false;
    }
    // SQLite compiles only the first statement and points tail at what follows. Blanks there are
    // accepted, so "select 1; " passes, while "select 1; select 2" is refused rather than half
    // run.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        *error = QSqlError(QStringLiteral("Unable to execute multiple statements at a time"), QString(),
                           QSqlError::StatementError, QString::number(SQLITE_MISUSE));
        release();
        return false;
    }
    parsePlaceholders();
    const int parameters = stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0;
    // A parameter without a ":name", such as a plain "?", keeps -1 and is bound as NULL by run().
    placeholderOfParameter_.assign(parameters, -1);
    texts_.assign(parameters, QByteArray());
    for (int i = 0; i < parameters; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt_, i + 1);
        if (name && name[0] == ':')
            placeholderOfParameter_[i] = placeholder(QString::fromUtf8(name));
    }
    readColumns();
    return true;
}

// Called after prepare and again after the first step, because SQLite may recompile the statement
// in that step when the schema has changed: a "select *" then has one column more if one was added
// to the table.
void SqliteStatement::readColumns() {
    const int count = stmt_ ? sqlite3_column_count(stmt_) : 0;
    if (count == columnCount())
        return; // a statement keeps its columns; one prepared again after a schema change adds at the end
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(sqlite3_column_name(stmt_, i));
    setColumns(names);
}

// As Qt's SQLite driver binds: booleans and ints as integers, texts as text, bytes as blobs.
int SqliteStatement::bind(int parameter, const QVariant& value) {
    const int n = parameter + 1;
    if (boundAsNull(value))
        return sqlite3_bind_null(stmt_, n);
    QByteArray text;
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        // SQLite copies the bytes during the call, so unlike a text a blob needs no place in
        // texts_.
        return sqlite3_bind_blob(stmt_, n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt_, n, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt_, n, value.toDouble());
    // An unsigned int takes the 64-bit way because its upper half does not fit an int: 3000000000
    // is bound as itself.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt_, n, value.toLongLong());
    case QMetaType::QDateTime:
        text = value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        break;
    case QMetaType::QTime:
        text = value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8();
        break;
    case QMetaType::QString:
        text = static_cast<const QString*>(value.constData())->toUtf8();
        break;
    default:
        text = value.toString().toUtf8();
        break;
    }
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text moves into the
    // member first; the local one would be gone when the statement steps.
    texts_[parameter] = text;
    return sqlite3_bind_text(stmt_, n, texts_[parameter].constData(), int(texts_[parameter].size()),
                             SQLITE_STATIC);
}

bool SqliteStatement::run(QSqlError* error) {
    pendingRow_ = onRow_ = false;
    dropHeld();
    changes_ = 0;
    if (!stmt_)
        return true; // nothing but blanks
    // SQLite refuses to bind to a statement that has been stepped and not reset. The result is
    // ignored because it only repeats the error of the previous run.
    sqlite3_reset(stmt_);
    // Every parameter is bound on each run, so no value of an earlier run stays behind.
    for (int i = 0; i < int(placeholderOfParameter_.size()); ++i) {
        const int index = placeholderOfParameter_[i];
        const int rc = bind(i, index >= 0 ? values_[index] : QVariant());
        if (rc != SQLITE_OK) {
            *error = failure(QStringLiteral("Unable to bind parameters"), rc);
            return false;
        }
    }
    // For a write that returns no rows this step does the whole work; for a query it fetches the
    // first row, which waits in pendingRow_ until next() hands it out.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        readColumns();
        pendingRow_ = true;
        return true;
    }
    if (rc == SQLITE_DONE) {
        readColumns();
        // Read right after the step, since a later write on the same connection replaces the
        // count.
        changes_ = sqlite3_changes(db_);
        sqlite3_reset(stmt_);
        return true;
    }
    *error = failure(QStringLiteral("Unable to fetch row"), sqlite3_extended_errcode(db_));
    sqlite3_reset(stmt_);
    return false;
}

bool SqliteStatement::next(QSqlError* error) {
    if (held_) {
        // Stops at size(), so further calls after the end keep returning false and the columns
        // stay unreadable.
        if (heldRow_ < held_->size())
            ++heldRow_;
        if (heldRow_ < held_->size())
            return true;
        // Handed over once, after the rows read before the failure; the next call reports a plain
        // end.
        if (heldFailure_.isValid())
            *error = std::exchange(heldFailure_, QSqlError());
        return false;
    }
    if (pendingRow_) {
        pendingRow_ = false;
        onRow_ = true;
        return true;
    }
    // Before a run or after the last row nothing may be stepped: SQLite would start a reset
    // statement again from its beginning.
    if (!onRow_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    onRow_ = false;
    if (rc != SQLITE_DONE)
        *error = failure(QStringLiteral("Unable to fetch row"), sqlite3_extended_errcode(db_));
    // The last row read: the statement lets go of its read at once.
    sqlite3_reset(stmt_);
    return false;
}

bool SqliteStatement::isNull(int column) const {
    if (!readable(column))
        return true;
    return held_ ? held_->isNull(heldRow_, column) : sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// As Qt's SQLite driver reads: integers as qint64, reals as double, NULL as a null text.
QVariant SqliteStatement::value(int column) const {
    if (!readable(column))
        return {};
    if (held_)
        return held_->value(heldRow_, column);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                          sqlite3_column_bytes(stmt_, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    }
}

// NULL reads as 0 and succeeds, so only isNull() tells it from a stored 0. A text or blob returns
// false and leaves *out alone.
bool SqliteStatement::number(int column, double* out) const {
    if (!readable(column))
        return false;
    if (held_)
        return held_->number(heldRow_, column, out);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        *out = double(sqlite3_column_int64(stmt_, column));
        return true;
    case SQLITE_FLOAT:
        *out = sqlite3_column_double(stmt_, column);
        return true;
    case SQLITE_NULL:
        *out = 0;
        return true;
    default:
        return false;
    }
}

// A real is refused, not rounded: 2.5 returns false, and so does 2.0 stored as a real.
bool SqliteStatement::integer(int column, qint64* out) const {
    if (!readable(column))
        return false;
    if (held_)
        return held_->integer(heldRow_, column, out);
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        *out = sqlite3_column_int64(stmt_, column);
        return true;
    case SQLITE_NULL:
        *out = 0;
        return true;
    default:
        return false;
    }
}

std::shared_ptr<const StoredRows> SqliteStatement::takeRows(QSqlError* error) {
    if (held_)
        return Statement::takeRows(error); // what is left of the rows held
    // Collects through next(), so a first row still pending is included, but a row already handed
    // out is not.
    auto rows = std::make_shared<SqliteRows>(columnCount());
    while (next(error))
        rows->add(stmt_);
    // next() returns false both at the end and on failure, and only the error tells them apart; it
    // must therefore be clear when passed in. Rows gathered before a failure are discarded.
    if (error->isValid())
        return nullptr;
    return rows;
}

void SqliteStatement::reset() {
    pendingRow_ = onRow_ = false;
    dropHeld();
    if (stmt_)
        sqlite3_reset(stmt_);
}

// The row being read and those after it, read now; the statement then leaves its read.
void SqliteStatement::endRead() {
    // Also makes a second call harmless: the flags are down once the rows are held, so the copy is
    // not overwritten.
    if (!pendingRow_ && !onRow_)
        return;
    held_ = std::make_unique<SqliteRows>(columnCount());
    // A row being read becomes held row 0 and stays readable; a pending one waits at -1 for
    // next(). With five rows and the reader on the second, rows two to five are held and heldRow_
    // is 0.
    heldRow_ = onRow_ ? 0 : -1;
    // The current row is copied before the loop, as the next step replaces it.
    held_->add(stmt_);
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
        held_->add(stmt_);
    if (rc != SQLITE_DONE)
        heldFailure_ = failure(QStringLiteral("Unable to fetch row"), sqlite3_extended_errcode(db_));
    pendingRow_ = onRow_ = false;
    sqlite3_reset(stmt_);
}

void SqliteStatement::dropHeld() {
    held_.reset();
    heldRow_ = -1;
    heldFailure_ = QSqlError();
}

// May be called repeatedly, as the destructor does after an explicit release: stmt_ is null from
// the first call on, so it is finalized once.
void SqliteStatement::release() {
    pendingRow_ = onRow_ = false;
    dropHeld();
    if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    dead_ = true;
}

} // namespace

// On failure the result is null and *error says why. A text of nothing but blanks still gives a
// statement, one that runs without effect and has no rows.
std::unique_ptr<Statement> Statement::sqlite(sqlite3* connection, const QString& text, QSqlError* error) {
    auto statement = std::make_unique<SqliteStatement>(connection, text);
    if (!statement->prepare(error))
        return nullptr;
    return statement;
}
