// The issue window's lookup by chip serial, its change of card data and its voucher reprint.
#include "cards/blxk.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "cards/mmsr.h"
#include "cards/photopanel.h"
#include "cards/vouchers.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/helpers.h"
#include "shell/installation.h"
#include "shell/mmlr1.h"
#include "shell/sharedstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <utility>

namespace {

// The holder's data whose boxes the operator may correct after a lookup.
QString CardData::*const kHolderFields[] = {&CardData::khmc, &CardData::sfzh, &CardData::addr,
                                            &CardData::tell, &CardData::csrq, &CardData::bzsm,
                                            &CardData::cx};

// What the issue reads of the boxes, as the lookup and the change read them.
const std::pair<QString CardData::*, QString NewCard::*> kTypedFields[] = {
    {&CardData::khkh, &NewCard::khkh}, {&CardData::khmc, &NewCard::khmc}, {&CardData::sfzh, &NewCard::sfzh},
    {&CardData::addr, &NewCard::addr}, {&CardData::tell, &NewCard::tell}, {&CardData::csrq, &NewCard::csrq},
    {&CardData::bzsm, &NewCard::bzsm}, {&CardData::cx, &NewCard::cx},     {&CardData::klx, &NewCard::klx},
};

// The card's issue voucher as the card stands: its issue date, what was paid in, its balance
// now and its validity; the operator printing it.
IssueVoucher voucherOf(const CardData& c) {
    // The values fill the voucher by position, so their order must follow its members. The flag
    // after the balance is true for a count card, and a card without a valid yxrq gets an empty
    // validity text.
    return {dateTimeText(c.bkrq),
            shared.operatorName,
            c.khkh,
            c.khmc,
            c.cvalue,
            c.ye,
            c.klx == cardtypes::count,
            c.yxrq.isValid() ? dateText(c.yxrq.date()) : QString(),
            {}};
}

} // namespace

// Reads the boxes through typedCard, as the issue does, and copies the fields paired in
// kTypedFields. The rest of the result, such as cvalue, ye and yxrq, keeps its defaults, so it
// must not be taken for a whole card.
CardData TFormblxk::boxes() const {
    const NewCard typed = typedCard();
    CardData c;
    for (const auto& [to, from] : kTypedFields)
        c.*to = typed.*from;
    c.photo = photo->photo();
    return c;
}
void TFormblxk::lookupCardBySerial() {
    // Forgotten before anything can return, so a lookup that fails leaves no earlier card for
    // changeCardData to write to.
    lookedUp_.reset();
    const QString snr = Edit12->text().trimmed();
    if (snr.isEmpty()) {
        showMessage(QStringLiteral("查询会员信息时，ID卡编号不能为空!"));
        Edit12->setFocus();
        return;
    }
    const std::optional<CardData> card = findCardBySerial(dbhouse->adoacccon, snr);
    // The card's type, or none; the boxes follow it even when it is selected already.
    ComboBox1->blockSignals(true);
    // findText gives -1 for a type that is not in the list, which leaves the box without a
    // selection just as no card does.
    ComboBox1->setCurrentIndex(card ? ComboBox1->findText(card->klx) : -1);
    ComboBox1->blockSignals(false);
    typeChanged();
    if (!card) {
        if (storedValue_) {
            showMessage(QStringLiteral("没有找到此卡的信息，请确认你这张卡已经发新卡过！"));
        } else {
            showMessage(QStringLiteral("没有找到此会员卡信息！"));
            Edit12->clear();
        }
        return;
    }
    // Returns before lookedUp_ is set, so a card shown under the wrong kind of type cannot be
    // changed.
    if (card->memberCard() != storedValue_) {
        (storedValue_ ? Edit12 : Edit2)->setFocus();
        showMessage(QStringLiteral("没有找到您需要查询的数据，请您确认的选择的卡类型正确或卡号输入正确"));
        return;
    }
    showCard(*card);
    lookedUp_ = card;
    // Must come after showCard: this is the baseline for later edits, and it has to hold what the
    // boxes give back for this card, not the stored values.
    shown_ = boxes();
    shownSkfs_ = ComboBox3->currentText();
}

void TFormblxk::showCard(const CardData& c) {
    ComboBox2->setCurrentIndex(ComboBox2->findText(c.cx));
    Edit1->setText(c.khkh);
    Edit2->setText(c.khmc);
    Edit3->setText(c.sfzh);
    Edit5->setText(c.tell);
    Edit4->setText(c.addr);
    Edit7->setText(numberText(c.cvalue));
    Edit8->setText(numberText(c.ye));
    Edit10->setText(c.csrq);
    if (c.memberCard())
        photo->showPhoto(c.photo);
}

// Checks the input, collects the edits, settles the passwords, then writes. A cancelled password
// prompt returns true with nothing written, so true does not prove that the card was changed.
bool TFormblxk::changeCardData() {
    Database& db = dbhouse->adoacccon;
    const QString khkh = Edit1->text().trimmed();
    if (isCardLost(db, khkh)) {
        showMessage(QStringLiteral("此卡已挂失！"), QStringLiteral("提示"));
        return false;
    }
    if (khkh.isEmpty()) {
        showSystemMessage(QStringLiteral("客户卡号不能为空！"));
        Edit1->setFocus();
        return false;
    }
    if (ComboBox1->currentIndex() < 0) {
        showMessage(QStringLiteral("会员类型不能为空！"));
        return false;
    }
    // The change writes what the operator corrected of the card the lookup showed.
    if (!lookedUp_) {
        showMessage(QStringLiteral("请先输入ID卡编号并点“查询”，查出要修改的卡！"));
        Edit12->setFocus();
        return false;
    }
    // The number identifies the card to change, so it must still be the one looked up.
    if (khkh != lookedUp_->khkh) {
        showSystemMessage(QStringLiteral("客户卡号不能修改！"));
        Edit1->setFocus();
        return false;
    }

    CardChange change;
    change.read = *lookedUp_;
    // Starts as a copy of the card read, so whatever the operator left alone keeps its stored
    // value.
    change.edited = *lookedUp_;
    const CardData now = boxes();
    // Compared with shown_, not with the stored card, so a difference made by the display alone is
    // no edit. If tell was shown as "555" and now reads "556", only tell is replaced.
    for (QString CardData::*field : kHolderFields)
        if (now.*field != shown_.*field)
            change.edited.*field = now.*field;
    change.edited.klx = now.klx;
    if (now.photo != shown_.photo)
        change.edited.photo = now.photo;
    if (ComboBox3->currentText() != shownSkfs_)
        change.skfs = ComboBox3->currentText();

    // A type the card cannot take is refused before any password is asked.
    const std::optional<CardTypeRow> type = readCardType(db, now.klx);
    if (!type) {
        showMessage(QStringLiteral("会员类型不能为空！"));
        return false;
    }
    try {
        checkTypeChange(change.read, *type);
    } catch (const UserError& e) {
        showSystemMessage(e.text());
        return false;
    }
    // Cleared first so that no password from an earlier prompt reaches this change.
    shared.enteredPassword.clear();
    shared.newPassword.clear();
    shared.hasPasswordFlag = type->sfymm ? QStringLiteral("是") : QStringLiteral("否");
    switch (passwordAskedForChange(db, change.read, *type)) {
    case PasswordAsk::OldAndNew:
        // This prompt returns only whether it was confirmed; the two passwords are read from
        // shared after the switch.
        if (!askOldAndNewPassword(this))
            return true;
        break;
    case PasswordAsk::Old: {
        // No value means the operator cancelled. The new password stays empty in this case.
        const std::optional<QString> entered = promptCardPassword();
        if (!entered)
            return true;
        shared.enteredPassword = *entered;
        break;
    }
    case PasswordAsk::None:
        shared.enteredPassword = shared.newPassword = installation().defaultCardPassword;
        break;
    }
    change.oldPassword = shared.enteredPassword;
    change.newPassword = shared.newPassword;

    CardData after;
    try {
        // The leading :: is needed: inside this method the plain name means the member itself.
        after = ::changeCardData(db, change);
    } catch (const UserError& e) {
        // The boxes and lookedUp_ stay as they are after a failure, so the operator can correct
        // and save again without another lookup.
        showSystemMessage(e.text());
        return false;
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("数据修改失败，请核对一下数据后，再重新修改"));
        return false;
    }
    // Printed only after the write succeeded, from the card it returned rather than from the
    // boxes.
    if (CheckBox1->isChecked())
        printIssueVoucher(voucherOf(after));
    showInfoBox(QStringLiteral("修改成功"));
    afterChange();
    return true;
}

void TFormblxk::afterChange() {
    // Another change needs a new lookup. Edit12 is not cleared below, so the same serial can be
    // looked up again at once.
    lookedUp_.reset();
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7, Edit8, Edit10, Edit11})
        e->clear();
    Edit1->setFocus();
    ComboBox2->setCurrentIndex(-1);
    photo->clearPhoto();
}

void TFormblxk::reprintIssueVoucher() {
    const std::optional<QString> typed =
        dialogs().inputText(QStringLiteral("系统提示"), QStringLiteral("请输入卡号"), QString());
    // Cancelling and a blank number both end silently, as does a number without a card below.
    if (!typed || typed->trimmed().isEmpty())
        return;
    if (const std::optional<CardData> card = readCard(dbhouse->adoacccon, typed->trimmed()))
        previewIssueVoucher(voucherOf(*card));
}
