#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Whole SQLite database files, copied and read with SQLite's own means. A file that
// connections hold open is consistent only as SQLite reads it (its journal or write-ahead log
// lies beside it), so a plain file copy is never used.
namespace sqlitefile {

// Copies the database in `from` into the database file `to` with SQLite's online backup API,
// in one step: the copy is a consistent snapshot even while other connections write to
// `from`. `to` is created when missing; an existing one has its whole content replaced in one
// write transaction of its own, so it ends either wholly replaced or as it was, and
// connections that have it open see the new content. Throws DbError.
void copyInto(const QString& from, const QString& to);

// A copy of the database in `from` as a new file `to`, in one file without a write-ahead log:
// written beside `to` and renamed over it, so an earlier file of that name stays whole until
// the new copy is complete. Throws DbError.
void copyAs(const QString& from, const QString& to);

// Copies of several databases (from, to) as copyAs makes them, the earlier files replaced only
// once every new copy is complete: a copy that fails leaves every earlier file as it was.
// Throws DbError.
void copyAllAs(const QList<std::pair<QString, QString>>& copies);

// Removes a database file with the journal, log and shared-memory files beside it.
void remove(const QString& file);

// What a file holds, read without writing to it.
struct Contents {
    bool isDatabase = false; // false: not a SQLite database (or unreadable)
    QString integrity;       // the result of "pragma integrity_check": "ok" when sound
    QStringList tables;      // the names of its tables, lower case
};
Contents inspect(const QString& file);

} // namespace sqlitefile
