#pragma once

class Database;

// The operator log yhczrz: the exit record of each logged-in operator (shell/exitrecord.h)
// is its only writer.
namespace operatorlog {

// Empties the whole log, whatever the days of its rows. Throws DbError.
void clear(Database& db);

} // namespace operatorlog
