/*
 * Shows what the chip and the station's records say about a card, in a grid of boxes that can be
 * hidden. A read takes the chip first and then looks the card up in the database, whose answer
 * replaces the value shown from the chip. Captions and boxes share one list, so hiding and showing
 * treats them together, while the message label stands outside it.
 */
#include "rental/ftgl.h"

#include "cards/mifare.h"
#include "platform/text/displaytext.h"
#include "rental/stationlookup.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormftgl::TFormftgl(QWidget* parent)
    : QWidget(parent), Edit1(formparts::box("Edit1", this, true)), Edit2(formparts::box("Edit2", this, true)),
      Edit3(formparts::box("Edit3", this, true)), Edit4(formparts::box("Edit4", this, true)),
      Edit5(formparts::box("Edit5", this, true)), Edit6(formparts::box("Edit6", this, true)),
      Edit7(formparts::box("Edit7", this, true)), Edit8(formparts::box("Edit8", this, true)),
      Label9(new QLabel(this)), read(namedButton(this, "read", "读卡")),
      inifalse(namedButton(this, "inifalse", "隐藏")), initrue(namedButton(this, "initrue", "显示")) {
    setObjectName(QStringLiteral("TFormftgl"));
    setWindowTitle(QStringLiteral("开台管理"));
    setWindowState(Qt::WindowMaximized);
    Label9->setObjectName(QStringLiteral("Label9"));
    QFont big = Label9->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label9->setFont(big);
    Label9->setStyleSheet(QStringLiteral("color: red"));

    const QList<std::pair<const char*, QLineEdit*>> boxes = {
        {"卡号", Edit1},   {"姓名", Edit2},     {"车型", Edit3},     {"卡中金额", Edit4},
        {"卡类型", Edit5}, {"应收押金", Edit6}, {"消费金额", Edit7}, {"找零金额", Edit8}};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    int n = 0;
    // Two caption and box pairs go in each row. For the fourth pair n is 3, which gives row 3 / 2
    // = 1, the caption in column 2 and the box in column 3.
    for (const auto& [caption, box] : boxes) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QStringLiteral("Label%1").arg(n + 1));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(big);
        box->setFont(big);
        box->setMinimumWidth(220);
        grid->addWidget(label, n / 2, (n % 2) * 2);
        grid->addWidget(box, n / 2, (n % 2) * 2 + 1);
        // Label9 is not added, so a message stays readable while the boxes are hidden.
        boxesAndLabels_ << label << box;
        ++n;
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {read, inifalse, initrue}) {
        b->setMinimumHeight(34);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(16);
    layout->addWidget(Label9);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(read, &QPushButton::clicked, this, &TFormftgl::readCard);
    connect(inifalse, &QPushButton::clicked, this, [this] { showBoxes(false); });
    connect(initrue, &QPushButton::clicked, this, [this] { showBoxes(true); });
}

void TFormftgl::showBoxes(bool shown) {
    for (QWidget* w : boxesAndLabels_) {
        // The list also holds captions; the cast gives null for those, so they keep their text and
        // only change visibility. Boxes are emptied in both directions, so showing them again
        // never brings back an old card.
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->clear();
        w->setVisible(shown);
    }
}

// A failed read or an unknown chip empties and hides the boxes; a good read fills them and
// leaves them hidden or shown as they were.
void TFormftgl::readCard() {
    // A silent failed read sets no text of its own, so the previous card's message has to go
    // first.
    Label9->clear();
    const std::optional<MifareCard> chip = readMifareCard(MifareFailure::Silent);
    if (!chip) {
        inifalse->click();
        return;
    }
    // These two come from the chip alone and are in place before the database is asked. If the
    // lookup throws, they stay on screen.
    Edit1->setText(chip->cardNumber);
    Edit4->setText(QString::number(chip->value));
    guarded([&] {
        const std::optional<StationCard> card =
            lookUpStationCard(dbhouse->adoacccon, shared.lastCardSerial, chip->cardNumber);
        if (!card) {
            Label9->setText(kInvalidStationCardMessage);
            // This also wipes the card number and value just set from the chip. The message set
            // above survives, because Label9 is not among the boxes.
            inifalse->click();
            return;
        }
        Edit5->setText(card->klx);
        Edit3->setText(card->cx);
        Edit6->setText(numberText(card->deposit));
        // Overwrites the chip's value: a member card shows the balance of its record, any other
        // card shows 0.
        Edit4->setText(card->member ? numberText(card->ye) : QStringLiteral("0"));
        if (card->depositNotCovered())
            Label9->setText(kDepositNotCoveredMessage);
    });
}
