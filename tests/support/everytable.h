#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QMap>
#include <QStringList>

// Whole-database views for tests that must see every table, not only the ones they name.
namespace everytable {

// Every row of every table of the shop's data (not the database layer's own: the schema
// register and the commit marks), as text, by table; the rows of a table sorted.
QMap<QString, QStringList> contents(Database& db);

// Three rows in every table of the shop's data, each column holding a value of its
// type: row n (1 to 3) holds n in its numbers, "n" in its texts and the day `day` − 2 + n
// in its dates and times, so that a deletion by date keeps the rows on one side of `day`.
// Identity columns take their next values. Throws DbError.
void addThreeRows(Database& db, const QDate& day);

} // namespace everytable
