/*
 * Runs the settlement dialog of a station bill, from choosing the payment mode to the receipt.
 * Showing it reads the bill into bill_, and a short timer then selects cash and arranges the boxes
 * for that mode. While the cashier types, the amounts shown are previews computed from bill_ and a
 * discount rate. On confirmation buildRequest gathers the inputs, checkout::checkoutBill settles
 * the bill, and the receipt is previewed before the dialog closes. mode_ holds the mode the box
 * handlers work with, while buildRequest reads the mode box itself.
 */
#include "cashier/qrjz.h"

#include "cashier/basedata.h"
#include "cashier/inputbox.h"
#include "cashier/paymentboxes.h"
#include "cashier/paymentmodes.h"
#include "cashier/stationreceipt.h"
#include "platform/amounts.h"
#include "platform/clock.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/readonlybox.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"
#include "shell/readerkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using paymentboxes::amountOf;

// Boxes created with pqd or fy as parent disappear with their group, so a mode only has to show or
// hide the group. Members are initialised in the order of their declaration, so both groups must
// be declared before the boxes that take them as parent.
TFormqrjz::TFormqrjz(QWidget* parent)
    : QDialog(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      Edit5(formparts::box("Edit5", this, true)), Label6(formparts::namedLabel("Label6", "优惠金额", this)),
      Edit7(formparts::box("Edit7", this)), Edit1(formparts::box("Edit1", this)),
      Edit2(formparts::box("Edit2", this, true)), cb1(new QCheckBox(QStringLiteral("客户要发票开"), this)),
      Edit3(formparts::box("Edit3", this)), Label4(formparts::namedLabel("Label4", "元", this)),
      cb2(new QCheckBox(QStringLiteral("手动折扣"), this)), Edit15(formparts::box("Edit15", this)),
      Label13(formparts::namedLabel("Label13", "(折扣如7.5等，10为不打折)", this)),
      LTS(formparts::namedLabel("LTS", "", this)), pqd(new QGroupBox(QStringLiteral("签单"), this)),
      ComboBox2(formparts::choiceBox("ComboBox2", pqd)), Edit13(formparts::box("Edit13", pqd, true)),
      fy(new QGroupBox(QStringLiteral("会员卡"), this)), Edit8(formparts::box("Edit8", fy)),
      Edit9(formparts::box("Edit9", fy)), Edit10(formparts::box("Edit10", fy, true)),
      Label10(formparts::namedLabel("Label10", "余额", fy)), Edit11(formparts::box("Edit11", fy)),
      Edit12(formparts::box("Edit12", fy, true)), Label5(formparts::namedLabel("Label5", "应找", fy)),
      edit14(formparts::box("edit14", fy, true)), Edit4(formparts::box("Edit4", this)),
      Edit6(formparts::box("Edit6", this)), spSkinButton5(namedButton(this, "spSkinButton5", "确定")),
      spSkinButton1(namedButton(this, "spSkinButton1", "返回")), Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("TFormqrjz"));
    setWindowTitle(QStringLiteral("消费结帐"));
    ComboBox1->addItems(paymentmodes::texts());
    cb1->setObjectName(QStringLiteral("cb1"));
    cb2->setObjectName(QStringLiteral("cb2"));
    pqd->setObjectName(QStringLiteral("pqd"));
    fy->setObjectName(QStringLiteral("fy"));
    Edit9->setEchoMode(QLineEdit::Password);
    markCardNumberBox(Edit8);
    for (QLineEdit* amount : {Edit7, Edit1, Edit3, Edit11})
        installNumericKeyFilter(amount);
    installNumericKeyFilter(Edit15, NumericKeys::WithoutMinus);
    Edit4->setVisible(false);
    Edit6->setVisible(false);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    buildLayout();

    connect(Timer1, &QTimer::timeout, this, &TFormqrjz::Timer1Timer);
    connect(ComboBox1, &QComboBox::activated, this, &TFormqrjz::ComboBox1Change);
    // Bound to toggled, which setChecked also raises, unlike cb2 below.
    connect(cb1, &QCheckBox::toggled, this, [this](bool on) {
        Edit3->setVisible(on);
        Label4->setVisible(on);
    });
    connect(Edit1, &QLineEdit::textChanged, this, &TFormqrjz::Edit1Change);
    // Enter raises editingFinished too, so it looks up the card as leaving the box does, and the
    // next handler moves on to the password. In an empty box Enter keeps the focus.
    connect(Edit8, &QLineEdit::editingFinished, this, &TFormqrjz::Edit8Exit);
    connect(Edit8, &QLineEdit::returnPressed, this, [this] {
        if (!Edit8->text().isEmpty())
            Edit9->setFocus();
    });
    // The change depends on the amount received and on the discounted total, so either box
    // recomputes it; a card lookup that fills Edit12 refreshes it as well.
    connect(Edit11, &QLineEdit::textChanged, this, &TFormqrjz::Edit11Change);
    connect(Edit12, &QLineEdit::textChanged, this, &TFormqrjz::Edit11Change);
    connect(ComboBox2, &QComboBox::activated, this, &TFormqrjz::ComboBox2Change);
    // The signal clicked comes only from the user, so the setChecked(false) in manualOff does not
    // call cb2Click again.
    connect(cb2, &QCheckBox::clicked, this, &TFormqrjz::cb2Click);
    connect(Edit15, &QLineEdit::textChanged, this, &TFormqrjz::Edit15Change);
    connect(spSkinButton5, &QPushButton::clicked, this, &TFormqrjz::checkoutBill);
    connect(spSkinButton1, &QPushButton::clicked, this, &QDialog::reject);
    // A dialog closed within the half second must not have its mode selected afterwards by a timer
    // still running.
    connect(this, &QDialog::finished, Timer1, &QTimer::stop);
}

// Label2 and Label3 are given object names here because showReceivedAndChange finds them by name;
// other captions are plain labels.
void TFormqrjz::buildLayout() {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("结帐方式"), this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("消费金额合计"), this), 1, 0);
    grid->addWidget(Edit5, 1, 1);
    grid->addWidget(Label6, 1, 2);
    grid->addWidget(Edit7, 1, 3);
    grid->addWidget(formparts::namedLabel("Label2", "收到", this), 2, 0);
    grid->addWidget(Edit1, 2, 1);
    grid->addWidget(formparts::namedLabel("Label3", "应找", this), 2, 2);
    grid->addWidget(Edit2, 2, 3);
    grid->addWidget(cb1, 3, 0);
    grid->addWidget(Edit3, 3, 1);
    grid->addWidget(Label4, 3, 2);
    grid->addWidget(cb2, 4, 0);
    grid->addWidget(Edit15, 4, 1);
    grid->addWidget(Label13, 4, 2, 1, 2);
    grid->addWidget(LTS, 5, 1, 1, 3);

    auto* unit = new QGridLayout(pqd);
    unit->addWidget(new QLabel(QStringLiteral("签单单位"), pqd), 0, 0);
    unit->addWidget(ComboBox2, 0, 1);
    unit->addWidget(new QLabel(QStringLiteral("折扣后总金额"), pqd), 1, 0);
    unit->addWidget(Edit13, 1, 1);

    auto* card = new QGridLayout(fy);
    card->addWidget(new QLabel(QStringLiteral("会员卡号"), fy), 0, 0);
    card->addWidget(Edit8, 0, 1);
    card->addWidget(new QLabel(QStringLiteral("会员密码"), fy), 0, 2);
    card->addWidget(Edit9, 0, 3);
    card->addWidget(new QLabel(QStringLiteral("会员姓名"), fy), 1, 0);
    card->addWidget(Edit10, 1, 1);
    card->addWidget(Label10, 1, 2);
    card->addWidget(Edit11, 1, 3);
    card->addWidget(new QLabel(QStringLiteral("折扣后总金额"), fy), 2, 0);
    card->addWidget(Edit12, 2, 1);
    card->addWidget(Label5, 2, 2);
    card->addWidget(edit14, 2, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton5);
    buttons->addWidget(spSkinButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(pqd);
    layout->addWidget(fy);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(520, 440);
}

// The bill is read and the amount boxes are reset at each showing, not in the constructor, so a
// dialog shown again starts from the bill's current state. The payment mode follows only when the
// timer fires.
void TFormqrjz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    guarded([this] { bill_ = checkout::readShownBill(dbhouse->adoacccon); });
    Edit5->setText(numberText(bill_.total));
    Edit7->setText(QStringLiteral("0"));
    Edit7->setVisible(true);
    Label6->setVisible(true);
    cb1->setChecked(false);
    Edit3->setVisible(false);
    Label4->setVisible(false);
    Edit15->setVisible(false);
    Label13->setVisible(false);
    Timer1->start();
}

// Selecting an index from code does not raise activated, so ComboBox1Change has to be called by
// hand to arrange the boxes for cash.
void TFormqrjz::Timer1Timer() {
    Timer1->stop();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setCurrentIndex(paymentmodes::Cash);
    ComboBox1Change();
}

void TFormqrjz::showReceivedAndChange(bool shown) {
    // The result of findChild is used directly, so all four object names must exist; whoever
    // renames one of these widgets must change the list too.
    for (const char* name : {"Label2", "Edit1", "Label3", "Edit2"})
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(shown);
}

// Arranges the boxes for the mode chosen and resets the discount amount. Some modes leave a part
// as the mode before left it, so the outcome can depend on the order of choices.
void TFormqrjz::ComboBox1Change() {
    using namespace paymentmodes;
    const int mode = ComboBox1->currentIndex();
    // This placeholder is ignored altogether: mode_ and the boxes stay with the mode chosen
    // before.
    if (mode == 8)
        return;
    mode_ = mode;
    Edit7->setText(QStringLiteral("0"));
    const Group group = groupOf(mode);
    const bool discountBox = mode != 1 && mode != Signed;
    Edit7->setVisible(discountBox);
    Label6->setVisible(discountBox);
    Label6->setText(mode == CashAndVoucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额"));
    // Signed and NonStoredValue fall through both branches and keep the boxes as they were: after
    // cash they stay visible, after a credit card they stay hidden.
    if (mode == Cash || mode == CashAndVoucher)
        showReceivedAndChange(true);
    else if (mode != Signed && mode != NonStoredValue)
        showReceivedAndChange(false);
    if (mode != NonStoredValue)
        pqd->setVisible(mode == Signed);
    fy->setVisible(group == Group::Card);
    if (mode == Signed)
        guarded([this] {
            // Loaded anew each time the mode is chosen, so the old entries go first or they would
            // double. The cleared selection makes the cashier pick a unit.
            ComboBox2->clear();
            ComboBox2->addItems(checkout::unitEntries(dbhouse->adoacccon));
            ComboBox2->setCurrentIndex(-1);
        });
    if (group == Group::Card) {
        const bool stored = mode == StoredValue;
        // Edit11 has two roles: for a stored-value card it shows the balance and is locked, for
        // the other card mode it takes the amount received. Caption and change boxes follow the
        // role.
        setBoxReadOnly(Edit11, stored);
        Label10->setText(stored ? QStringLiteral("余额") : QStringLiteral("收到"));
        Label5->setVisible(!stored);
        edit14->setVisible(!stored);
        edit14->setText(QStringLiteral("0"));
    }
}

// The amount the cashier collects before the discount amount: the lines after the manual
// discount while one is given, else the lines at their price (a free line is not charged).
double TFormqrjz::payable() const {
    // A rate that cannot be used, such as an empty box or "12", falls back to 10, which means no
    // discount.
    const std::optional<double> rate = cb2->isChecked() ? typedManualRate() : std::nullopt;
    return checkout::previewTotal(bill_, rate.value_or(10));
}

// Change is what was received less what is due after the discount amount: with 88 payable, 8 off
// and 100 received it is 100 - (88 - 8) = 20. With 50 received it is -30, so a negative figure
// shows what is still owed.
void TFormqrjz::Edit1Change() {
    if (Edit1->text().isEmpty()) {
        Edit2->clear();
        return;
    }
    // An emptied discount box counts as no discount, and the 0 is written into it so that the
    // cashier sees what was reckoned with.
    if (Edit7->text().isEmpty())
        Edit7->setText(QStringLiteral("0"));
    try {
        Edit2->setText(moneyText(amountOf(Edit1) - (payable() - amountOf(Edit7))));
    } catch (const UserError&) {
        Edit2->clear(); // still being typed
    }
}

// When no card comes back Edit12 keeps its text. Otherwise the total at the card's rate goes
// there, and its textChanged in turn updates the change.
void TFormqrjz::Edit8Exit() {
    if (const auto card = paymentboxes::typedCard(mode_, Edit8, Edit10, Edit11))
        Edit12->setText(numberText(checkout::previewTotal(bill_, card->zk)));
}

void TFormqrjz::Edit11Change() {
    paymentboxes::showChange(mode_, Edit11, Edit12, edit14);
}

void TFormqrjz::ComboBox2Change() {
    if (ComboBox2->currentIndex() < 0) {
        showMessage(QStringLiteral("请先选择签单单位"));
        Edit13->clear();
        return;
    }
    std::optional<double> rate;
    // A failed lookup leaves Edit13 as it was, whereas a lookup that finds no rate clears it, so
    // no total of another unit remains.
    if (!guarded([&] {
            rate = checkout::unitRate(dbhouse->adoacccon, checkout::unitNumberOf(ComboBox2->currentText()));
        }))
        return;
    Edit13->setText(rate ? numberText(checkout::previewTotal(bill_, *rate)) : QString());
}

// Each way out of the manual discount ends here. Edit15 keeps its text, which has no effect while
// cb2 is unchecked, since payable, Edit15Change and buildRequest look at cb2 first.
void TFormqrjz::manualOff() {
    cb2->setChecked(false);
    LTS->clear();
    Edit15->setVisible(false);
    Label13->setVisible(false);
}

// Ticking the box opens the rate only after two hurdles: the discount password and a mode that
// allows the discount. The box is already ticked while they are checked, so each refusal must go
// through manualOff to untick it.
void TFormqrjz::cb2Click() {
    if (!cb2->isChecked()) {
        manualOff();
        return;
    }
    TForminputbox prompt(this);
    dialogs().runModal(prompt);
    // What counts is the text, not how the prompt was closed: an empty one gives up the discount
    // without a message.
    const QString typed = prompt.inputBoxPassword();
    if (typed.isEmpty()) {
        manualOff();
        return;
    }
    bool matches = false;
    if (!guarded([&] { matches = basedata::manualDiscountPasswordMatches(dbhouse->adoacccon, typed); }) ||
        !matches) {
        if (!matches)
            showMessage(QStringLiteral("密码不对！"));
        manualOff();
        return;
    }
    Edit15->setVisible(true);
    Label13->setVisible(true);
    // Tests the mode in force at this moment. The cashier can still change it afterwards, so
    // buildRequest tests the mode again.
    if (!paymentmodes::allowsManualDiscount(mode_)) {
        showMessage(QStringLiteral("此种结算方式不支持手动折扣"));
        manualOff();
        return;
    }
    Edit15->setText(QStringLiteral("10"));
    // If Edit15 still holds "10" from an earlier use, setText changes nothing and raises no
    // signal, so the preview line is refreshed explicitly.
    Edit15Change();
}

// Accepts rates above 0 up to and including 10: "7.5" gives 7.5, while "0", "11" and an empty text
// give none. The conversion expects a decimal point whatever the system's locale.
std::optional<double> TFormqrjz::typedManualRate() const {
    bool ok = false;
    const double rate = Edit15->text().trimmed().toDouble(&ok);
    return ok && rate > 0 && rate <= 10 ? std::optional<double>(rate) : std::nullopt;
}

// Runs at each keystroke, so an unusable rate just empties the preview line instead of raising a
// message.
void TFormqrjz::Edit15Change() {
    const std::optional<double> rate = cb2->isChecked() ? typedManualRate() : std::nullopt;
    LTS->setText(rate ? QStringLiteral("打折后金额:") + numberText(checkout::previewTotal(bill_, *rate))
                      : QString());
}

// Collects the dialog's inputs into the request and returns false once something is refused. The
// request may be partly filled by then, so the caller must use it only after true.
bool TFormqrjz::buildRequest(checkout::Request& r) {
    using namespace paymentmodes;
    const int mode = ComboBox1->currentIndex();
    if (mode == 1) {
        showMessage(QStringLiteral("请先选择结帐方式！"));
        return false;
    }
    if (cb2->isChecked()) {
        bool number = false;
        const double rate = Edit15->text().trimmed().toDouble(&number);
        if (!number) {
            showMessage(QStringLiteral("打折数据格式不对！"));
            Edit15->setFocus();
            return false;
        }
        // Covers modes 7 to 12; 0 to 6 may carry the rate. Only for the stored-value card is the
        // discount switched off at once; in the other modes it stays ticked, so the cashier can
        // change the mode and keep the rate.
        if (mode >= StoredValue) {
            showMessage(QStringLiteral("此种结算方式不支持手动折扣"));
            if (mode == StoredValue)
                manualOff();
            return false;
        }
        r.manualRate = rate;
    }
    // An index of -1 means that nothing is selected, as before the timer has set cash.
    if (mode < 0 || mode == 8) {
        showMessage(QStringLiteral("请先选择结帐方式！"));
        return false;
    }
    r.mode = mode;
    // The bill goes along as it was read when the dialog was shown; it is not read again here.
    r.shown = bill_;
    r.unitNumber = checkout::unitNumberOf(ComboBox2->currentText());
    r.cardNumber = Edit8->text();
    r.cardPassword = Edit9->text();
    r.operatorName = shared.operatorName;
    r.businessDate = shared.businessDate;
    r.branch = globalSettings->strfd;
    r.stockDecrement = shared.stockDecrementAtCheckout == QStringLiteral("是");
    r.now = appclock::now();
    // These amounts are parsed last, since amountOf throws on text it cannot read; guarded turns
    // that into false and the dialog stays open.
    return guarded([&] {
        // isVisibleTo asks whether the box would show within the dialog. A discount amount hidden
        // by the mode, as when signing, counts as 0 whatever its text says.
        r.discountAmount = Edit7->isVisibleTo(this) ? amountOf(Edit7) : 0;
        r.invoiceAmount = cb1->isChecked() ? amountOf(Edit3) : 0;
        r.received = paymentboxes::receivedIn(mode, Edit1, Edit11);
    });
}

void TFormqrjz::checkoutBill() {
    checkout::Request request;
    if (!buildRequest(request))
        return;
    // The boxes of other modes keep their contents: a unit picked for signing is still selected
    // after a switch to cash. Unit and card number are therefore cleared unless the mode being
    // settled uses them.
    if (paymentmodes::groupOf(request.mode) != paymentmodes::Group::Signed)
        request.unitNumber.clear();
    if (!paymentmodes::isCardMode(request.mode))
        request.cardNumber.clear();
    checkout::Result result;
    // A refusal brings its own text, a database failure gets the message for the mode. Both return
    // without closing, so the inputs stay for another attempt.
    try {
        result = checkout::checkoutBill(dbhouse->adoacccon, request);
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, paymentmodes::failureMessage(request.mode));
        return;
    }
    basedata::ReceiptHeader header;
    // The bill is already settled here, so a failed header read does not stop the receipt: it is
    // previewed with the header left at its defaults.
    guarded([&] { header = basedata::receiptHeader(dbhouse->adoacccon); });
    stationreceipt::preview(
        stationreceipt::ofCheckout(request, result, header.companyName, header.secondLine,
                                   stationreceipt::leftMarginFromSetting(globalSettings->strleft)));
    Edit7->setText(QStringLiteral("0"));
    Edit13->clear();
    // Comes last, so the receipt is previewed while the dialog is still open; accepting also
    // raises finished, which stops the timer.
    accept();
}
