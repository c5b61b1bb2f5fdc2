/*
 * Asks for a new password twice and leaves it in shared for the caller. PasswordDialog supplies
 * the boxes, the button and the run; the code here lays them out, hides the box for the old
 * password and decides when an entry is accepted. The button and Enter in the last box both reach
 * confirm, differing only in the icon of its refusals.
 */
#include "cards/mmlr99.h"

#include "platform/dialogs/dialogs.h"
#include "shell/sharedstate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

Tmmlr99_fm::Tmmlr99_fm(QWidget* owner)
    : PasswordDialog(owner, QStringLiteral("Tmmlr99_fm"), 6),
      Label1(new QLabel(QStringLiteral("请输入你的旧密码:"), this)) {
    Label1->setObjectName(QStringLiteral("Label1"));
    StatusBar1->showMessage(QStringLiteral("密码长度不能大于7位(且为数字)"));

    auto* form = new QFormLayout;
    form->addRow(Label1, Edit1);
    form->addRow(QStringLiteral("请输入你的新密码:"), Edit2);
    form->addRow(QStringLiteral("请确认你的新密码:"), Edit3);
    // The old password is never asked here; callers may still put text into it.
    Label1->hide();
    Edit1->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setFixedWidth(320);

    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        watch(e);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { confirm(false); });
}

void Tmmlr99_fm::showEvent(QShowEvent* event) {
    PasswordDialog::showEvent(event);
    // Set after the base class has handled the event, so that this choice of focus comes last; the
    // first box, Edit1, is hidden.
    Edit2->setFocus();
}

void Tmmlr99_fm::confirm(bool asMessageBoxes) {
    auto refuse = [asMessageBoxes](const QString& text) {
        showMessage(text, applicationTitle(), asMessageBoxes ? MessageIcon::Information : MessageIcon::None);
    };
    if (Edit2->text().isEmpty()) {
        refuse(QStringLiteral("请输入新确认密码！"));
        Edit2->setFocus();
        return;
    }
    if (Edit3->text().isEmpty()) {
        refuse(QStringLiteral("请重输确认密码！"));
        Edit3->setFocus();
        return;
    }
    if (Edit2->text() != Edit3->text()) {
        refuse(QStringLiteral("新密码与确认密码不相符,请重输！"));
        Edit3->setFocus();
        return;
    }
    // Both variables get the same text, as the comparison above has passed; in Tmmlr1_fm
    // enteredPassword holds the old password instead.
    shared.enteredPassword = Edit2->text();
    shared.newPassword = Edit3->text();
    accept();
}

bool askNewPassword(QWidget* owner, const QString& statusText) {
    Tmmlr99_fm dialog(owner);
    // An empty text keeps the hint the constructor put into the status bar.
    if (!statusText.isEmpty())
        dialog.StatusBar1->showMessage(statusText);
    return dialog.run();
}
