#pragma once

#include "platform/db/database.h"

#include <QString>

// The station cashier's grid-edited lists (stations ftb, fee items sfxmb, waiters fwydjb)
// keep a sequence number xh: 1..n in iid order after a delete.
namespace gridlists {

// Sets xh := 1, 2, 3 ... over all rows in iid order. The table is named by code, never by
// anything typed.
void renumber(Database& db, const char* table);

// Deletes the row and renumbers the rest, in one transaction.
void deleteAndRenumber(Database& db, const char* table, qint64 iid);

} // namespace gridlists
