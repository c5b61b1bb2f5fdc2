/*
 * Starts a ride on a member card. The values of the card are filled in first, showing the dialog
 * stamps the start time, and confirming checks the boxes, stores the ride, sends the text message
 * and prints the receipts, in that order. The boxes are the working state: readBoxes turns their
 * text into the input used for both storing and printing. The flag started_ keeps one dialog from
 * storing a second ride.
 */
#include "rental/fyks.h"

#include "cards/photobox.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "rental/jcghcx.h"
#include "rental/receipts.h"
#include "rental/ridedialog.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormfyks::TFormfyks(QWidget* parent) : QDialog(parent, rideDialogFlags) {
    setObjectName(QStringLiteral("TFormfyks"));
    setWindowTitle(QStringLiteral("会员卡开始计时"));

    Edit4 = rideBox(this, "Edit4", true);
    Edit1 = rideBox(this, "Edit1", true);
    Edit8 = rideBox(this, "Edit8", true);
    Edit6 = rideBox(this, "Edit6", true);
    Edit7 = rideBox(this, "Edit7", true);
    Edit11 = rideBox(this, "Edit11", true);
    edit2 = formparts::choiceBox("edit2", this);
    Edit10 = rideBox(this, "Edit10", false);
    Edit10->setText(QStringLiteral("1"));
    Edit3 = rideBox(this, "Edit3", false);
    Edit5 = rideBox(this, "Edit5", false);
    formparts::holdToColumn(Edit5, "fkb", "bzsm");
    // Hidden companion of the deposit box Edit3: it holds the deposit that Edit10Change passes on
    // when the number of riders is edited.
    elsyj = rideBox(this, "elsyj", true);
    elsyj->setText(QStringLiteral("0"));
    elsyj->setVisible(false);
    // Hidden as well: it carries the phone number from fill to the text message sent after the
    // start.
    Edit9 = rideBox(this, "Edit9", true);
    Edit9->setVisible(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    addLabelled(grid, 0, 0, QStringLiteral("开始时间"), Edit4);
    addLabelled(grid, 1, 0, QStringLiteral("卡号"), Edit1);
    addLabelled(grid, 2, 0, QStringLiteral("姓名"), Edit8);
    addLabelled(grid, 3, 0, QStringLiteral("卡中金额"), Edit6);
    addLabelled(grid, 4, 0, QStringLiteral("卡类型"), Edit7);
    addLabelled(grid, 5, 0, QStringLiteral("卡有效期至"), Edit11, QStringLiteral("（为空表示没有日期限制）"));
    addLabelled(grid, 6, 0, QStringLiteral("收费项目名称"), edit2);
    addLabelled(grid, 7, 0, QStringLiteral("消费人数"), Edit10, QStringLiteral("(或输入租几辆车)"));
    addLabelled(grid, 8, 0, QStringLiteral("押金"), Edit3, QStringLiteral("(会员使用时押金可以填0)"));
    addLabelled(grid, 9, 0, QStringLiteral("备注说明"), Edit5);
    grid->setColumnMinimumWidth(1, 200);

    auto* Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    Image1 = new PhotoBox(Panel3, QSize(150, 190));
    auto* photoLayout = new QVBoxLayout(Panel3);
    photoLayout->addWidget(Image1);

    // Assigns the RideButtons part of this dialog. It must come before the layout and the
    // connections below, which use its buttons.
    RideButtons::operator=(rideButtons(this, RideReceipt::MemberStart));
    BitBtn4 = namedButton(this, "BitBtn4", "物品借出"); // shown by the setting when the dialog shows
    BitBtn4->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(Panel3, 0, Qt::AlignTop);
    layOutRideDialog(this, nullptr, top, {BitBtn4}, *this);

    // The signals activated and textEdited come only from the operator's own input, not from
    // setCurrentIndex or setText. That lets fill set the item, the deposit and the riders without
    // edit2Change putting the deposit back to 0.
    connect(edit2, &QComboBox::activated, this, &TFormfyks::edit2Change);
    connect(Edit10, &QLineEdit::textEdited, this, &TFormfyks::Edit10Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormfyks::startMemberSession);
    connect(prt, &QPushButton::clicked, this, &TFormfyks::printSessionReceipt);
    connect(BitBtn4, &QPushButton::clicked, this,
            [this] { runLending(this, LendingPage::Lending, Edit1->text()); });
}

void TFormfyks::fill(const RideStartFill& v) {
    edit2->clear();
    edit2->addItems(v.items);
    edit2->setCurrentIndex(v.selected);
    Edit1->setText(v.khkh);
    Edit8->setText(v.khmc);
    Edit6->setText(v.ye);
    Edit7->setText(v.klx);
    Edit9->setText(v.tell);
    Edit11->setText(v.yxrq);
    Edit3->setText(v.deposit);
    Edit10->setText(v.riders);
    // The hidden box starts with the same deposit as Edit3, so a later edit of the riders works
    // from the filled value.
    elsyj->setText(v.deposit);
}

void TFormfyks::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Needs the card number in Edit1, so fill has to run before the dialog is shown.
    FormShow();
}

// The ride starts at the moment the dialog is shown, not when it is confirmed.
void TFormfyks::FormShow() {
    Edit4->setText(appclock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    showHolderPhoto(Image1, Edit1->text());
    BitBtn4->setVisible(itemLendingOn());
    layout()->activate(); // the button takes its place before the first paint
}

// Another item chosen: no deposit (a member rides on the card's value).
void TFormfyks::edit2Change() {
    // With no item chosen the box is left empty rather than 0. The hidden deposit is reset too, or
    // the next edit of the riders would still work from the old one.
    Edit3->setText(edit2->currentIndex() < 0 ? QString() : QStringLiteral("0"));
    elsyj->setText(QStringLiteral("0"));
}

void TFormfyks::Edit10Change() {
    depositFollowsRiders(Edit10, elsyj, Edit3);
}

MemberStartInput TFormfyks::readBoxes() const {
    MemberStartInput in;
    in.khkh = Edit1->text();
    in.khmc = Edit8->text();
    in.klx = Edit7->text();
    in.cx = edit2->currentText();
    in.remark = Edit5->text();
    // An empty box means the card has no date limit, so validUntil then stays unset.
    if (!Edit11->text().isEmpty())
        in.validUntil = dateTimeFromText(Edit11->text());
    in.balance = numberFromText(Edit6->text());
    in.deposit = numberFromText(Edit3->text());
    in.riders = numberFromText(Edit10->text());
    // Read back from the text, so the stored start is the one the operator saw, in whole seconds.
    // It can throw with the other conversions, which is why both callers run this under guarded.
    in.start = dateTimeFromText(Edit4->text());
    return in;
}

void TFormfyks::startMemberSession() {
    if (started_)
        return;
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    if (edit2->currentText().isEmpty()) {
        showMessage(kNoChargingItemMessage);
        return;
    }
    // Empty boxes are filled on screen, not just in the input, so the operator sees what is
    // stored: 0 for balance and deposit, 1 for riders.
    for (auto [box, empty] : {std::pair{Edit6, "0"}, {Edit3, "0"}, {Edit10, "1"}})
        if (box->text().isEmpty())
            box->setText(QString::fromLatin1(empty));
    elsyj->setText(Edit3->text());

    MemberStartInput in;
    if (!guarded([&] { in = readBoxes(); }))
        return;
    // Judged before started_ is set, so after a refusal the operator can correct the boxes and
    // confirm again.
    const QString refused = memberStartRefusal(in, appclock::today());
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }

    // Once written, the start stands: a second click must not write or send again.
    started_ = true;
    BitBtn1->setEnabled(false);
    if (!guarded([&] { startMemberRide(dbhouse->adoacccon, in, shared.operatorName, appclock::now()); })) {
        started_ = false; // nothing was written
        BitBtn1->setEnabled(true);
        return;
    }
    // Sent only once the ride is stored, and before printing, so a printing failure neither holds
    // it back nor sends it twice.
    sendRideStartSms(Edit9->text(), in.cx, Edit4->text());
    // A failed receipt leaves the dialog open for 取消; the ride is started.
    if (guarded([&] { printRideReceipts(RideReceipt::MemberStart, memberStartReceipt(in)); }))
        accept();
}

// One start receipt of what the boxes show.
void TFormfyks::printSessionReceipt() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    for (QLineEdit* box : {Edit6, Edit3})
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));
    // Reads the boxes afresh and does not look at started_, so a receipt can still be printed here
    // when the one at the start failed.
    guarded([this] { printRideReceipt(RideReceipt::MemberStart, memberStartReceipt(readBoxes())); });
}

void runMemberStart(QWidget* owner, const RideStartFill& values) {
    // Each start gets a new dialog, so neither the boxes nor started_ carry over from the previous
    // card.
    TFormfyks dialog(owner);
    dialog.fill(values);
    dialogs().runModal(dialog);
}
