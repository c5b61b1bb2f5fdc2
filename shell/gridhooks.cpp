/*
 * Adapts the save checks and calculated fields to the hooks of the grids; each hook holds its own
 * copy of the check or query name, since it outlives the call.
 */
#include "shell/gridhooks.h"

#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "shell/savechecks.h"

void attachSaveCheck(TableGrid& grid, const QString& table) {
    SaveCheck check = saveCheckFor(table);
    if (!check) {
        // Clears a check left from an earlier table.
        grid.setPostCheck({});
        return;
    }
    grid.setPostCheck([check](Database& db, RowValues& row, bool inserting) {
        const SaveCheckResult r = check(db, row, inserting ? PostMode::Insert : PostMode::Edit);
        return PostCheckResult{r.proceed, r.message, r.field};
    });
}

void attachCalculatedFields(QueryGrid& grid, const QString& listQuery) {
    grid.setRowHook([listQuery](RowValues& row) { computeCalculatedFields(listQuery, row); });
}
