#include "rental/settledialog.h"

#include "platform/dialogs/dialogs.h"
#include "rental/jcghcx.h"
#include "rental/ridedialog.h"
#include "rental/ridestart.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

RideSettleDialog::RideSettleDialog(QWidget* parent, const Form& form)
    : QDialog(parent, rideDialogFlags), receipt_(form.receipt), grid_(new QGridLayout) {
    setObjectName(QString::fromLatin1(form.objectName));
    setWindowTitle(QString::fromUtf8(form.caption));

    Edit1 = rideBox(this, "Edit1", true);
    Edit8 = rideBox(this, "Edit8", true);
    Edit10 = rideBox(this, "Edit10", false);
    Edit7 = rideBox(this, "Edit7", true);
    Edit2 = rideBox(this, "Edit2", true);
    Edit3 = rideBox(this, "Edit3", true);
    Edit12 = rideBox(this, "Edit12", true);
    Edit4 = rideBox(this, "Edit4", true);
    Edit5 = rideBox(this, "Edit5", true);
    Edit16 = rideBox(this, "Edit16", true);
    Edit9 = rideBox(this, "Edit9", false);
    Edit11 = rideBox(this, "Edit11", true);
    Edit14 = rideBox(this, "Edit14", true);
    Edit15 = rideBox(this, "Edit15", false);
    Edit13 = rideBox(this, "Edit13", false);
    formparts::holdToColumn(Edit13, "js_jsmxb", "bzsm");
    enlarge(Edit15, 4);
    grid_->setHorizontalSpacing(8);
    addLabelled(grid_, 0, 0, QStringLiteral("卡号"), Edit1);
    addLabelled(grid_, 0, 1, QStringLiteral("姓名"), Edit8);
    addLabelled(grid_, 1, 0, QStringLiteral("卡类型"), Edit7);
    addLabelled(grid_, 1, 1, QStringLiteral("卡折扣"), Edit10);

    RideButtons::operator=(rideButtons(this, form.receipt));
    // The subclass connects the change of vehicle.
    lending_ = namedButton(this, form.lendingButton, "物品归还");
    change_ = namedButton(this, form.changeButton, "换车");

    layOutRideDialog(this, rideTitle(this, QString::fromUtf8(form.title)), grid_, {lending_, change_}, *this);

    connect(BitBtn1, &QPushButton::clicked, this, &RideSettleDialog::confirm);
    connect(prt, &QPushButton::clicked, this, &RideSettleDialog::printSessionReceipt);
    // The items lent on the card go back; the dialog stays open for the settlement.
    connect(lending_, &QPushButton::clicked, this,
            [this] { runLending(this, LendingPage::Return, Edit1->text()); });
}

void RideSettleDialog::addRemarkRow(int row) {
    auto* remark = new QLabel(QStringLiteral("备注说明"), this);
    remark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(remark, row, 0);
    grid_->addWidget(Edit13, row, 1, 1, 4); // the remark takes the whole row
    for (int column : {1, 4})
        grid_->setColumnMinimumWidth(column, 170);
}

void RideSettleDialog::fill(const RideSettleFill& v) {
    Edit1->setText(v.khkh);
    Edit8->setText(v.khmc);
    Edit2->setText(v.cx);
    Edit7->setText(v.klx);
    Edit10->setText(v.kzk);
    Edit12->setText(v.kssj);
    Edit4->setText(v.endText);
    Edit5->setText(v.hours);
    Edit3->setText(v.deposit);
    Edit16->setText(v.riders);
    Edit13->setText(v.remark);
    Edit9->setText(v.timeFee);
    Edit11->setText(v.discounted);
    Edit14->setText(v.goods);
    Edit15->setText(v.total);
    goodsLines_ = v.goodsLines;
}

void RideSettleDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    lending_->setVisible(itemLendingOn());
    layout()->activate(); // the button takes its place before the first paint
}

void RideSettleDialog::putDefaults(const Defaults& defaults) {
    for (const auto& [box, empty] : defaults)
        if (box->text().isEmpty())
            box->setText(QString::fromLatin1(empty));
}

void RideSettleDialog::readRideBoxes(RideSettlementInput& in) {
    in.khkh = Edit1->text();
    in.khmc = Edit8->text();
    in.klx = Edit7->text();
    in.sflb = Edit2->text();
    in.remark = Edit13->text();
    in.total = numberFromText(Edit15->text());
    in.deposit = numberFromText(Edit3->text());
    in.kzk = numberFromText(Edit10->text());
    in.hours = numberFromText(Edit5->text());
    in.timeFee = numberFromText(Edit9->text());
    in.discounted = numberFromText(Edit11->text());
    in.goods = numberFromText(Edit14->text());
    in.riders = numberFromText(Edit16->text());
    in.shownStart = dateTimeFromText(Edit12->text());
    in.end = dateTimeFromText(Edit4->text());
    in.goodsLines = goodsLines_;
}

void RideSettleDialog::confirm() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    // Every box is read and every check made before anything is written, so that nothing
    // after the writes can refuse: the receipt is built from the same reading.
    if (!guarded([this] { readBoxes(Reading::Settle); }))
        return;
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    if (!BitBtn1->isEnabled())
        return;
    BitBtn1->setEnabled(false); // one dialog settles once

    SettlementResult result;
    if (!guarded([&] { result = store(); }))
        return; // refused, rolled back, or of unknown outcome (to be checked): only 取消 is left
    // A failed receipt leaves the dialog open for 取消; the settlement is stored.
    if (!guarded([this] { printRideReceipts(receipt_, receiptRow()); }))
        return;
    Edit1->clear();
    accept();
}

// One receipt of what the boxes show.
void RideSettleDialog::printSessionReceipt() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    guarded([this] {
        readBoxes(Reading::Receipt);
        printRideReceipt(receipt_, receiptRow());
    });
}
