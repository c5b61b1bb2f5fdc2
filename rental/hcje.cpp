/*
 * Moves a running ride from one vehicle card to another by way of a modal dialog.
 * runVehicleChange() fills in the old card, runs the dialog and, once it is accepted, passes the
 * old card, the start time, the new card and the remark to changeVehicle(). While the dialog is
 * open, Enter in Edit3 runs a check whose outcome lives on only as text in the boxes, so the
 * change works with whatever Edit3 holds at the end.
 */
#include "rental/hcje.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormhcje::TFormhcje(QWidget* parent)
    : QDialog(parent, rideDialogFlags), Edit1(rideBox(this, "Edit1", true)),
      Edit2(rideBox(this, "Edit2", true)), Edit3(rideBox(this, "Edit3", false)),
      Edit4(rideBox(this, "Edit4", false)), Edit6(rideBox(this, "Edit6", false)),
      BitBtn1(namedButton(this, "BitBtn1", "确定")), BitBtn2(namedButton(this, "BitBtn2", "取消")) {
    setObjectName(QStringLiteral("TFormhcje"));
    setWindowTitle(QStringLiteral("换车管理"));
    formparts::holdToColumn(Edit6, "x_hcb", "bzsm");

    auto* grid = new QGridLayout;
    addLabelled(grid, 0, 0, QStringLiteral("原卡号/车号"), Edit1);
    addLabelled(grid, 1, 0, QStringLiteral("原卡类型"), Edit2);
    addLabelled(grid, 2, 0, QStringLiteral("现卡号/车号"), Edit3);
    auto* hint = new QLabel(QStringLiteral("(不能为空,直接刷卡或输入卡号再回车)"), this);
    hint->setStyleSheet(QStringLiteral("color: #555;"));
    grid->addWidget(hint, 3, 1);
    addLabelled(grid, 4, 0, QStringLiteral("现卡类型"), Edit4);
    addLabelled(grid, 5, 0, QStringLiteral("换车备注"), Edit6);
    grid->setColumnMinimumWidth(1, 300);
    auto* vehicleHint = new QLabel(QStringLiteral("提示：卡号就是车号！"), this);
    vehicleHint->setStyleSheet(QStringLiteral("color: red;"));
    layOutYesNoDialog(this, grid, BitBtn1, BitBtn2, vehicleHint);

    connect(Edit3, &QLineEdit::returnPressed, this, &TFormhcje::Edit3KeyPress);
}

// Enter in the new card's box: the card found takes its number and type, or the operator is
// told why it cannot take the ride; a card of another type empties both boxes.
void TFormhcje::Edit3KeyPress() {
    // Declared outside the guarded step because the result is used after it. A lookup that fails
    // returns before that, and the boxes keep their text.
    ReplacementCheck check;
    if (!guarded([&] {
            check = checkReplacementCard(dbhouse->adoacccon, Edit3->text().trimmed(), Edit2->text());
        }))
        return;
    // An empty refusal means the card can take the ride. Without clearBoxes the entry stays, ready
    // to be corrected.
    if (!check.refusal.isEmpty()) {
        showMessage(check.refusal);
        if (check.clearBoxes) {
            Edit3->clear();
            Edit4->clear();
        }
        return;
    }
    // Replaces the typed text, which may be a chip serial, with the card number that the change
    // needs.
    Edit3->setText(check.khkh);
    Edit4->setText(check.klx);
}

bool runVehicleChange(QWidget* owner, const QString& khkh, const QString& klx, const QString& shownStart) {
    // Lives until the function returns, so its boxes can still be read after the dialog has
    // closed.
    TFormhcje dialog(owner);
    dialog.Edit1->setText(khkh);
    dialog.Edit2->setText(klx);
    if (dialogs().runModal(dialog) != QDialog::Accepted)
        return false;
    // The dialog can be accepted without Enter having been pressed in Edit3, so the text is
    // trimmed and tested here again.
    const QString newCard = dialog.Edit3->text().trimmed();
    if (newCard.isEmpty()) {
        showMessage(kReplacementEmptyMessage);
        return false;
    }
    const bool moved = guarded([&] {
        // The shown start is converted inside the guarded step, so a text that is no date counts
        // as a failed change.
        changeVehicle(dbhouse->adoacccon, {khkh, dateTimeFromText(shownStart), newCard, dialog.Edit6->text()},
                      appclock::now());
    });
    if (moved)
        showMessage(kVehicleChangedMessage);
    return moved;
}
