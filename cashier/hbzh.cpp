/*
 * Merges one occupied station into another after a confirmation, and refreshes the form only when
 * the merge succeeded.
 */
#include "cashier/hbzh.h"

#include "cashier/stations.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "shell/dbware.h"

#include <QComboBox>

TFormhbzh::TFormhbzh(QWidget* parent) : StationMoveForm("合并餐台", "合并到", "合并", stations::occupiedState, parent) {}

void TFormhbzh::act() {
    if (!picked())
        return;
    // Both boxes offer occupied stations, so the same one can be picked twice; this stops a
    // station from being merged into itself.
    if (ComboBox1->currentText() == ComboBox2->currentText()) {
        showMessage(stationmoves::kSameStationMessage);
        return;
    }
    if (!confirmed("您确定要合并餐台吗？"))
        return;
    try {
        stationmoves::mergeStations(dbhouse->adoacccon, *source(), *target());
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("数据操作失败，请核对一下数据，再进行操作！"));
        return;
    }
    afterMove();
    showMessage(QStringLiteral("合并餐台成功！"));
}
