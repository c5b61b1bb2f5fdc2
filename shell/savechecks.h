#pragma once

#include "platform/db/database.h"
#include "platform/db/rowvalues.h"

#include <QString>
#include <functional>

// The checks that run as a grid-edited table's row is posted, before it is written. A check
// may fill in defaults, the order number and the search code, and may refuse the post with a
// message for the operator.
enum class PostMode { Insert, Edit };

struct SaveCheckResult {
    bool proceed = true;
    QString message; // shown when not empty

    static SaveCheckResult post() { return {}; }
    static SaveCheckResult refuse(const QString& message) { return {false, message}; }
};

using SaveCheck = std::function<SaveCheckResult(Database& db, RowValues& row, PostMode mode)>;

// The check of a table (by its name in lower case), or an empty function when it has none.
SaveCheck saveCheckFor(const QString& table);

// The next order number of a table: its largest xh + 1, 1 in an empty table.
int nextOrderNumber(Database& db, const QString& table);

// Calculated fields, computed for each row fetched by the named list query.
void computeCalculatedFields(const QString& listQuery, RowValues& row);
