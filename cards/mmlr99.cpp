#include "cards/mmlr99.h"

#include "cards/passwordkeys.h"
#include "platform/dialogs/dialogs.h"
#include "shell/sharedstate.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

Tmmlr99_fm::Tmmlr99_fm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(QStringLiteral("请输入你的旧密码:"), this)),
      Edit1(passwordkeys::box(this, "Edit1", 6)), Edit2(passwordkeys::box(this, "Edit2", 6)),
      Edit3(passwordkeys::box(this, "Edit3", 6)), StatusBar1(new QStatusBar(this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)), N1(new QAction(QStringLiteral("退出"), this)) {
    setObjectName(QStringLiteral("Tmmlr99_fm"));
    setWindowTitle(QStringLiteral("密码录入框"));
    Label1->setObjectName(QStringLiteral("Label1"));
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral("密码长度不能大于7位(且为数字)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(Qt::Key_Escape);
    addAction(N1);
    setContextMenuPolicy(Qt::ActionsContextMenu);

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
        e->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { confirm(false); });
    connect(N1, &QAction::triggered, this, &QDialog::reject);
}

void Tmmlr99_fm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit2->setFocus();
}

bool Tmmlr99_fm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* box = static_cast<QLineEdit*>(watched);
    switch (passwordkeys::classify(*static_cast<QKeyEvent*>(event))) {
    case passwordkeys::Key::Passes:
        return false;
    case passwordkeys::Key::Enter:
        if (box == Edit3)
            confirm(true);
        else if (!box->text().isEmpty())
            (box == Edit1 ? Edit2 : Edit3)->setFocus();
        return true;
    case passwordkeys::Key::Refused:
        return true;
    }
    return false;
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
    shared.enteredPassword = Edit2->text();
    shared.newPassword = Edit3->text();
    accept();
}

bool askNewPassword(QWidget* owner, const QString& statusText) {
    shared.enteredPassword.clear();
    shared.newPassword.clear();
    Tmmlr99_fm dialog(owner);
    if (!statusText.isEmpty())
        dialog.StatusBar1->showMessage(statusText);
    dialogs().runModal(dialog);
    return !shared.enteredPassword.isEmpty() && !shared.newPassword.isEmpty();
}
