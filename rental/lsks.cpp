/*
 * Runs the dialog that starts a vehicle ride. fill puts the card and the charging items into the
 * boxes, showing the dialog stamps the start time, and the operator completes deposit, payment and
 * renter by hand, from an ID card or from the register. Confirming and printing both gather the
 * boxes through readTexts and then readNumbers. Confirming writes the ride first and prints
 * afterwards; `started_` keeps it from being written twice.
 */
#include "rental/lsks.h"

#include "cards/chargingitems.h"
#include "cards/photobox.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "rental/dcfyxx.h"
#include "rental/idcard.h"
#include "rental/jcghcx.h"
#include "rental/receipts.h"
#include "rental/ridedialog.h"
#include "rental/ridestart.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormlsks::TFormlsks(QWidget* parent) : QDialog(parent, rideDialogFlags) {
    setObjectName(QStringLiteral("TFormlsks"));
    setWindowTitle(QStringLiteral("其它卡开始计时"));

    Edit4 = rideBox(this, "Edit4", true);
    Edit1 = rideBox(this, "Edit1", true);
    Edit8 = rideBox(this, "Edit8", true);
    edit2 = formparts::choiceBox("edit2", this);
    Edit7 = rideBox(this, "Edit7", true);
    Edit6 = rideBox(this, "Edit6", false);
    Edit6->setText(QStringLiteral("1"));
    Edit3 = rideBox(this, "Edit3", false);
    // Hidden: holds the deposit of the chosen item as loaded. Edit6Change works from it, so the
    // amount in Edit3 can be edited without losing this base.
    elsyj = rideBox(this, "elsyj", true);
    elsyj->setText(QStringLiteral("0"));
    elsyj->setVisible(false);
    ComboBox1 = formparts::choiceBox("ComboBox1", this);
    ComboBox1->addItems(paymentMethods());
    ComboBox1->setCurrentIndex(-1);
    // The renter's boxes are as long as the ride columns that keep them.
    Edit9 = rideBox(this, "Edit9", false);
    formparts::holdToColumn(Edit9, "fkb", "xmz");
    Edit10 = rideBox(this, "Edit10", false);
    formparts::holdToColumn(Edit10, "fkb", "sfzhz");
    Edit11 = rideBox(this, "Edit11", false);
    formparts::holdToColumn(Edit11, "fkb", "lxdh");
    Edit5 = rideBox(this, "Edit5", false);
    formparts::holdToColumn(Edit5, "fkb", "bzsm");

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    addLabelled(grid, 0, 0, QStringLiteral("开始时间"), Edit4);
    addLabelled(grid, 1, 0, QStringLiteral("卡号"), Edit1);
    addLabelled(grid, 2, 0, QStringLiteral("名称"), Edit8);
    addLabelled(grid, 3, 0, QStringLiteral("收费项目名称"), edit2);
    addLabelled(grid, 4, 0, QStringLiteral("卡类型"), Edit7);
    addLabelled(grid, 5, 0, QStringLiteral("消费人数"), Edit6);
    addLabelled(grid, 6, 0, QStringLiteral("押金"), Edit3);
    addLabelled(grid, 7, 0, QStringLiteral("收款方式"), ComboBox1);
    addLabelled(grid, 8, 0, QStringLiteral("租车人姓名"), Edit9);
    addLabelled(grid, 9, 0, QStringLiteral("租车人身份证号"), Edit10);
    addLabelled(grid, 10, 0, QStringLiteral("租车人电话"), Edit11);
    addLabelled(grid, 11, 0, QStringLiteral("备注说明"), Edit5);
    grid->setColumnMinimumWidth(1, 220);

    auto* photoGroup = new QGroupBox(QStringLiteral("照片"), this);
    Image1 = new PhotoBox(photoGroup, QSize(150, 190), PhotoBox::Fit::Stretch);
    BitBtn7 = namedButton(photoGroup, "BitBtn7", "BitBtn7");
    auto* photoLayout = new QVBoxLayout(photoGroup);
    photoLayout->addWidget(Image1, 0, Qt::AlignHCenter);
    photoLayout->addWidget(BitBtn7);
    photoLayout->addStretch();

    // Assigns just the RideButtons part of this dialog. It must come before the layout and the
    // connects below, which use buttons that nothing else in this constructor creates.
    RideButtons::operator=(rideButtons(this, RideReceipt::VehicleStart));
    BitBtn4 = namedButton(this, "BitBtn4", "物品借出"); // shown by the setting when the dialog shows
    BitBtn4->setVisible(false);
    BitBtn5 = namedButton(this, "BitBtn5", "读身份证");
    BitBtn6 = namedButton(this, "BitBtn6", "选择租车人");

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(photoGroup, 0, Qt::AlignTop);
    layOutRideDialog(this, rideTitle(this, QStringLiteral("临时卡开始计时")), top,
                     {BitBtn5, BitBtn6, BitBtn4}, *this);

    // `activated` and `textEdited` come from the operator alone, not from setCurrentIndex or
    // setText. fill can therefore set item, riders and deposit without a deposit lookup or a
    // recomputation replacing the values it was given.
    connect(edit2, &QComboBox::activated, this, &TFormlsks::edit2Change);
    connect(Edit6, &QLineEdit::textEdited, this, &TFormlsks::Edit6Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormlsks::startOtherCardSession);
    connect(prt, &QPushButton::clicked, this, &TFormlsks::printSessionReceipt);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormlsks::readIdCardIntoBoxes);
    connect(BitBtn4, &QPushButton::clicked, this,
            [this] { runLending(this, LendingPage::Lending, Edit1->text()); });
    connect(BitBtn6, &QPushButton::clicked, this, &TFormlsks::pickRenterIntoBoxes);
    connect(BitBtn7, &QPushButton::clicked, this,
            [this] { Image1->choosePhotoFile(QStringLiteral("选择租车人照片")); });
}

void TFormlsks::fill(const RideStartFill& v) {
    Edit1->setText(v.khkh);
    Edit8->setText(v.khmc);
    Edit7->setText(v.klx);
    // Emptied first so that a second fill does not append to the old items; the index counts
    // within `v.items`, so it is set after them.
    edit2->clear();
    edit2->addItems(v.items);
    edit2->setCurrentIndex(v.selected);
    Edit6->setText(v.riders);
    elsyj->setText(v.deposit);
    Edit3->setText(v.deposit);
    ComboBox1->setCurrentIndex(static_cast<int>(paymentMethods().indexOf(v.paymentMethod)));
}

void TFormlsks::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The ride starts at the moment the dialog is shown, not when it is confirmed.
void TFormlsks::FormShow() {
    // Kept as text and read back by readNumbers, so the format has to stay one that
    // dateTimeFromText accepts.
    Edit4->setText(appclock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    BitBtn4->setVisible(itemLendingOn());
    layout()->activate(); // the button takes its place before the first paint
}

// Another item chosen: its deposit for one vehicle, until the riders are typed again.
void TFormlsks::edit2Change() {
    // No item means no deposit: the box shown is emptied and the hidden base falls back to 0.
    if (edit2->currentIndex() < 0) {
        Edit3->clear();
        elsyj->setText(QStringLiteral("0"));
        return;
    }
    // The lookup finishes before either box is set, so a failed one leaves both deposits as they
    // were.
    guarded([this] {
        const QString deposit = numberText(chargingItemDeposit(dbhouse->adoacccon, edit2->currentText()));
        Edit3->setText(deposit);
        elsyj->setText(deposit);
    });
}

void TFormlsks::Edit6Change() {
    depositFollowsRiders(Edit6, elsyj, Edit3);
}

// Name, ID number and photo of the card on the reader; the phone is typed.
void TFormlsks::readIdCardIntoBoxes() {
    const std::optional<IdCardRead> read = readIdCard();
    // Without a card read, the boxes and the photo keep what they hold; a card read without a
    // photo keeps the earlier picture.
    if (!read)
        return;
    Edit9->setText(read->name);
    Edit10->setText(read->idNumber);
    if (!read->photo.isNull())
        Image1->showImage(read->photo);
}

// A renter of the register: name, phone and ID number; the photo stays as it is.
void TFormlsks::pickRenterIntoBoxes() {
    const std::optional<PickedRenter> renter = pickRenter(this);
    if (!renter)
        return;
    Edit9->setText(renter->xm);
    Edit11->setText(renter->lxdh);
    Edit10->setText(renter->sfzh);
}

// Takes the boxes that need no conversion, so a mistyped number cannot stop it; deposit, riders
// and start are left to readNumbers. The renter's texts are trimmed, so blanks alone count as
// empty.
VehicleStartInput TFormlsks::readTexts() const {
    VehicleStartInput in;
    in.khkh = Edit1->text();
    in.khmc = Edit8->text();
    in.klx = Edit7->text();
    in.cx = edit2->currentText();
    in.paymentMethod = ComboBox1->currentText();
    in.remark = Edit5->text();
    in.renterName = Edit9->text().trimmed();
    in.renterId = Edit10->text().trimmed();
    in.renterPhone = Edit11->text().trimmed();
    in.photo = Image1->photo();
    return in;
}

// Throws when a box does not hold a number or a date, so the callers run it inside guarded.
void TFormlsks::readNumbers(VehicleStartInput& in) const {
    in.deposit = numberFromText(Edit3->text());
    in.riders = numberFromText(Edit6->text());
    in.start = dateTimeFromText(Edit4->text());
}

void TFormlsks::startOtherCardSession() {
    if (started_)
        return;
    VehicleStartInput in = readTexts();
    // Checked on the texts first, so that what they lack is reported before a mistyped number. The
    // second check, after readNumbers, also sees deposit, riders and start.
    QString refused = vehicleStartRefusal(in);
    if (refused.isEmpty()) {
        // An empty deposit counts as 0 and empty riders as 1. Both are written into the boxes, so
        // the screen shows what is stored.
        for (auto [box, empty] : {std::pair{Edit3, "0"}, {Edit6, "1"}})
            if (box->text().isEmpty())
                box->setText(QString::fromLatin1(empty));
        if (!guarded([&] { readNumbers(in); }))
            return;
        refused = vehicleStartRefusal(in);
    }
    if (!refused.isEmpty()) {
        showMessage(refused);
        if (refusesThePhone(refused))
            Edit11->setFocus();
        return;
    }
    // Asked before `started_` is set, so declining leaves the dialog ready for another try.
    if (photoWithoutIdNumber(in) && !askYesNo(kPhotoWithoutIdQuestion, QStringLiteral("询问"))) {
        Edit10->setFocus(); // the ID number keeps the photo
        return;
    }

    // Once written, the start stands: a second click must not write again.
    started_ = true;
    BitBtn1->setEnabled(false);
    // guarded returns false when the start failed; the button then works again and the operator
    // may retry.
    if (!guarded([&] { startVehicleRide(dbhouse->adoacccon, in, shared.operatorName, appclock::now()); })) {
        started_ = false; // nothing was written
        BitBtn1->setEnabled(true);
        return;
    }
    // A failed receipt leaves the dialog open for 取消; the ride is started.
    if (guarded([&] { printRideReceipts(RideReceipt::VehicleStart, vehicleStartReceipt(in)); }))
        accept();
}

// One start receipt of what the boxes show.
void TFormlsks::printSessionReceipt() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    if (Edit3->text().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    // Neither tests nor changes `started_`, so a receipt can be printed before the start as well
    // as after a failed one.
    guarded([this] {
        VehicleStartInput in = readTexts();
        readNumbers(in);
        printRideReceipt(RideReceipt::VehicleStart, vehicleStartReceipt(in));
    });
}

void runVehicleStart(QWidget* owner, const RideStartFill& values) {
    TFormlsks dialog(owner);
    dialog.fill(values);
    dialogs().runModal(dialog);
}
