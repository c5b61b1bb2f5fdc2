/*
 * Moves an occupied station to a free one after a confirmation, and treats a move without open
 * lines as a separate outcome.
 */
#include "cashier/hct.h"

#include "cashier/stations.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "shell/dbware.h"

TFormhct::TFormhct(QWidget* parent) : StationMoveForm("换餐台", "换到", "换台号", stations::freeState, parent) {}

void TFormhct::act() {
    if (!picked())
        return;
    if (!confirmed("您确定要换台吗？"))
        return;
    bool moved = false;
    try {
        // False is not a failure: errors arrive as exceptions. It selects the shorter ending
        // below, which skips afterMove.
        moved = stationmoves::changeStation(dbhouse->adoacccon, *source(), *target());
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("换餐台失败！"));
        return;
    }
    // A station without open lines keeps its picks and grid; the message says which it was.
    if (!moved) {
        showMessage(QStringLiteral("换台成功！"));
        return;
    }
    afterMove();
    showMessage(QStringLiteral("换餐台成功！"));
}
