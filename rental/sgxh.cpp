/*
 * Lets an operator book a consumption on a card by hand. A lookup fills the boxes and sets who
 * pays, and typing an amount works out the discounted one. Saving checks the boxes, reads the card
 * again from the database, asks for its password where needed, stores the consumption and then may
 * show the receipt. The boxes carry the state between these steps, and readBoxes turns them into
 * one input value for both saving and printing. Database work runs inside guarded; when the lookup
 * or the save fails there, the action ends.
 */
#include "rental/sgxh.h"

#include "cards/czkhcx.h"
#include "cards/mmsr.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "rental/receipts.h"
#include "rental/ridedialog.h"
#include "rental/ridestart.h"
#include "rental/swipe.h"
#include "rental/vehiclestart.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The amount boxes take the keys of a number and drop every other one without a sound.
class AmountKeys : public QObject {
public:
    // The box is the parent, so Qt deletes the filter with it. Input methods are switched off
    // because text they compose reaches a box without ordinary key presses and would bypass this
    // filter.
    explicit AmountKeys(QLineEdit* box) : QObject(box) {
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const QString text = typedText(*static_cast<QKeyEvent*>(event));
        // Keys that give no text, Tab and Enter pass, or the box could not be left or confirmed
        // from the keyboard.
        if (text.isEmpty() || text == QLatin1StringView("\t") || text == QLatin1StringView("\r"))
            return false;
        for (QChar c : text)
            if (!numericKeyFilter(c))
                return true;
        return false;
    }
};

} // namespace

TFormsgxh::TFormsgxh(QWidget* parent)
    : QWidget(parent), rb1(new QRadioButton(QStringLiteral("储值卡(会员卡)"), this)),
      rb2(new QRadioButton(QStringLiteral("临时卡"), this)), Edit1(formparts::wideBox("Edit1", this)),
      BitBtn5(namedButton(this, "BitBtn5", ">>>")), Edit2(formparts::wideBox("Edit2", this, 0, true)),
      Edit3(formparts::wideBox("Edit3", this, 0, true)), Edit4(formparts::wideBox("Edit4", this, 0, true)),
      Edit5(formparts::wideBox("Edit5", this, 0, true)), Edit6(formparts::wideBox("Edit6", this)),
      Edit7(formparts::wideBox("Edit7", this)), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      Edit8(formparts::wideBox("Edit8", this)), BitBtn1(namedButton(this, "BitBtn1", "保存")),
      BitBtn2(namedButton(this, "BitBtn2", "返回")), BitBtn3(namedButton(this, "BitBtn3", "报表设计")),
      prt(namedButton(this, "prt", "prt")) {
    setObjectName(QStringLiteral("TFormsgxh"));
    setWindowTitle(QStringLiteral("手工消费"));
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2->setObjectName(QStringLiteral("rb2"));
    rb1->setChecked(true);
    // 10 means no discount, as the note beside the box says; Edit6Change divides by 10.
    Edit3->setText(QStringLiteral("10"));
    ComboBox1->addItems(paymentMethods());
    // Starts with no payment method, so cardAndMethodGiven stops a save until a lookup or the
    // operator has set one.
    ComboBox1->setCurrentIndex(-1);
    formparts::holdToColumn(Edit8, "js_jsmxb", "bzsm");
    BitBtn5->setFixedWidth(40);
    prt->hide();
    new AmountKeys(Edit6);
    new AmountKeys(Edit7);

    auto* kind = new QHBoxLayout;
    kind->addWidget(rb1);
    kind->addWidget(rb2);
    kind->addStretch();
    auto* card = new QHBoxLayout;
    card->setSpacing(2);
    card->addWidget(Edit1);
    card->addWidget(BitBtn5);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    int row = 0;
    // Adds one captioned line and moves row on. A caller gives either a single field or a layout,
    // as for the card number with its button; field is then null and is not used.
    const auto add = [&](const char* caption, QWidget* field, QLayout* fields, const char* note) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0, Qt::AlignRight);
        if (fields)
            grid->addLayout(fields, row, 1);
        else
            grid->addWidget(field, row, 1);
        if (note) {
            auto* hint = new QLabel(QString::fromUtf8(note), this);
            hint->setStyleSheet(QStringLiteral("color: blue"));
            grid->addWidget(hint, row, 2);
        }
        ++row;
    };
    grid->addLayout(kind, row++, 1, 1, 2);
    add("卡号", nullptr, card, "(可输入卡号或电话直接回车)");
    add("姓名", Edit2, nullptr, nullptr);
    add("卡折扣", Edit3, nullptr, "(不打折是10)");
    add("卡类型", Edit4, nullptr, nullptr);
    add("卡中余额", Edit5, nullptr, nullptr);
    add("消费金额", Edit6, nullptr, nullptr);
    add("优惠后金额", Edit7, nullptr, nullptr);
    add("收款方式", ComboBox1, nullptr, nullptr);
    add("备注说明", Edit8, nullptr, nullptr);
    enlarge(Edit7, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(20);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(prt);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit1, &QLineEdit::returnPressed, this, &TFormsgxh::lookUpManualCard);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormsgxh::lookUpManualCard);
    // textChanged also fires when code sets the text, so readBoxes filling an empty Edit6 with 0
    // runs Edit6Change too.
    connect(Edit6, &QLineEdit::textChanged, this, &TFormsgxh::Edit6Change);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormsgxh::saveManualConsumption);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn3, &QPushButton::clicked, this,
            [] { openReceiptDesigner(RideReceipt::ManualConsumption); });
    connect(prt, &QPushButton::clicked, this, &TFormsgxh::printManualReceipt);
}

void TFormsgxh::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit1->setFocus();
}

void TFormsgxh::lookUpManualCard() {
    std::optional<RowValues> row;
    if (!guarded([&] {
            row = pickCard(this, mainDb(), kManualCardLookup,
                           [typed = Edit1->text()](Query& q) { bindManualCardLookup(q, typed); });
        }))
        return;
    if (!row) {
        showMessage(kNoManualCardMessage);
        Edit1->setFocus();
        return;
    }
    ManualCard card;
    if (!guarded([&] { card = manualCardOf(*row, mainDb()); }))
        return;
    // The operator may have typed a phone number; from here the box holds the card's own number,
    // by which saving reads the card again.
    Edit1->setText(card.khkh);
    Edit5->setText(numberText(card.ye));
    Edit4->setText(card.klx);
    Edit3->setText(numberText(card.kzk));
    Edit2->setText(card.khmc);
    // A card without stored value (a count card's balance counts uses) pays at the desk.
    if (!card.storedValue()) {
        // readBoxes reads this choice back as storedValueShown. Cash is a preset the operator may
        // change, while the other branch fixes the method to 会员卡.
        rb2->setChecked(true);
        Edit5->setText(QStringLiteral("0"));
        ComboBox1->setCurrentText(QStringLiteral("现金"));
        ComboBox1->setEnabled(true);
    } else {
        rb1->setChecked(true);
        ComboBox1->setCurrentText(QStringLiteral("会员卡"));
        ComboBox1->setEnabled(false);
    }
    Edit6->setFocus();
}

// The amount after discount follows the amount, unrounded; it may be typed over.
void TFormsgxh::Edit6Change() {
    if (Edit6->text().isEmpty())
        return;
    if (Edit3->text().isEmpty())
        Edit3->setText(QStringLiteral("10"));
    bool amountOk = false, discountOk = false;
    const double amount = Edit6->text().trimmed().toDouble(&amountOk);
    const double discount = Edit3->text().trimmed().toDouble(&discountOk);
    // A discount of 8 and an amount of 50 give 8 / 10 * 50 = 40; a discount of 10 leaves the
    // amount unchanged.
    if (amountOk && discountOk)
        Edit7->setText(numberText(discount / 10 * amount));
}

bool TFormsgxh::cardAndMethodGiven() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return false;
    }
    if (ComboBox1->currentText().isEmpty()) {
        showMessage(kNoPaymentMethodMessage);
        return false;
    }
    return true;
}

ManualConsumptionInput TFormsgxh::readBoxes() {
    // The defaults go into the boxes themselves, so the operator sees the values that are used.
    for (QLineEdit* b : {Edit5, Edit6, Edit7})
        if (b->text().isEmpty())
            b->setText(QStringLiteral("0"));
    if (Edit3->text().isEmpty())
        Edit3->setText(QStringLiteral("10"));
    ManualConsumptionInput in;
    in.khkh = Edit1->text();
    in.paymentMethod = ComboBox1->currentText();
    in.remark = Edit8->text();
    in.kzk = numberFromText(Edit3->text());
    in.balanceShown = numberFromText(Edit5->text());
    in.amount = numberFromText(Edit6->text());
    in.discounted = numberFromText(Edit7->text());
    in.storedValueShown = rb1->isChecked();
    return in;
}

void TFormsgxh::saveManualConsumption() {
    if (!cardAndMethodGiven())
        return;
    ManualConsumptionInput in;
    if (!guarded([&] { in = readBoxes(); }))
        return;
    if (const QString refused = manualConsumptionRefusal(in); !refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    // The card as it is now decides: its type asks the password, its kind says who pays.
    std::optional<ManualCard> card;
    if (!guarded([&] { card = readManualCard(mainDb(), in.khkh); }))
        return;
    // Possible when a number was typed and saved without a lookup, or when the card is gone since.
    if (!card) {
        showMessage(kManualCardUnknownMessage.arg(in.khkh));
        return;
    }
    if (const QString refused = manualCardRefusal(*card); !refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    if (card->sfymm) {
        const std::optional<QString> entered = promptCardPassword();
        // Cancelling the prompt ends the save without a message and with nothing stored.
        if (!entered)
            return;
        if (!cardPasswordMatches(*entered, card->mm)) {
            showMessage(kWrongCardPasswordMessage);
            return;
        }
    }
    ManualConsumptionResult saved;
    if (!guarded([&] {
            // The leading :: picks the free function; without it the name would find this member,
            // which takes no arguments.
            saved = ::saveManualConsumption(mainDb(), in, *card, shared.operatorName, appclock::now());
        }))
        return;
    // The receipt shows what the record keeps. A receipt that failed has been told; the
    // consumption stands.
    if (globalSettings->strdyr == QStringLiteral("是"))
        guarded([&] {
            previewReceipt(RideReceipt::ManualConsumption,
                           manualReceipt(in, saved.card.khmc, saved.card.klx, saved.before,
                                         saved.card.storedValue(), saved.paymentMethod));
        });
    showMessage(kManualSuccessMessage);
    // Clearing Edit6 runs Edit6Change, which returns at once on an empty text. Edit3 is left out
    // because it goes back to 10, not to empty.
    for (QLineEdit* b : {Edit1, Edit2, Edit4, Edit5, Edit6, Edit7, Edit8})
        b->clear();
    Edit3->setText(QStringLiteral("10"));
    Edit1->setFocus();
}

// Works from the boxes alone, without reading the card again or storing anything, so name, type
// and balance are those on the screen; saving builds its receipt from the stored result instead.
void TFormsgxh::printManualReceipt() {
    if (!cardAndMethodGiven())
        return;
    guarded([this] {
        const ManualConsumptionInput in = readBoxes();
        previewReceipt(RideReceipt::ManualConsumption,
                       manualReceipt(in, Edit2->text(), Edit4->text(), in.balanceShown, rb1->isChecked(),
                                     in.paymentMethod));
    });
}
