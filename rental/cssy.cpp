/*
 * Runs the dialog that charges uses to a count card. The swipe's values go into the boxes through
 * fill, and from then on the boxes are the source: readBoxes turns them into a CountChargeInput
 * for both charging and printing. Confirming checks the input, charges the card, corrects the
 * balance for the receipt, prints if the setting asks for it and closes. Hidden boxes carry values
 * that the operator does not see but the record or receipt uses. The confirm button doubles as the
 * guard against a second charge.
 */
#include "rental/cssy.h"

#include "cards/cardtypes.h"
#include "cards/photobox.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "rental/receipts.h"
#include "rental/ridedialog.h"
#include "rental/ridestart.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/sharedstate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFormcssy::TFormcssy(QWidget* parent) : QDialog(parent, rideDialogFlags) {
    setObjectName(QStringLiteral("TFormcssy"));
    setWindowTitle(QStringLiteral("次数卡收银管理"));

    Edit1 = rideBox(this, "Edit1", true);
    Edit8 = rideBox(this, "Edit8", true);
    Edit7 = rideBox(this, "Edit7", true);
    Edit6 = rideBox(this, "Edit6", true);
    Edit10 = rideBox(this, "Edit10", false);
    Edit9 = rideBox(this, "Edit9", false);
    Edit9->setText(QStringLiteral("1"));
    Edit11 = rideBox(this, "Edit11", false);
    Edit11->setText(QStringLiteral("1"));
    Edit13 = rideBox(this, "Edit13", false);
    // Ties the remark to the column it is stored in.
    formparts::holdToColumn(Edit13, "js_jsmxb", "bzsm");
    // What the record and the receipt need besides the boxes shown.
    Edit2 = rideBox(this, "Edit2", true);
    Edit3 = rideBox(this, "Edit3", true);
    Edit3->setText(QStringLiteral("0"));
    Edit12 = rideBox(this, "Edit12", true);
    Edit4 = rideBox(this, "Edit4", true);
    Edit5 = rideBox(this, "Edit5", true);
    Edit5->setText(QStringLiteral("0"));
    for (QLineEdit* hidden : {Edit2, Edit3, Edit12, Edit4, Edit5})
        hidden->setVisible(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    addLabelled(grid, 0, 0, QStringLiteral("卡号"), Edit1);
    addLabelled(grid, 1, 0, QStringLiteral("姓名"), Edit8);
    addLabelled(grid, 2, 0, QStringLiteral("卡类型"), Edit7);
    addLabelled(grid, 3, 0, QStringLiteral("卡中次数"), Edit6);
    addLabelled(grid, 4, 0, QStringLiteral("卡折扣"), Edit10);
    addLabelled(grid, 5, 0, QStringLiteral("消费次数"), Edit9);
    addLabelled(grid, 6, 0, QStringLiteral("优惠后次数"), Edit11);
    addLabelled(grid, 7, 0, QStringLiteral("备注说明"), Edit13);
    grid->setColumnMinimumWidth(1, 200);
    enlarge(Edit11, 4);

    Image1 = new PhotoBox(this, QSize(150, 190));

    // Fills the inherited button pointers. This has to come before the layout and the connects
    // below, which use BitBtn1 and prt.
    RideButtons::operator=(rideButtons(this, RideReceipt::CountCharge));
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(Image1, 0, Qt::AlignTop);
    layOutRideDialog(this, nullptr, top, {}, *this);

    connect(Edit9, &QLineEdit::textChanged, this, &TFormcssy::Edit9Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormcssy::settlePerUseCard);
    connect(prt, &QPushButton::clicked, this, &TFormcssy::printPerUseReceipt);
}

// The order matters at the end: setting Edit9 fires Edit9Change, which copies the uses into Edit11
// for a count card. Edit11 is set after it, so the discounted figure from the swipe is the one
// that stays.
void TFormcssy::fill(const CountChargeFill& v) {
    Edit4->setText(v.endText);
    Edit5->setText(v.hours);
    Edit1->setText(v.khkh);
    Edit8->setText(v.khmc);
    Edit2->setText(v.cx);
    Edit6->setText(v.ye);
    Edit7->setText(v.klx);
    Edit10->setText(v.kzk);
    Edit12->setText(v.kssj);
    Edit3->setText(v.deposit);
    Edit9->setText(v.uses);
    Edit11->setText(v.usesDiscounted);
}

// The end time becomes the moment of showing and replaces the one set by fill. The photo is looked
// up by the card number, so fill must run before the dialog is shown.
void TFormcssy::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit4->setText(appclock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    showHolderPhoto(Image1, Edit1->text());
}

// A count card pays the uses as typed: the discount does not apply to uses.
void TFormcssy::Edit9Change() {
    if (Edit7->text() == cardtypes::count)
        Edit11->setText(Edit9->text());
}

// Blank boxes are given their default on screen too, so the operator sees what was used. Clearing
// the uses gives 0, which reads without error and is then refused by countChargeRefusal for being
// below 1.
CountChargeInput TFormcssy::readBoxes() {
    const std::pair<QLineEdit*, const char*> defaults[] = {
        {Edit6, "0"}, {Edit3, "0"}, {Edit5, "0"}, {Edit9, "0"}, {Edit11, "0"}, {Edit10, "10"},
    };
    for (const auto& [box, empty] : defaults)
        if (box->text().isEmpty())
            box->setText(QString::fromLatin1(empty));
    CountChargeInput in;
    in.khkh = Edit1->text();
    in.khmc = Edit8->text();
    in.klx = Edit7->text();
    in.cx = Edit2->text();
    in.remark = Edit13->text();
    in.startText = Edit12->text();
    in.end = dateTimeFromText(Edit4->text());
    in.kzk = numberFromText(Edit10->text());
    in.usesLeft = numberFromText(Edit6->text());
    in.uses = numberFromText(Edit9->text());
    in.usesTaken = numberFromText(Edit11->text());
    in.hours = numberFromText(Edit5->text());
    return in;
}

// Refusals before the button is disabled leave the dialog open for correction. The card's stored
// balance is checked later, inside chargeCountCard.
void TFormcssy::settlePerUseCard() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    // Every box is read and checked before anything is written.
    CountChargeInput in;
    if (!guarded([&] { in = readBoxes(); }))
        return;
    const QString refused = countChargeRefusal(in);
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    // A further click that arrives after the charge has begun stops here. The button comes back
    // only when the charge failed; after a stored charge it stays disabled even if printing fails.
    if (!BitBtn1->isEnabled())
        return;
    BitBtn1->setEnabled(false); // the uses are taken once
    CountChargeResult charged;
    if (!guarded([&] {
            charged = chargeCountCard(dbhouse->adoacccon, in, shared.operatorName, appclock::now());
        })) {
        BitBtn1->setEnabled(true); // refused or rolled back: nothing was written
        return;
    }
    // If the box showed 5 but the card held 4, the receipt for 1 use now says 4 before and 3
    // after, in line with the record.
    in.usesLeft = charged.usesBefore; // the receipt shows the uses the record keeps
    // A failed receipt leaves the dialog open for 取消; the charge is stored.
    if (globalSettings->strdyr == QStringLiteral("是") &&
        !guarded([&] { printReceiptOnce(RideReceipt::CountCharge, countChargeReceipt(in)); }))
        return;
    accept();
}

// Prints from the boxes without charging, so the balance on this receipt is the one shown in the
// dialog, not one read from the card.
void TFormcssy::printPerUseReceipt() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    guarded([this] { printReceiptOnce(RideReceipt::CountCharge, countChargeReceipt(readBoxes())); });
}

// The dialog lives for this one call, so the disabled button and the typed values do not carry
// over to the next swipe.
void runCountCharge(QWidget* owner, const CountChargeFill& values) {
    TFormcssy dialog(owner);
    dialog.fill(values);
    dialogs().runModal(dialog);
}
