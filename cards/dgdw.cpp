/*
 * Changes or resets the password of a card whose number is typed in. Enter leads from the card
 * number through the three password boxes and ends in the same change routine as the button. That
 * routine checks the boxes before it goes to the database, which also decides whether the old
 * password fits. The reset skips the password boxes, but demands the super user, an existing card
 * and a confirmed question.
 */
#include "cards/dgdw.h"

#include "cards/cardfinder.h"
#include "cards/cardpassword.h"
#include "platform/dialogs/buttonrow.h"
#include "platform/dialogs/dialogs.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/installation.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An empty box is refused with its message, and the focus goes into it.
bool filled(QLineEdit* box, const QString& message, const QString& caption = QStringLiteral("系统")) {
    // The text is compared as typed; the caller can chain several calls and stop at the first
    // false.
    if (!box->text().isEmpty())
        return true;
    showMessage(message, caption);
    box->setFocus();
    return false;
}

} // namespace

Tdgdwfm::Tdgdwfm(QWidget* parent)
    : QWidget(parent), Edit4(formparts::wideBox("Edit4", this, 20)),
      Edit1(formparts::passwordBox("Edit1", this)), Edit2(formparts::passwordBox("Edit2", this)),
      Edit3(formparts::passwordBox("Edit3", this)), BitBtn1(namedButton(this, "BitBtn1", "确定")),
      BitBtn2(namedButton(this, "BitBtn2", "返回")), BitBtn3(namedButton(this, "BitBtn3", "重置密码")),
      N1(formparts::closeItem("N1", this)) {
    setObjectName(QStringLiteral("Tdgdwfm"));
    setWindowTitle(QStringLiteral("口令修改"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    formparts::addRow(grid, QStringLiteral("卡号"), Edit4);
    formparts::addRow(grid, QStringLiteral("原始口令"), Edit1);
    formparts::addRow(grid, QStringLiteral("修改口令"), Edit2);
    formparts::addRow(grid, QStringLiteral("确认口令"), Edit3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(centredButtons({BitBtn1, BitBtn2, BitBtn3}, 20));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit4, &QLineEdit::returnPressed, Edit1, qOverload<>(&QWidget::setFocus));
    connect(Edit1, &QLineEdit::returnPressed, this, &Tdgdwfm::enterInOld);
    connect(Edit2, &QLineEdit::returnPressed, this, &Tdgdwfm::enterInNew);
    connect(Edit3, &QLineEdit::returnPressed, this, &Tdgdwfm::enterInConfirm);
    connect(BitBtn1, &QPushButton::clicked, this, &Tdgdwfm::changeCardPassword);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn3, &QPushButton::clicked, this, &Tdgdwfm::resetCardPassword);
}

// The card comes first: Enter in its box moves on to the old password.
void Tdgdwfm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit4->setFocus();
}

// Tests for presence alone. Whether the old password is right is found out in changeCardPassword,
// together with the update.
void Tdgdwfm::enterInOld() {
    if (filled(Edit1, QStringLiteral("原始密码不能为空!"), applicationTitle()))
        Edit2->setFocus();
}

void Tdgdwfm::enterInNew() {
    if (Edit2->text().isEmpty())
        showSystemMessage(QStringLiteral("修改密码不能为空!"));
    else
        Edit3->setFocus();
}

// Both tests are repeated in changeCardPassword, because the button gets there without passing
// through this box.
void Tdgdwfm::enterInConfirm() {
    if (Edit3->text().isEmpty()) {
        showSystemMessage(QStringLiteral("确认密码不能为空!"));
        return;
    }
    if (Edit3->text() != Edit2->text()) {
        showSystemMessage(QStringLiteral("确认口令与修改口令不相同!"));
        return;
    }
    changeCardPassword();
}

void Tdgdwfm::changeCardPassword() {
    // The chain stops at the first empty box, so the operator sees one message and the focus lands
    // in that box. With Edit2 and Edit3 both empty, just Edit2 is reported.
    if (!filled(Edit1, QStringLiteral("原始密码框不能为空!")) ||
        !filled(Edit2, QStringLiteral("修改密码框不能为空!")) ||
        !filled(Edit3, QStringLiteral("确认密码框不能为空!")))
        return;
    if (Edit3->text() != Edit2->text()) {
        showSystemMessage(QStringLiteral("确认口令与修改口令不相同!"));
        return;
    }
    // Two results are kept apart: guarded returning false means the call did not complete, while
    // changed staying false after a completed call means the old password was refused. Just the
    // second case shows the message below.
    bool changed = false;
    if (!guarded([&] {
            // The leading :: is needed, since the member of the same name hides the free function.
            // The card number is trimmed, but the passwords go over exactly as typed, spaces
            // included.
            changed = ::changeCardPassword(dbhouse->adoacccon, Edit4->text().trimmed(), Edit1->text(),
                                           Edit3->text());
        }))
        return;
    if (!changed) {
        showMessage(QStringLiteral("原始密码不对！"), QStringLiteral("提示"));
        return;
    }
    showSystemMessage(QStringLiteral("你的个人密码已经成功修改!"));
    close();
}

void Tdgdwfm::resetCardPassword() {
    // The button is not disabled for other operators, so the right is tested here, before the card
    // is looked at.
    if (!isSuperUser(shared.operatorCode)) {
        showSystemMessage(QStringLiteral("您不是admin用户，没有此功能！"));
        return;
    }
    if (!filled(Edit4, QStringLiteral("卡号不能为空!")))
        return;
    const QString khkh = Edit4->text().trimmed();
    const QString noCard = QStringLiteral("不存在此卡号！");
    // The result of guarded is ignored because nothing follows it. Each return inside leaves the
    // lambda, which here also ends the method.
    guarded([&] {
        const std::optional<QString> khmc = holderOf(dbhouse->adoacccon, khkh);
        if (!khmc) {
            showSystemMessage(noCard);
            return;
        }
        // The holder's name is read first so that the question shows whose card it is; a mistyped
        // number can be noticed before the password is replaced.
        if (!askYesNo(QStringLiteral("您确定要重填卡号:") + khkh + QStringLiteral("姓名:") + *khmc,
                      QStringLiteral("询问")))
            return;
        // The card is tested again by the update itself, as it may have gone while the question
        // was open.
        if (!::resetCardPassword(dbhouse->adoacccon, khkh)) {
            showSystemMessage(noCard);
            return;
        }
        showSystemMessage(QStringLiteral("重置成功，现在密码为：") + installation().cardResetPassword);
    });
}
