/*
 * Asks for the old password and a new one typed twice, and hands both over through shared. The
 * boxes, the button and the status bar come from PasswordDialog; the constructor lays them out and
 * leads Enter in the last box and the button to confirm(). Only when confirm() accepts are the two
 * passwords stored.
 */
#include "shell/mmlr1.h"

#include "platform/dialogs/dialogs.h"
#include "shell/keyfilter.h"
#include "shell/sharedstate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

Tmmlr1_fm::Tmmlr1_fm(QWidget* owner) : PasswordDialog(owner, QStringLiteral("Tmmlr1_fm"), 7) {
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("请输入你的旧密码:"), Edit1);
    form->addRow(QStringLiteral("请确认你的新密码:"), Edit2);
    form->addRow(QStringLiteral("请确认你的新密码:"), Edit3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("提示：密码为数字,且最长不超过7位！"), this));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setFixedWidth(360);

    watch(Edit1);
    watch(Edit2);
    // The confirm box takes the keys of every numeric box.
    installNumericKeyFilter(Edit3);
    // Enter in the last box confirms like the button, so the dialog can be finished from the
    // keyboard.
    connect(Edit3, &QLineEdit::returnPressed, this, &Tmmlr1_fm::confirm);
    connect(BitBtn1, &QPushButton::clicked, this, &Tmmlr1_fm::confirm);
}

void Tmmlr1_fm::showEvent(QShowEvent* event) {
    PasswordDialog::showEvent(event);
    Edit1->setFocus();
}

void Tmmlr1_fm::keyRefused() {
    showMessage(QStringLiteral("密码为数字，且最大长度为7位"));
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
    // Stops at the first empty box in table order and puts the cursor there, so one message
    // appears at a time.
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
    // Stored only after every check and before accept(), so the caller finds both values once
    // run() returns. The old password is not compared here.
    shared.enteredPassword = Edit1->text();
    shared.newPassword = Edit3->text();
    accept();
}

bool askOldAndNewPassword(QWidget* owner, const QString& statusText) {
    Tmmlr1_fm dialog(owner);
    dialog.StatusBar1->showMessage(statusText);
    return dialog.run();
}
