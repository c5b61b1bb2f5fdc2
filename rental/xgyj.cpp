/*
 * Changes the deposit of one charging item in a modal dialog. setItem has to run before save,
 * because it supplies the key the write goes to. A refusal or a DbError leaves the dialog open
 * with the typed text; only a successful write accepts it, which runChangeDepositDialog returns as
 * true.
 */
#include "rental/xgyj.h"

#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/readonlybox.h"
#include "rental/depositform.h"
#include "shell/dbware.h"

#include <QLineEdit>
#include <QPushButton>

TFormxgyj::TFormxgyj(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Formxgyj"));
    const DepositForm form = buildDepositForm(*this, QStringLiteral("修改押金"));
    Edit1 = form.Edit1;
    Edit2 = form.Edit2;
    setBoxReadOnly(Edit1);
    connect(form.BitBtn1, &QPushButton::clicked, this, &TFormxgyj::save);
}

void TFormxgyj::setItem(const ChargingItem& item) {
    iid_ = item.iid;
    Edit1->setText(item.sflb);
    // Fifteen digits show 1234567.5 in full, where the default six would give 1.23457e+06.
    Edit2->setText(QString::number(item.je, 'g', 15));
}

void TFormxgyj::save() {
    try {
        const QString refused = changeChargingItemDeposit(dbhouse->adoacccon, iid_, Edit2->text());
        if (!refused.isEmpty()) {
            showMessage(refused);
            return;
        }
    } catch (const DbError& e) {
        showDbError(e);
        return;
    }
    showMessage(QStringLiteral("修改成功！"));
    accept();
}

bool runChangeDepositDialog(QWidget* owner, const ChargingItem& item) {
    TFormxgyj dialog(owner);
    dialog.setItem(item);
    return dialogs().runModal(dialog) == QDialog::Accepted;
}
