/*
 * Puts one discount amount into the shared settings, through a dialog that accepts only after the
 * save has gone through. The confirm button runs grant(), whose checks follow one another: the
 * operator's code and password, the amount's text, the question, then that operator's limit. A
 * check that fails returns with the dialog still open, so the operator can correct the boxes and
 * try again. Showing the dialog empties the three boxes.
 */
#include "cashier/sgyh.h"

#include "cashier/discountgrant.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormsgyh::TFormsgyh(QWidget* parent)
    : QDialog(parent), Edit1(new QLineEdit(this)), Edit2(new QLineEdit(this)), Edit3(new QLineEdit(this)),
      spSkinButton1(namedButton(this, "spSkinButton1", "确定")) {
    setObjectName(QStringLiteral("TFormsgyh"));
    setWindowTitle(QStringLiteral("Formsgyh"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit2->setEchoMode(QLineEdit::Password);
    installNumericKeyFilter(Edit3);
    QPushButton* back = namedButton(this, "spSkinButton2", "返回");

    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("具有优惠权限操作员编号"), Edit1);
    boxes->addRow(QStringLiteral("操作密码"), Edit2);
    boxes->addRow(QStringLiteral("优惠金额"), Edit3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton1);
    buttons->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    setFixedSize(360, 170);

    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Edit3, qOverload<>(&QWidget::setFocus));
    connect(Edit3, &QLineEdit::returnPressed, spSkinButton1, qOverload<>(&QWidget::setFocus));
    connect(spSkinButton1, &QPushButton::clicked, this, &TFormsgyh::grant);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

// Clearing here and not in the constructor means that a dialog object shown a second time does not
// bring back the earlier password or amount.
void TFormsgyh::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

void TFormsgyh::grant() {
    std::optional<discountgrant::Grantor> grantor;
    // Two outcomes are kept apart: false from guarded() ends the attempt at once, while a lookup
    // that completes but leaves grantor empty gets the message about a wrong code or password.
    if (!guarded(
            [&] { grantor = discountgrant::findGrantor(dbhouse->adoacccon, Edit1->text(), Edit2->text()); }))
        return;
    if (!grantor) {
        showMessage(QStringLiteral("用户编号或密码不对！"));
        return;
    }
    double amount = 0;
    // A text that cannot be taken as an amount arrives as a UserError carrying its own message;
    // the focus goes back to the amount box because that is the entry to correct.
    try {
        amount = discountgrant::amountFromText(Edit3->text());
    } catch (const UserError& e) {
        showMessage(e.text());
        Edit3->setFocus();
        return;
    }
    if (!askYesNo(QStringLiteral("您确定要进行优惠设置吗？"), QStringLiteral("询问")))
        return;
    // Dereferencing grantor is valid here because the empty case has already returned.
    if (!discountgrant::withinLimit(*grantor, amount)) {
        showMessage(discountgrant::overLimitMessage(*grantor));
        return;
    }
    // The setting keeps the text as typed; the parsed number serves only the limit check.
    globalSettings->stryfje = Edit3->text();
    try {
        globalSettings->saveSettings();
    } catch (const std::exception& e) {
        showMessage(QString::fromLocal8Bit(e.what()), QStringLiteral("错误"), MessageIcon::Error);
        return;
    }
    showMessage(QStringLiteral("优惠金额设置成功！"));
    accept();
}
