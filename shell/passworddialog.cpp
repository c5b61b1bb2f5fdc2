/*
 * Builds the common part of the password dialogs and steers the keyboard through their boxes. A
 * box gets this handling once it is passed to watch, whose event filter sees each key before the
 * box does. The answer comes back through two shared password variables, not through the dialog's
 * result code: run empties them, waits for the dialog to close and then looks at them.
 */
#include "shell/passworddialog.h"

#include "platform/dialogs/dialogs.h"
#include "shell/formparts.h"
#include "shell/keyfilter.h"
#include "shell/sharedstate.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

PasswordDialog::PasswordDialog(QWidget* owner, const QString& name, int maxLength)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Edit1(formparts::passwordBox("Edit1", this, maxLength)),
      Edit2(formparts::passwordBox("Edit2", this, maxLength)),
      Edit3(formparts::passwordBox("Edit3", this, maxLength)), StatusBar1(new QStatusBar(this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)), N1(new QAction(QStringLiteral("退出"), this)) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("密码录入框"));
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(Qt::Key_Escape);
    addAction(N1);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(N1, &QAction::triggered, this, &QDialog::reject);
}

void PasswordDialog::watch(QLineEdit* box) {
    box->installEventFilter(this);
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* box = static_cast<QLineEdit*>(watched);
    // Enter stops here in each case, so the dialog's own Enter handling does not run. An empty
    // Edit1 or Edit2 keeps the focus, but enterInLastBox is called even when Edit3 is empty.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (box == Edit3)
            enterInLastBox();
        else if (!box->text().isEmpty())
            (box == Edit1 ? Edit2 : Edit3)->setFocus();
        return true;
    }
    // Keys that type nothing (arrows, Tab) pass.
    const QString text = key->text();
    // Tab carries text, unlike the arrows, so it is let through by name.
    if (text.isEmpty() || text == QLatin1StringView("\t") || isPasswordKey(text))
        return false;
    keyRefused();
    return true;
}

bool PasswordDialog::run() {
    // Values left from an earlier run would make a cancelled dialog count as confirmed.
    shared.enteredPassword.clear();
    shared.newPassword.clear();
    dialogs().runModal(*this);
    return !shared.enteredPassword.isEmpty() && !shared.newPassword.isEmpty();
}
