/*
 * Takes a name and a deposit and writes them as a charging item, over and over until the dialog is
 * closed. A refusal or failed write keeps both texts for correction; a success emits saved,
 * empties the boxes and returns to the name.
 */
#include "rental/xzbkcx.h"

#include "cards/chargingitems.h"
#include "platform/dialogs/dialogs.h"
#include "rental/depositform.h"
#include "shell/dbware.h"
#include "shell/guarded.h"

#include <QLineEdit>
#include <QPushButton>

TFormxzbkcx::TFormxzbkcx(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Formxzbkcx"));
    const DepositForm form = buildDepositForm(*this, QStringLiteral("新增收费项目"));
    Edit1 = form.Edit1;
    Edit2 = form.Edit2;
    connect(form.BitBtn1, &QPushButton::clicked, this, &TFormxzbkcx::save);
}

void TFormxzbkcx::save() {
    QString refused;
    if (!guarded([&] { refused = addChargingItem(dbhouse->adoacccon, Edit1->text(), Edit2->text()); }))
        return;
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    emit saved();
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

void runAddChargingItemDialog(QWidget* owner, const std::function<void()>& onSaved) {
    TFormxzbkcx dialog(owner);
    // The dialog is the sender, so the connection ends with it on return.
    if (onSaved)
        QObject::connect(&dialog, &TFormxzbkcx::saved, onSaved);
    dialogs().runModal(dialog);
}
