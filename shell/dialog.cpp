/*
 * Asks for an operator password in a modal dialog and checks it twice. The event filter on Edit1
 * judges keys as they are pressed, and askOperatorPassword tests the whole text once the dialog is
 * accepted. The caller gets a password that passed operators::isOperatorPassword, or nullopt.
 */
#include "shell/dialog.h"

#include "platform/dialogs/dialogs.h"
#include "platform/grid/textlength.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"
#include "shell/operators.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString digitsOnly = QStringLiteral("密码为数字，且最大长度为7位");

} // namespace

TDialogfm::TDialogfm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Edit1(new QLineEdit(this)), BitBtn1(namedButton(this, "BitBtn1", "确定")),
      BitBtn2(namedButton(this, "BitBtn2", "取消")) {
    setObjectName(QStringLiteral("TDialogfm"));
    setWindowTitle(QStringLiteral("对话输入框"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    holdToLength(Edit1, 7);
    // With the input method off, characters arrive as plain key presses, which is what the event
    // filter can check.
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit1->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入密码"), this));
    layout->addWidget(Edit1);
    auto* note = new QLabel(QStringLiteral("提示：密码为数字,且最长不超过7位！"), this);
    note->setStyleSheet(QStringLiteral("color: blue"));
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    setFixedWidth(300);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDialogfm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Edit1 || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter clicks the confirm button itself and is swallowed in either case. Passed on, it
        // would reach QDialog's own Enter handling and could press a button even with an empty
        // box.
        if (!Edit1->text().isEmpty())
            BitBtn1->click();
        return true;
    }
    // Keys that type nothing (arrows, Tab) pass; Esc leaves the dialog.
    const QString text = key->text();
    // Returning false hands the key on to Edit1. Tab needs its own test because it carries the
    // text "\t" and would otherwise be judged as a typed character.
    if (text.isEmpty() || text == QLatin1StringView("\t") || isPasswordKey(text))
        return false;
    showMessage(digitsOnly);
    return true;
}

std::optional<QString> askOperatorPassword(QWidget* owner) {
    TDialogfm dialog(owner);
    if (dialogs().runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QString typed = dialog.Edit1->text();
    // The confirm button accepts an empty box, since just the Enter key is guarded against it.
    // That case is treated like a cancel, without a message.
    if (typed.isEmpty())
        return std::nullopt;
    if (!operators::isOperatorPassword(typed)) {
        showMessage(digitsOnly);
        return std::nullopt;
    }
    return typed;
}
