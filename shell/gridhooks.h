#pragma once

#include <QString>

class QueryGrid;
class TableGrid;

// Connects the list grids to the data module's rules (shell/savechecks.h).

// Every post of the grid runs the save check of the table (by its name, e.g. "sfxmb"),
// in the post's transaction; a table without a check posts unchecked.
void attachSaveCheck(TableGrid& grid, const QString& table);

// Every row the grid fetches gets the calculated fields of the named list query ("kccx":
// kcje2, "pdcx": yksl).
void attachCalculatedFields(QueryGrid& grid, const QString& listQuery);
