/*
 * Exchanges points of one member card in two stages. The lookup fills the read-only boxes and
 * keeps the found number in khkh_; the exchange then works with khkh_ and not with the text of the
 * card box, which may hold a chip serial. Editing the card box drops the found card, so points
 * cannot be taken from a card other than the one shown. After a successful exchange the card and
 * points boxes are emptied, and the next one starts with a new lookup.
 */
#include "cards/jfdh.h"

#include "cards/cardlookup.h"
#include "cards/pointsexchange.h"
#include "cards/queryparts.h"
#include "platform/amounts.h"
#include "platform/clock.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/readonlybox.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormjfdh::TFormjfdh(QWidget* parent)
    : QWidget(parent), Edit1(formparts::fixedBox("Edit1", this, 220)),
      Edit3(formparts::fixedBox("Edit3", this, 220)), Edit4(formparts::fixedBox("Edit4", this, 220)),
      Edit5(formparts::fixedBox("Edit5", this, 220)), Edit6(formparts::fixedBox("Edit6", this, 220)),
      Edit7(formparts::fixedBox("Edit7", this, 220)), Edit8(formparts::fixedBox("Edit8", this, 220)),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "兑换")),
      BitBtn3(namedButton(this, "BitBtn3", "返回")) {
    setObjectName(QStringLiteral("TFormjfdh"));
    setWindowTitle(QStringLiteral("积分兑换"));
    setWindowState(Qt::WindowMaximized);
    for (QLineEdit* shown : {Edit3, Edit4, Edit5, Edit6})
        setBoxReadOnly(shown);
    installNumericKeyFilter(Edit7);
    formparts::holdToColumn(Edit8, "jfdhmxb", "sm");
    // The address stays out of sight, but the box is still filled by the lookup and read when the
    // exchange is stored, so it cannot simply be removed.
    Edit5->hide();

    auto* search = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* searchRow = new QHBoxLayout(search);
    queryparts::addField(searchRow, this, "会员卡号", Edit1);
    searchRow->addWidget(BitBtn1);
    searchRow->addStretch();

    auto* member = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* form = new QFormLayout(member);
    form->addRow(QStringLiteral("会员名称"), Edit3);
    form->addRow(QStringLiteral("联系电话"), Edit4);
    form->addRow(Edit5);
    form->addRow(QStringLiteral("可兑换积分"), Edit6);
    form->addRow(QStringLiteral("准备兑换积分"), Edit7);
    form->addRow(QStringLiteral("备注"), Edit8);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addSpacing(20);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(member);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(Edit1, &QLineEdit::returnPressed, this, &TFormjfdh::lookupExchangeCard);
    // textEdited fires for the user's typing only, not for setText or clear, so emptying the boxes
    // from code does not come back here.
    connect(Edit1, &QLineEdit::textEdited, this, &TFormjfdh::forgetCard);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormjfdh::lookupExchangeCard);
    connect(Edit7, &QLineEdit::returnPressed, Edit8, qOverload<>(&QWidget::setFocus));
    connect(Edit8, &QLineEdit::returnPressed, this, &TFormjfdh::exchangePoints);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormjfdh::exchangePoints);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
}

// Each showing starts without a card: the number found goes together with the boxes that describe
// it.
void TFormjfdh::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    for (QLineEdit* e : {Edit1, Edit3, Edit4, Edit5, Edit6, Edit7})
        e->clear();
    khkh_.clear();
    Edit1->setFocus();
}

// Leaves Edit1 alone, since the user may be typing in it at this moment.
void TFormjfdh::forgetCard() {
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit6})
        e->clear();
    khkh_.clear();
}

// A miss also forgets the card found before, so its name and points do not stay beside a number
// that was not found.
void TFormjfdh::lookupExchangeCard() {
    guarded([this] {
        const std::optional<pointsexchange::ExchangeCard> card =
            pointsexchange::findCard(mainDb(), Edit1->text());
        if (!card) {
            forgetCard();
            showMessage(QStringLiteral("没有查询到卡号！"));
            return;
        }
        // The number from the record, not the text searched for; the loss check and the exchange
        // both rely on it.
        khkh_ = card->khkh;
        Edit3->setText(card->khmc);
        Edit4->setText(card->tell);
        Edit5->setText(card->addr);
        Edit6->setText(numberText(card->yjf));
    });
}

// Runs the cheap checks on the boxes first, then those on numbers and the database, then asks, and
// only then writes. The available points come first, so with no card looked up the user is told
// about them before the card number.
void TFormjfdh::exchangePoints() {
    // Each refusal says why; those of the points box put the focus back in it.
    const auto refuse = [this](const QString& text, bool pointsBox = false) {
        showMessage(text);
        if (pointsBox)
            Edit7->setFocus();
    };
    if (Edit6->text().isEmpty())
        return refuse(QStringLiteral("可兑换积分不能为空！"));
    if (Edit6->text() == QLatin1StringView("0"))
        return refuse(QStringLiteral("可兑换积分不能0！"));
    if (Edit1->text().isEmpty() || khkh_.isEmpty())
        return refuse(QStringLiteral("卡号不能为空！"));
    if (Edit7->text().isEmpty())
        return refuse(QStringLiteral("准备兑换积分不能为空！"), true);
    // Compares text only: "0" stops here, while "00" passes and reaches checkPoints as the number
    // 0.
    if (Edit7->text() == QLatin1StringView("0"))
        return refuse(QStringLiteral("准备兑换积分不能0！"), true);
    double points = 0;
    // Conversion, range and loss checks share one try, so a UserError from any of them is shown
    // and returns the focus to the points box. With 100 points available, asking for 150 is
    // refused by amountBelow.
    try {
        points = numberFromText(Edit7->text());
        pointsexchange::checkPoints(points);
        if (amountBelow(numberFromText(Edit6->text()), points))
            return refuse(QStringLiteral("准备兑换积分大于可兑积分，不允许兑换！"), true);
        if (isCardLost(mainDb(), khkh_))
            return refuse(QStringLiteral("此卡已挂失，不能兑换积分！"));
    } catch (const UserError& e) {
        return refuse(e.text(), true);
    } catch (const DbError& e) {
        showDbError(e, {}, QStringLiteral("错误"));
        return;
    }
    // Any answer but yes leaves the boxes and the found card as they are.
    if (dialogs().messageBox(QStringLiteral("您确定准备兑换积分：") + Edit7->text() + QStringLiteral(" 吗？"),
                             QStringLiteral("询问"), MessageButtons::YesNo,
                             MessageIcon::Question) != Answer::Yes)
        return;

    double left = 0;
    try {
        // Returns the points left on the card, which the closing message shows. On either
        // exception the method ends before the boxes are cleared, so the entries remain for
        // another try.
        left = pointsexchange::exchange(
            mainDb(), {khkh_, Edit3->text(), Edit5->text(), Edit4->text(), points, Edit8->text()},
            shared.operatorName, appclock::today());
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("兑换积分失败！"));
        return;
    }
    // Must come before the boxes are cleared, as the message still reads Edit7.
    showInfoBox(QStringLiteral("本次兑换积分为:") + Edit7->text() + lineBreaks + QStringLiteral("余积分：") +
                numberText(left) + lineBreaks + QStringLiteral("    兑换成功!"));
    for (QLineEdit* e : {Edit1, Edit3, Edit4, Edit5, Edit6, Edit7})
        e->clear();
    khkh_.clear();
    Edit1->setFocus();
}
