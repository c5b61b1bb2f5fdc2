/*
 * Shows one reusable password prompt and returns what was typed. promptCardPassword creates the
 * dialog at its first call, runs it and turns the result code into text or nothing;
 * cardPasswordMatches can then test that text against a stored hash. The box is emptied at each
 * opening, so an entry must be read before the next prompt.
 */
#include "cards/mmsr.h"

#include "platform/crypto/passwordhash.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormmmsr* Formmmsr = nullptr;

TFormmmsr::TFormmmsr(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(QStringLiteral("请输入密码"), this)), Edit1(new QLineEdit(this)),
      BitBtn1(new QPushButton(QStringLiteral("确定"), this)),
      BitBtn2(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("TFormmmsr"));
    setWindowTitle(QStringLiteral("输入密码"));
    setModal(true);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Without this, Enter could click a default button as well as BitBtn1 through returnPressed.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    setFixedWidth(260);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(No); });
    // Enter in the box confirms, as the reader's Enter would.
    connect(Edit1, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);
}

void TFormmmsr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->clear();
    Edit1->setFocus();
}

std::optional<QString> promptCardPassword() {
    if (!Formmmsr)
        Formmmsr = new TFormmmsr;
    Formmmsr->Edit1->clear();
    // Esc ends a QDialog with the result 0, so it counts as a cancellation just as No does.
    if (dialogs().runModal(*Formmmsr) != TFormmmsr::Yes)
        return std::nullopt;
    // Closing only hides the dialog, so the text is still there; confirming an empty box returns
    // an empty string, not nullopt.
    return Formmmsr->Edit1->text();
}

bool cardPasswordMatches(const QString& entered, const QString& storedMm) {
    return verifyPassword(entered, storedMm);
}
