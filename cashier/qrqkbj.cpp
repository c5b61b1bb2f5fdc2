/*
 * Adds two panels to LaterPaymentDialog, one for a signing unit and one for a member card, both
 * hidden until the payment mode calls for them. ComboBox1Change picks the panel and sets its
 * captions and boxes. Finishing the card number looks the card up and puts the bill at its rate in
 * Edit12, from which the change is then worked out; choosing a unit fills Edit13 in the same way.
 * Nothing here settles the bill: addCard only copies the card into the request.
 */
#include "cashier/qrqkbj.h"

#include "cashier/paymentboxes.h"
#include "cashier/paymentmodes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/readonlybox.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/readerkeys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Members are initialised in the order the header declares them, so pqd and fy must stay declared
// ahead of the boxes that take them as parent.
TFormqrqkbj::TFormqrqkbj(const resettle::ShownBill& bill, QWidget* parent)
    : LaterPaymentDialog(resettle::Kind::Arrears, bill, parent), pqd(new QGroupBox(this)),
      ComboBox2(formparts::choiceBox("ComboBox2", pqd)), Edit13(formparts::box("Edit13", pqd)),
      fy(new QGroupBox(this)), Edit8(formparts::box("Edit8", fy)), Edit9(formparts::box("Edit9", fy)),
      Edit10(formparts::box("Edit10", fy)), Label10(formparts::namedLabel("Label10", "收到", fy)),
      Edit11(formparts::box("Edit11", fy)), Edit12(formparts::box("Edit12", fy)),
      Label14(formparts::namedLabel("Label14", "应找", fy)), edit14(formparts::box("edit14", fy)) {
    setObjectName(QStringLiteral("TFormqrqkbj"));
    pqd->setObjectName(QStringLiteral("pqd"));
    fy->setObjectName(QStringLiteral("fy"));
    for (QLineEdit* shown : {Edit13, Edit10, Edit12, edit14})
        setBoxReadOnly(shown);
    Edit9->setEchoMode(QLineEdit::Password);
    markCardNumberBox(Edit8);
    installNumericKeyFilter(Edit11);

    auto* unit = new QGridLayout(pqd);
    unit->addWidget(formparts::namedLabel("Label7", "签单单位", pqd), 0, 0);
    unit->addWidget(ComboBox2, 0, 1);
    unit->addWidget(formparts::namedLabel("Label12", "折扣后总金额", pqd), 1, 0);
    unit->addWidget(Edit13, 1, 1);
    auto* card = new QGridLayout(fy);
    card->addWidget(formparts::namedLabel("Label8", "会员卡号", fy), 0, 0);
    card->addWidget(Edit8, 0, 1);
    card->addWidget(formparts::namedLabel("Label9", "会员密码", fy), 0, 2);
    card->addWidget(Edit9, 0, 3);
    card->addWidget(Edit10, 1, 1);
    card->addWidget(Label10, 1, 2);
    card->addWidget(Edit11, 1, 3);
    card->addWidget(formparts::namedLabel("Label11", "折扣后总金额", fy), 2, 0);
    card->addWidget(Edit12, 2, 1);
    card->addWidget(Label14, 2, 2);
    card->addWidget(edit14, 2, 3);
    panels()->addWidget(pqd);
    panels()->addWidget(fy);
    pqd->setVisible(false);
    fy->setVisible(false);
    resize(520, 380);

    // Return raises editingFinished as well, so the card is looked up both on Return and when the
    // focus leaves the box.
    connect(Edit8, &QLineEdit::editingFinished, this, &TFormqrqkbj::Edit8Exit);
    connect(Edit8, &QLineEdit::returnPressed, this, [this] {
        if (!Edit8->text().isEmpty())
            Edit9->setFocus();
    });
    connect(Edit11, &QLineEdit::textChanged, this, &TFormqrqkbj::Edit11Change);
    connect(ComboBox2, &QComboBox::activated, this, &TFormqrqkbj::ComboBox2Change);
}

void TFormqrqkbj::ComboBox1Change() {
    using namespace paymentmodes;
    const int mode = ComboBox1->currentIndex();
    // Index 8 leaves the panels, captions and amounts as the previous mode set them.
    if (mode == 8)
        return;
    Edit7->setText(QStringLiteral("0"));
    showAmount(mode != 1 && mode != Signed);
    if (mode != NonStoredValue)
        Label6->setText(mode == CashAndVoucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额"));
    // Here Edit11 takes the money received, so it is opened for typing and the change box appears,
    // starting from 0.
    if (mode == NonStoredValue) {
        fy->setVisible(true);
        setBoxReadOnly(Edit11, false);
        Label10->setText(QStringLiteral("收到"));
        Label14->setVisible(true);
        edit14->setVisible(true);
        edit14->setText(QStringLiteral("0"));
        return;
    }
    pqd->setVisible(mode == Signed);
    fy->setVisible(mode == StoredValue);
    // Here the same Edit11 shows the card's balance instead, so it is locked and the change boxes
    // are hidden.
    if (mode == StoredValue) {
        setBoxReadOnly(Edit11);
        Label10->setText(QStringLiteral("余额"));
        Label14->setVisible(false);
        edit14->setVisible(false);
        edit14->setText(QStringLiteral("0"));
        return;
    }
    if (mode == Signed) {
        // The units are read again each time this mode is chosen. Filling an empty combo box
        // selects its first entry, so the index goes back to -1 and no unit counts as chosen until
        // the cashier picks one.
        guarded([this] {
            ComboBox2->clear();
            ComboBox2->addItems(checkout::unitEntries(dbhouse->adoacccon));
            ComboBox2->setCurrentIndex(-1);
        });
        return;
    }
    showReceivedAndChange(mode == Cash || mode == CashAndVoucher);
}

// Without a card from typedCard the total in Edit12 stays as it was. Otherwise the card's zk is
// the rate for the preview.
void TFormqrqkbj::Edit8Exit() {
    const auto card = paymentboxes::typedCard(ComboBox1->currentIndex(), Edit8, Edit10, Edit11);
    if (!card)
        return;
    guarded([&] {
        Edit12->setText(numberText(resettle::previewTotal(dbhouse->adoacccon, bill().reallsh, card->zk)));
    });
    // The new total alters the change even when the text of Edit11 stays the same, so the change
    // is worked out here explicitly.
    Edit11Change();
}

void TFormqrqkbj::Edit11Change() {
    paymentboxes::showChange(ComboBox1->currentIndex(), Edit11, Edit12, edit14);
}

void TFormqrqkbj::ComboBox2Change() {
    if (ComboBox2->currentIndex() < 0) {
        showMessage(QStringLiteral("请先选择签单单位"));
        Edit13->clear();
        return;
    }
    guarded([this] {
        // The unit's number is taken back out of the entry's text. A unit without a rate empties
        // Edit13, so the total of a unit chosen before does not linger.
        const std::optional<double> rate =
            checkout::unitRate(dbhouse->adoacccon, checkout::unitNumberOf(ComboBox2->currentText()));
        Edit13->setText(rate ? numberText(resettle::previewTotal(dbhouse->adoacccon, bill().reallsh, *rate))
                             : QString());
    });
}

// In other modes the request keeps its card fields untouched, so a number left in the hidden panel
// does not travel with, say, a cash payment.
void TFormqrqkbj::addCard(resettle::Request& r) {
    if (!paymentmodes::isCardMode(r.mode))
        return;
    r.cardNumber = Edit8->text();
    r.cardPassword = Edit9->text();
}

void TFormqrqkbj::finished() {
    Edit13->clear();
}
