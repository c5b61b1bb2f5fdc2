#include "platform/db/sqlitefile.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

#include <QFile>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace sqlitefile {

namespace {

// Another connection holds the lock.
bool busy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Connections of their own, outside Qt SQL: the backup API works on two of them at once.
class Connection {
public:
    Connection(const QString& file, int flags) {
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, flags, nullptr);
        if (rc != SQLITE_OK)
            throw failure(file);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 5000);
        // The program's indexes on codes and names are ordered by it.
        sqlite3_create_collation(db_, "ci", SQLITE_UTF8, nullptr, dialect::compareCodes);
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }

    DbError failure(const QString& file) const {
        const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        const QString text = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return DbError(text + QStringLiteral(" (") + file + u')', QString(),
                       busy(code) ? DbError::Kind::Conflict : DbError::Kind::Failed);
    }

private:
    sqlite3* db_ = nullptr;
};

// The rows of a one-column statement; false when the file is not a database.
bool column(sqlite3* db, const char* statement, QStringList& values) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, statement, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

} // namespace

void remove(const QString& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1StringView(suffix));
}

void copyInto(const QString& from, const QString& to) {
    const Connection source(from, SQLITE_OPEN_READONLY);
    const Connection target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        throw target.failure(to);
    // All pages in one step: one read transaction on the source, one write transaction on the
    // target. A lock held elsewhere is waited for a while, then reported.
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 100; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (!busy(rc))
            break;
        sqlite3_sleep(100);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const bool sourceFailed = sqlite3_errcode(source.handle()) != SQLITE_OK;
        throw sourceFailed ? source.failure(from) : target.failure(to);
    }
}

namespace {

QString partOf(const QString& to) {
    return to + QStringLiteral(".part");
}

// The copy of `from`, complete, beside `to`.
void writePart(const QString& from, const QString& to) {
    const QString part = partOf(to);
    remove(part);
    copyInto(from, part);
    // A copy of a database that runs with a write-ahead log would carry that mode; the copy
    // is one file of its own, readable wherever it is taken.
    const Connection copy(part, SQLITE_OPEN_READWRITE);
    if (sqlite3_exec(copy.handle(), "pragma journal_mode = delete", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw copy.failure(part);
}

} // namespace

void copyAs(const QString& from, const QString& to) {
    copyAllAs({{from, to}});
}

void copyAllAs(const QList<std::pair<QString, QString>>& copies) {
    try {
        for (const auto& [from, to] : copies)
            writePart(from, to);
    } catch (const DbError&) {
        for (const auto& copy : copies)
            remove(partOf(copy.second));
        throw;
    }
    for (const auto& copy : copies) {
        const QString& to = copy.second;
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(partOf(to)).toStdString(),
                                QFile::encodeName(to).toStdString(), error);
        if (error) {
            for (const auto& left : copies)
                remove(partOf(left.second));
            throw DbError(QString::fromStdString(error.message()) + QStringLiteral(" (") + to + u')');
        }
    }
}

Contents inspect(const QString& file) {
    Contents contents;
    if (!QFile::exists(file))
        return contents;
    try {
        const Connection db(file, SQLITE_OPEN_READONLY);
        if (!column(db.handle(), "select lower(name) from sqlite_master where type = 'table'",
                    contents.tables))
            return {};
        QStringList problems;
        if (!column(db.handle(), "pragma integrity_check", problems))
            return {};
        contents.isDatabase = true;
        contents.integrity = problems.join(u'\n');
    } catch (const DbError&) {
        return {};
    }
    return contents;
}

} // namespace sqlitefile
