#pragma once

#include "platform/db/database.h"

#include <QStringList>

// The questions on which SQLite and PostgreSQL differ are answered here and nowhere else.
namespace dialect {

// Session set-up right after a connection opens: on SQLite the "ci" collation (case and
// trailing blanks ignored, as the original server compared codes and names) and a busy
// timeout; on PostgreSQL the schema search path.
void prepareSession(Database& db);

// Objects the translated DDL relies on (PostgreSQL: the "ci" collation). Idempotent.
void prepareSchema(Database& db);

// Translates the neutral DDL of the schema files into the backend's own:
//   IDENTITY  ids never reused     MONEY   four decimals      FLOAT  double precision
//   DATETIME  whole seconds        DATE    a day              BOOL   boolean
//   TEXT(n)   varchar(n)           CODE(n) varchar(n) compared without regard to case and
//   BLOB      bytes                        trailing blanks (never used with "like")
QString translateDdl(const QString& neutral, Backend backend);

// Splits a schema file into statements at the semicolons that end a line; "--" comment
// lines are dropped.
QStringList splitStatements(const QString& script);

// The tables of the connection's schema, for the test fixture's reset.
QStringList tableNames(Database& db);

} // namespace dialect
