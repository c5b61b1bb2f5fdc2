// The posting and receipt handlers of the goods bill window.
#include "cards/cardtypes.h"
#include "cards/mmsr.h"
#include "goods/goodsreceipt.h"
#include "goods/spxhcx.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/billnumbers.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/helpers.h"

#include <QLineEdit>

namespace {

bool ask(const char* question) {
    return dialogs().messageBox(QString::fromUtf8(question), QStringLiteral("询问"), MessageButtons::YesNo,
                                MessageIcon::Question) == Answer::Yes;
}

// Both balance fields start at 0; checkout and preview overwrite them when the card pays from its
// balance. The date comes in as the text shown in the date box, not as the bill's own date value.
GoodsReceipt receiptOf(const GoodsBill& bill, const QString& dateText) {
    GoodsReceipt r;
    r.khkh = bill.card.khkh;
    r.khmc = bill.card.khmc;
    r.zkhje = bill.total();
    r.djh = bill.djh;
    r.czy = shared.operatorName;
    r.drq = dateText;
    r.lines = bill.lines;
    r.qye = 0;
    r.hye = 0;
    return r;
}

} // namespace

// The bill as the screen and the scratch file hold it; nothing when the date is not a date
// (said to the operator).
std::optional<GoodsBill> TFormspxhcx::billOnScreen() {
    std::optional<GoodsBill> bill;
    guarded([&] {
        if (Edit12->text().isEmpty()) // the number could not be made when the bill started
            Edit12->setText(nextGoodsBillNumber(mainDb()));
        GoodsBill b;
        b.djh = Edit12->text();
        b.drq = dateBox->dateTime().date();
        // card_ must hold a card here, as it is read without a test; the three callers run
        // requiredBoxesFilled before they get this far.
        b.card = *card_;
        b.lines = scratchlines::all(dbhouse->bdado);
        // Assigned as the last step, so a failure in making the number, reading the date or
        // reading the lines leaves the result empty and never half filled.
        bill = b;
    });
    return bill;
}

// Refuses by default: a failed read, a cancelled prompt and a wrong password all give false, and
// the callers then stop before posting. Only the wrong password is reported here.
bool TFormspxhcx::cardPasswordGiven(const GoodsCard& card) {
    bool needed = true;
    QString stored;
    if (!guarded([&] {
            // The card type decides whether a password is asked for at all. The stored one is read
            // in the same guarded step, so a failure of either read stops the posting.
            needed = goodsCardType(mainDb(), card.klx).sfymm;
            stored = goodsposting::storedPassword(mainDb(), card.khkh);
        }))
        return false;
    if (!needed)
        return true;
    const std::optional<QString> entered = promptCardPassword();
    if (!entered)
        return false;
    if (!cardPasswordMatches(*entered, stored)) {
        showMessage(QStringLiteral("密码不对！"));
        return false;
    }
    return true;
}

// The checks run before anything is posted: lines and boxes, then balance, then password, then the
// operator's consent. The same bill snapshot serves the balance check, the posting and the
// receipt, so they agree on lines and total.
void TFormspxhcx::checkoutGoodsBill() {
    if (!DBGrid1->hasRecords() || !requiredBoxesFilled(false))
        return;
    const std::optional<GoodsBill> bill = billOnScreen();
    if (!bill || !guarded([&] { goodsposting::checkBalance(mainDb(), *bill); }))
        return;
    if (!cardPasswordGiven(bill->card) || !ask("您确定要结账操作吗？"))
        return;

    // Declared outside the guarded body because the receipt and the closing message both need the
    // balances that checkout reports.
    GoodsCheckout paid;
    if (!guarded(
            [&] { paid = goodsposting::checkout(mainDb(), *bill, shared.operatorName, appclock::now()); }))
        return;
    if (globalSettings->strdyr == QStringLiteral("是")) {
        GoodsReceipt receipt = receiptOf(*bill, dateBox->text());
        if (paid.fromBalance) {
            receipt.qye = paid.balanceBefore;
            receipt.hye = paid.balanceAfter;
        }
        // The bill stays posted whatever the printer does.
        guarded([&] {
            goodsreceipt::fill(dbhouse->bdado, receipt);
            goodsreceipt::print(dbhouse->bdado);
        });
    }
    if (paid.fromBalance)
        showMessage(QStringLiteral("会员卡为储值卡\r\n消费前金额:") + numberText(paid.balanceBefore) +
                    QStringLiteral("\r\n") + QStringLiteral("本次消费金额:") + numberText(paid.total) +
                    QStringLiteral("\r\n") + QStringLiteral("当前会员卡余额:") +
                    numberText(paid.balanceAfter));
    else
        showMessage(QStringLiteral("会员卡为非储值卡\r\n本次应收现金:") + numberText(paid.total) +
                    QStringLiteral("\r\n"));
    // Reached only once the bill is posted; each earlier return leaves without starting a new
    // bill, so the operator can correct this one and try again.
    startGoodsBill();
}

void TFormspxhcx::postGoodsBillOnAccount() {
    if (!DBGrid1->hasRecords())
        return;
    if (Edit1->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("会员卡号，不能为空"));
        return;
    }
    // The type is taken from the hidden eklx box, and count cards are turned away before any
    // password or confirmation is asked for.
    if (eklx->text() == cardtypes::count) {
        showMessage(QStringLiteral("此卡为次数卡，只能用现金结账，不能挂账！"));
        return;
    }
    if (!requiredBoxesFilled(false))
        return;
    const std::optional<GoodsBill> bill = billOnScreen();
    if (!bill || !cardPasswordGiven(bill->card) || !ask("您确定要暂时挂账操作吗？"))
        return;
    // A new bill starts only if the posting succeeded. This path makes no checkBalance call of its
    // own, unlike checkout and preview.
    if (guarded([&] { goodsposting::postOnAccount(mainDb(), *bill, shared.operatorName, appclock::now()); }))
        startGoodsBill();
}

// Shows the receipt without posting the bill. Nothing has been deducted yet, so the balance after
// the bill has to be worked out here.
void TFormspxhcx::previewGoodsReceipt() {
    if (!requiredBoxesFilled(false))
        return;
    const std::optional<GoodsBill> bill = billOnScreen();
    if (!bill)
        return;
    guarded([&] {
        goodsposting::checkBalance(mainDb(), *bill);
        GoodsReceipt receipt = receiptOf(*bill, dateBox->text());
        // With a stored balance of 100 and a bill total of 30, qye becomes 100 and hye 70.
        // Checkout takes both figures from the posting result instead.
        if (paysFromBalance(bill->card)) {
            receipt.qye = goodsposting::storedBalance(mainDb(), bill->card.khkh);
            receipt.hye = roundMoney(*receipt.qye - bill->total());
        }
        goodsreceipt::fill(dbhouse->bdado, receipt);
        goodsreceipt::preview(dbhouse->bdado);
    });
}
