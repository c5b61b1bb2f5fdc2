#pragma once

#include "platform/db/database.h"
#include "platform/db/rowvalues.h"

#include <QString>
#include <functional>

// The checks that run as a grid-edited table's row is posted, before it is written. A check
// may fill in defaults, the order number and the search code, and may refuse the post with a
// message for the operator and the field the message is about (the grid's cursor goes there).
enum class PostMode { Insert, Edit };

struct SaveCheckResult {
    bool proceed = true;
    QString message; // shown when not empty
    QString field;

    static SaveCheckResult post() { return {}; }
    static SaveCheckResult refuse(const QString& message, const QString& field = {}) {
        return {false, message, field};
    }
};

using SaveCheck = std::function<SaveCheckResult(Database& db, RowValues& row, PostMode mode)>;

// Each subsystem registers the checks of the tables it owns, and the calculated fields of its
// list queries, at start (its register function, subsystem.h).
void registerSaveCheck(const QString& table, SaveCheck check);
// The check of a table (by its name in lower case), or an empty function when it has none.
SaveCheck saveCheckFor(const QString& table);

using CalculatedFields = std::function<void(RowValues& row)>;
void registerCalculatedFields(const QString& listQuery, CalculatedFields fields);
// Calculated fields, computed for each row fetched by the named list query.
void computeCalculatedFields(const QString& listQuery, RowValues& row);

// The parts the checks are made of.
namespace savecheck {

// Whether the statement, with the value bound to the parameter, counts a row (expr1001 > 0).
bool exists(Database& db, const QString& statement, const QString& param, const QString& value);
// A new row that lacks a field it needs is refused with the field's caption, naming the first
// field missing; nothing is written. Goes on when every field is there.
SaveCheckResult missingField(const RowValues& row,
                             std::initializer_list<std::pair<const char*, const char*>> needed);
void defaultIfEmpty(RowValues& row, const QString& column, const QVariant& value);
// Typed names and numbers are taken without surrounding blanks.
void trim(RowValues& row, const char* column);
// Whether another row of the table holds the value: a new row has no id yet, so every row
// counts; a changed row is not compared with itself.
bool heldByAnother(Database& db, const QString& statement, const QString& param, const RowValues& row);

} // namespace savecheck
