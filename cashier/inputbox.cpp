/*
 * Asks for a password and keeps it for the caller, who reads it after the dialog closes. Each
 * showing starts with an empty box and an empty result, and only confirm stores a value.
 */
#include "cashier/inputbox.h"

#include "platform/dialogs/dialogs.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForminputbox::TForminputbox(QWidget* parent) : QDialog(parent), Edit1(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TForminputbox"));
    setWindowTitle(QStringLiteral("请输入密码"));
    auto* label = new QLabel(QStringLiteral("请输入密码"), this);
    label->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    QPushButton* ok = namedButton(this, "BitBtn1", "确定");
    QPushButton* back = namedButton(this, "BitBtn2", "返回");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    setFixedWidth(260);

    // setFocus is overloaded, so qOverload<>() has to select the form without arguments.
    connect(Edit1, &QLineEdit::returnPressed, ok, qOverload<>(&QWidget::setFocus));
    connect(ok, &QPushButton::clicked, this, &TForminputbox::confirm);
    connect(back, &QPushButton::clicked, this, [this] {
        password_.clear();
        reject();
    });
}

void TForminputbox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Clearing here also covers closing by Escape, which does not run the handler of 返回: the
    // result is then still empty.
    password_.clear();
    Edit1->clear();
    Edit1->setFocus();
}

void TForminputbox::confirm() {
    // The text is not trimmed, so a password of blanks counts as typed and is passed on unchanged.
    if (Edit1->text().isEmpty()) {
        showMessage(QStringLiteral("密码不能为空！"));
        Edit1->setFocus();
        return;
    }
    password_ = Edit1->text();
    accept();
}
