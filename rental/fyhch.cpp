/*
 * Asks for a remark on a vehicle change and records it for the member's card. The constructor only
 * builds the dialog; runMemberChange fills it, runs it and does the recording after it is
 * confirmed.
 */
#include "rental/fyhch.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "rental/ridedialog.h"
#include "rental/vehiclechange.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TFormfyhch::TFormfyhch(QWidget* parent)
    : QDialog(parent, rideDialogFlags), Edit1(rideBox(this, "Edit1", true)),
      Edit2(rideBox(this, "Edit2", true)), Edit6(rideBox(this, "Edit6", false)),
      BitBtn1(namedButton(this, "BitBtn1", "确定")), BitBtn2(namedButton(this, "BitBtn2", "取消")) {
    setObjectName(QStringLiteral("TFormfyhch"));
    setWindowTitle(QStringLiteral("会员换车管理"));
    formparts::holdToColumn(Edit6, "x_hcb", "bzsm");

    auto* grid = new QGridLayout;
    addLabelled(grid, 0, 0, QStringLiteral("卡号"), Edit1);
    addLabelled(grid, 1, 0, QStringLiteral("卡类型"), Edit2);
    addLabelled(grid, 2, 0, QStringLiteral("换车备注"), Edit6);
    grid->setColumnMinimumWidth(1, 300);
    layOutYesNoDialog(this, grid, BitBtn1, BitBtn2);
}

bool runMemberChange(QWidget* owner, const QString& khkh, const QString& klx, const QString& shownStart) {
    TFormfyhch dialog(owner);
    dialog.Edit1->setText(khkh);
    dialog.Edit2->setText(klx);
    if (dialogs().runModal(dialog) != QDialog::Accepted)
        return false;
    // The shown start is turned back into a date-time inside guarded, so an error there is handled
    // like one from the recording. The time of the change is taken after the dialog closes, not
    // when it opened.
    const bool logged = guarded([&] {
        recordMemberChange(dbhouse->adoacccon, {khkh, dateTimeFromText(shownStart), dialog.Edit6->text()},
                           appclock::now());
    });
    if (logged)
        showMessage(kVehicleChangedMessage);
    // Cancelling and a failed recording both give false, so the caller cannot tell them apart and
    // goes on as if no change was made.
    return logged;
}
