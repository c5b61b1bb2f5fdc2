#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QStringList>

// The questions on which SQLite and PostgreSQL differ are answered here and nowhere else.
namespace dialect {

// Set-up right after a SQLite file opens: the "ci" collation (case ignored, as the original
// server compared codes and names), a busy timeout, WAL mode with its checkpoints and size
// limit (platform/db/sqlitewal.h) and synchronous commits. A PostgreSQL session is set up as
// it opens (platform/db/pgconnection.cpp).
void prepareSession(Database& db);

// The "ci" collation of SQLite: UTF-8 texts compared without regard to case. Connections that
// read the program's files outside Qt (platform/db/sqlitefile.h) register it too.
int compareCodes(void*, int lengthA, const void* a, int lengthB, const void* b);

// What kind of failure the driver reported: a unique key (SQLite's unique and primary-key
// constraints; PostgreSQL's as postgresErrorKind says), a conflict with another connection (a
// busy SQLite file), a lost server session, or anything else.
DbError::Kind errorKind(Database& db, const QSqlError& error);

// The PostgreSQL session behind the connection is gone (the server closed it, the network
// broke or went silent), or could not be opened last time. Never true on SQLite.
bool sessionLost(Database& db);

// A column compared in a condition that filters the rows as they are read, never chosen as
// the index to search by. SQLite's planner knows nothing of value ranges and takes a date
// index for any period, even one that holds nearly every row; its unary plus keeps the
// column out of that choice. PostgreSQL judges ranges from its statistics: the column as is.
QString filteredOnly(Backend backend, const QString& column);

// The date-time `column` of `table` as a condition on the period from `start` to `end` should
// name it: filteredOnly when the period holds a good part of the rows (more than a sixth of the
// time from the table's first row to the period's end), when reading them all beats searching
// the index; the column as is otherwise, and always on PostgreSQL. Table and column are the
// program's own names.
QString periodColumn(Database& db, const QString& table, const QString& column, const QDateTime& start,
                     const QDateTime& end);

// Objects the translated DDL relies on (PostgreSQL: the citext extension). Idempotent.
void prepareSchema(Database& db);

// Translates the neutral DDL of the schema files into the backend's own:
//   IDENTITY  ids never reused     MONEY   four decimals      FLOAT  double precision
//   DATETIME  whole seconds        DATE    a day              BOOL   boolean
//   TEXT(n)   varchar(n)           CODE(n) text compared without regard to case, also by
//   BLOB      bytes                        "like" (citext on PostgreSQL). Trailing blanks
//                                          count: the windows trim typed codes.
QString translateDdl(const QString& neutral, Backend backend);

// Splits a schema file into statements at the semicolons that end a line; "--" comment
// lines are dropped.
QStringList splitStatements(const QString& script);

// The tables of the connection's schema, for the test fixture's reset.
QStringList tableNames(Database& db);

} // namespace dialect
