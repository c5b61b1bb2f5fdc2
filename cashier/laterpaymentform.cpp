/*
 * Takes a later payment for a bill that was signed or left owing, and previews its receipt. The
 * base class owns the amount boxes and the whole course of confirm; a derived dialog adds its
 * panels and decides through virtual hooks which controls a mode shows and which card is used.
 * Confirm gathers everything into one resettle::Request, asks for a password if there is a
 * discount, and only then pays. Until the payment succeeds, an error or an abandoned password
 * leaves the dialog open with its entries.
 */
#include "cashier/laterpaymentform.h"

#include "cashier/inputbox.h"
#include "cashier/paymentboxes.h"
#include "cashier/paymentmodes.h"
#include "cashier/stationform.h"
#include "platform/amounts.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/datagrid.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using paymentboxes::amountOf;

// Copies the values out of the current row, so the result no longer depends on the list or its
// cursor. The caller must have a current row.
resettle::ShownBill shownBill(const DataGrid& list) {
    resettle::ShownBill b;
    b.reallsh = list.text(QStringLiteral("reallsh"));
    b.jzfs = list.text(QStringLiteral("jzfs"));
    b.khkh = list.text(QStringLiteral("khkh"));
    b.fjh = list.text(QStringLiteral("fjh"));
    b.fjmc = list.text(QStringLiteral("fjmc"));
    b.zdlsh = list.text(QStringLiteral("zdlsh"));
    b.djrq = list.dateTime(QStringLiteral("djrq"));
    b.xsje = list.number(QStringLiteral("xsje"));
    b.zkhje = list.number(QStringLiteral("zkhje"));
    b.sgsryhje = list.number(QStringLiteral("sgsryhje"));
    return b;
}

LaterPaymentDialog::LaterPaymentDialog(resettle::Kind kind, const resettle::ShownBill& bill, QWidget* parent)
    : QDialog(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      Edit5(formparts::box("Edit5", this, true)), Label6(formparts::namedLabel("Label6", "优惠金额", this)),
      Edit7(formparts::box("Edit7", this)), Label2(formparts::namedLabel("Label2", "收到", this)),
      Edit1(formparts::box("Edit1", this)), Label3(formparts::namedLabel("Label3", "应找", this)),
      Edit2(formparts::box("Edit2", this, true)), cb1(new QCheckBox(QStringLiteral("客户要发票开"), this)),
      Edit3(formparts::box("Edit3", this)), Label4(formparts::namedLabel("Label4", "元", this)),
      Edit4(formparts::box("Edit4", this)), Edit6(formparts::box("Edit6", this)),
      spSkinButton5(namedButton(this, "spSkinButton5", "确定")),
      spSkinButton1(namedButton(this, "spSkinButton1", "返回")), kind_(kind), bill_(bill),
      panels_(new QVBoxLayout) {
    setWindowTitle(kind == resettle::Kind::Signed ? QStringLiteral("签单补交") : QStringLiteral("欠款补交"));
    ComboBox1->addItems(resettle::modeTexts(kind));
    ComboBox1->setMaxVisibleItems(15);
    // No mode is preselected; confirm depends on -1 to recognise that nothing was chosen.
    ComboBox1->setCurrentIndex(-1);
    cb1->setObjectName(QStringLiteral("cb1"));
    for (QLineEdit* amount : {Edit7, Edit1, Edit3})
        installNumericKeyFilter(amount);
    Edit4->setVisible(false);
    Edit6->setVisible(false);
    Edit5->setText(numberText(bill.zkhje));
    Edit6->setText(bill.fjh);

    auto* grid = new QGridLayout;
    grid->addWidget(formparts::namedLabel("Label1", "结帐方式", this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 3);
    grid->addWidget(
        formparts::namedLabel("Label5", kind == resettle::Kind::Signed ? "消费金额合计" : "金额合计", this),
        1, 0);
    grid->addWidget(Edit5, 1, 1);
    grid->addWidget(Label6, 1, 2);
    grid->addWidget(Edit7, 1, 3);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Edit1, 2, 1);
    grid->addWidget(Label3, 2, 2);
    grid->addWidget(Edit2, 2, 3);
    grid->addWidget(cb1, 3, 0);
    grid->addWidget(Edit3, 3, 1);
    grid->addWidget(Label4, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton5);
    buttons->addWidget(spSkinButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // Placed between the amounts and the buttons while still empty; derived dialogs fill it
    // through panels(). Adding it here also gives the layout its owner.
    layout->addLayout(panels_);
    layout->addStretch();
    layout->addLayout(buttons);
    showReceivedAndChange(false);
    Edit3->setVisible(false);
    Label4->setVisible(false);

    // The handler is pure virtual and must not be called from this constructor. It runs on a
    // user's choice, when the derived dialog is complete.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(cb1, &QCheckBox::toggled, this, [this](bool on) {
        Edit3->setVisible(on);
        Label4->setVisible(on);
    });
    connect(Edit1, &QLineEdit::textChanged, this, &LaterPaymentDialog::changePreview);
    connect(Edit1, &QLineEdit::editingFinished, this, &LaterPaymentDialog::changePreview);
    connect(Edit7, &QLineEdit::textChanged, this, &LaterPaymentDialog::changePreview);
    connect(spSkinButton5, &QPushButton::clicked, this, &LaterPaymentDialog::confirm);
    connect(spSkinButton1, &QPushButton::clicked, this, &QDialog::reject);
}

void LaterPaymentDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing starts without a discount, and with the discount box visible until a mode
    // decides otherwise.
    Edit7->setText(QStringLiteral("0"));
    showAmount(true);
}

void LaterPaymentDialog::showReceivedAndChange(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Edit1),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Edit2)})
        w->setVisible(shown);
}

void LaterPaymentDialog::showAmount(bool shown) {
    Label6->setVisible(shown);
    Edit7->setVisible(shown);
}

// Change = received − what the bill owes + the discount (or the voucher part).
void LaterPaymentDialog::changePreview() {
    // Without a received amount there is nothing to work out, and the change box keeps what it
    // has.
    if (Edit1->text().isEmpty())
        return;
    // Setting the text fires textChanged and enters this method a second time; that inner call
    // finds "0" and goes no deeper.
    if (Edit7->text().isEmpty())
        Edit7->setText(QStringLiteral("0"));
    try {
        // With 100 received, 88 owed and a discount of 8, the change is 100 - 88 + 8 = 20.
        Edit2->setText(moneyText(amountOf(Edit1) - amountOf(Edit5) + amountOf(Edit7)));
    } catch (const UserError&) {
        Edit2->clear(); // still being typed
    }
}

// A discount is given only after the manual-discount password; an empty answer gives up.
bool LaterPaymentDialog::discountPassword(resettle::Request& r) {
    // In the cash and voucher modes the same box holds the voucher part, which is no discount, so
    // no password is asked. An amount that rounds to zero needs none either.
    if (roundMoney(r.amount) == 0 || paymentmodes::groupOf(r.mode) == paymentmodes::Group::CashAndVoucher)
        return true;
    TForminputbox prompt(this);
    dialogs().runModal(prompt);
    // The password is not compared here; it travels in the request to resettleBill.
    r.discountPassword = prompt.inputBoxPassword();
    return !r.discountPassword.isEmpty();
}

void LaterPaymentDialog::confirm() {
    const int mode = ComboBox1->currentIndex();
    // This applies to signed bills alone; for arrears a missing choice goes on to checkMode with
    // -1.
    if (kind_ == resettle::Kind::Signed && mode < 0) {
        reject(); // nothing chosen: left without a change
        return;
    }
    if (!guarded([&] { resettle::checkMode(kind_, mode); }))
        return;
    resettle::Request r;
    r.kind = kind_;
    r.mode = mode;
    r.bill = bill_;
    r.operatorName = shared.operatorName;
    r.businessDate = shared.businessDate;
    r.branch = globalSettings->strfd;
    r.now = appclock::now();
    if (!guarded([&] {
            if (Edit7->text().trimmed().isEmpty())
                Edit7->setText(QStringLiteral("0"));
            // Brings the change up to date, but swallows amounts it cannot read. The direct
            // amountOf calls that follow let the error out to the guard, which stops the payment.
            changePreview();
            r.amount = amountOf(Edit7);
            // The invoice box keeps its text when it is hidden, so an unticked box must count as
            // 0.
            r.invoiceAmount = cb1->isChecked() ? amountOf(Edit3) : 0;
            // The received amount may come from Edit1 or from the card panel, depending on the
            // mode; the second is null in a dialog without such a box.
            r.received = paymentboxes::receivedIn(mode, Edit1, receivedOnCard());
        }))
        return;
    addCard(r);
    if (!discountPassword(r))
        return;
    resettle::Result result;
    // Caught here and not by guarded, because the text for a database failure depends on the kind
    // of bill and the mode. Either error leaves the dialog open.
    try {
        result = resettle::resettleBill(dbhouse->adoacccon, r);
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, kind_ == resettle::Kind::Signed
                           ? QStringLiteral("数据操作失败，请核对一下数据，再进行操作！")
                           : paymentmodes::failureMessage(mode));
        return;
    }
    basedata::ReceiptHeader header;
    // The bill is already paid at this point, so failing to read the header does not stop the
    // receipt; it is then built with the header's default values.
    guarded([&] { header = basedata::receiptHeader(dbhouse->adoacccon); });
    const bool shown = stationreceipt::preview(resettle::receiptOf(r, result, header));
    // The receipt was made from the request, so resetting the box cannot alter it. With the dialog
    // still open, the discount just used is not carried into another attempt.
    Edit7->setText(QStringLiteral("0"));
    // The payment stands either way; a receipt that could not be shown leaves the dialog open.
    if (!shown)
        return;
    // The derived dialog gets its turn before accept closes the dialog, and only after a receipt
    // was shown.
    finished();
    accept();
}
