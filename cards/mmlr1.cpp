/*
 * Collects the old password and a new one typed twice, and passes both to the caller through
 * shared. askOldAndNewPassword empties the two shared variables, runs the dialog and judges the
 * outcome by whether they were filled. In the dialog, eventFilter moves Enter along the first two
 * boxes, and Enter in the third runs confirm, as the button does. confirm writes the variables
 * only after its checks have passed. The old password is merely handed over, not compared with a
 * stored one.
 */
#include "cards/mmlr1.h"

#include "cards/passwordkeys.h"
#include "platform/dialogs/dialogs.h"
#include "shell/keyfilter.h"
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

Tmmlr1_fm::Tmmlr1_fm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Edit1(passwordkeys::box(this, "Edit1", 7)), Edit2(passwordkeys::box(this, "Edit2", 7)),
      Edit3(passwordkeys::box(this, "Edit3", 7)), StatusBar1(new QStatusBar(this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)), N1(new QAction(QStringLiteral("退出"), this)) {
    setObjectName(QStringLiteral("Tmmlr1_fm"));
    setWindowTitle(QStringLiteral("密码录入框"));
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Qt could otherwise make this the dialog's default button, and Enter in Edit3 would run
    // confirm both through returnPressed and through a click.
    BitBtn1->setAutoDefault(false);
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(Qt::Key_Escape);
    addAction(N1);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("请输入你的旧密码:"), Edit1);
    form->addRow(QStringLiteral("请确认你的新密码:"), Edit2);
    form->addRow(QStringLiteral("请确认你的新密码:"), Edit3);
    auto* hint = new QLabel(QStringLiteral("提示：密码为数字,且最长不超过7位！"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setFixedWidth(360);

    // Edit3 is left out of this filter: eventFilter swallows Enter, and returnPressed would never
    // come.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    // The confirm box takes the keys of every numeric box.
    installNumericKeyFilter(Edit3);
    connect(Edit3, &QLineEdit::returnPressed, this, &Tmmlr1_fm::confirm);
    connect(BitBtn1, &QPushButton::clicked, this, &Tmmlr1_fm::confirm);
    connect(N1, &QAction::triggered, this, &QDialog::reject);
}

void Tmmlr1_fm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->setFocus();
}

bool Tmmlr1_fm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* box = static_cast<QLineEdit*>(watched);
    switch (passwordkeys::classify(*static_cast<QKeyEvent*>(event))) {
    case passwordkeys::Key::Passes:
        return false;
    case passwordkeys::Key::Enter:
        // Enter leaves a filled box only: Edit1 for Edit2, Edit2 for Edit3. It is swallowed either
        // way, so the dialog does not act on it.
        if (!box->text().isEmpty())
            (box == Edit1 ? Edit2 : Edit3)->setFocus();
        return true;
    case passwordkeys::Key::Refused:
        showMessage(QStringLiteral("密码为数字，且最大长度为7位"));
        return true;
    }
    return false;
}

void Tmmlr1_fm::confirm() {
    const struct {
        QLineEdit* box;
        const char* message;
        const char* caption;
    } required[] = {
        {Edit1, "请重输新密码！", "系统"},
        {Edit2, "请输入新确认密码！", "系统"},
        {Edit3, "请重输确认密码！", "Veloquant"},
    };
    // Boxes are tested from top to bottom and the first empty one gets the message and the focus,
    // so each attempt reports one problem.
    for (const auto& r : required) {
        if (r.box->text().isEmpty()) {
            showMessage(QString::fromUtf8(r.message), QString::fromUtf8(r.caption));
            r.box->setFocus();
            return;
        }
    }
    if (Edit2->text() != Edit3->text()) {
        showMessage(QStringLiteral("新密码与确认密码不相符,请重输！"), QStringLiteral("Veloquant"));
        Edit3->setFocus();
        return;
    }
    shared.enteredPassword = Edit1->text();
    shared.newPassword = Edit3->text();
    accept();
}

bool askOldAndNewPassword(QWidget* owner, const QString& statusText) {
    // Must come before the run: passwords left from an earlier dialog would make the test below
    // report a confirmation after Esc.
    shared.enteredPassword.clear();
    shared.newPassword.clear();
    Tmmlr1_fm dialog(owner);
    dialog.StatusBar1->showMessage(statusText);
    dialogs().runModal(dialog);
    // confirm refuses empty boxes, so two filled variables mean that it ran to its end.
    return !shared.enteredPassword.isEmpty() && !shared.newPassword.isEmpty();
}
