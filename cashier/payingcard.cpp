/*
 * Decides whether a member card may pay a bill, then books the payment on it. The steps have an
 * order: checkPassword before the transaction, lock inside it, and charge with the Card that lock
 * returned. charge repeats none of the checks on kind, loss or rate, and works out the balances it
 * reports from that copy. Only the balance is tested again, by debit in its own update.
 */
#include "cashier/payingcard.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "cards/mmsr.h"
#include "cashier/checkout.h"
#include "cashier/paymentmodes.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

#include <cmath>

namespace payingcard {

std::optional<Card> read(Database& db, const QString& khkh, bool locked) {
    Query q(db, QStringLiteral("select khkh,khmc,klx,kbz,ye,mm from fkb where khkh= :khkh"),
            locked ? Query::ForUpdate : Query::Plain);
    q.bind(QStringLiteral("khkh"), khkh).exec();
    if (!q.next())
        return std::nullopt;
    Card card;
    card.khkh = q.text(QStringLiteral("khkh"));
    card.khmc = q.text(QStringLiteral("khmc"));
    card.klx = q.text(QStringLiteral("klx"));
    card.kbz = q.text(QStringLiteral("kbz"));
    card.ye = q.number(QStringLiteral("ye"));
    card.mm = q.text(QStringLiteral("mm"));
    // A card whose type has no row keeps the default discount, points rate and password rule of
    // Card.
    if (const std::optional<CardTypeRow> type = readCardType(db, card.klx)) {
        card.zk = type->zk;
        card.jfl = type->jfl;
        card.sfymm = type->sfymm;
    }
    return card;
}

bool validRate(double rate) {
    return std::isfinite(rate) && rate > 0 && rate <= 10;
}

void checkPassword(Database& db, const QString& khkh, const QString& password) {
    const std::optional<Card> card = read(db, khkh, false);
    if (card && card->sfymm && !cardPasswordMatches(password, card->mm))
        throw UserError(QStringLiteral("卡号或密码不对！"));
    if (!card)
        throw UserError(QStringLiteral("卡号不存在,不能消费！"));
}

// The row is locked before the tests, so what they read still holds when charge runs in the same
// transaction. The first test that fails gives the message.
Card lock(Database& db, const QString& khkh, int mode) {
    const std::optional<Card> card = read(db, khkh, true);
    if (!card)
        throw UserError(QStringLiteral("卡号不存在,不能消费！"));
    if (isCardLost(db, card->khkh))
        throw UserError(QStringLiteral("此卡已挂失，不能消费！"));
    if (const QString why = kindRefusal(mode, card->kbz); !why.isEmpty())
        throw UserError(why);
    // A count card can pass the kind test, yet a ye of 20 means 20 uses and not money.
    if (mode == paymentmodes::StoredValue && card->klx == cardtypes::count)
        throw UserError(QStringLiteral("次数卡的余额是使用次数，不能用于储值卡结帐！"));
    if (!validRate(card->zk))
        throw UserError(QStringLiteral("此卡类型的折扣不在0到10之间，不能结帐！"));
    return *card;
}

// kbz must match exactly: any text other than 是 or 否 is refused in both card modes. Other modes
// are never refused here.
QString kindRefusal(int mode, const QString& kbz) {
    if (mode == paymentmodes::StoredValue && kbz != QStringLiteral("是"))
        return QStringLiteral("此卡不是储值卡！");
    if (mode == paymentmodes::NonStoredValue && kbz != QStringLiteral("否"))
        return QStringLiteral("此卡不是非储值卡！");
    return {};
}

void charge(Database& db, checkout::Result& result, const QList<billlines::BillLine>& earning,
            const billlines::ItemRuleMap& rules, const Card& card, int mode, const QString& operatorName,
            const QDate& day) {
    result.cardNumber = card.khkh;
    result.storedValue = mode == paymentmodes::StoredValue;
    // With a balance of 100 and a net of 30 the result reports 100 before and 70 after. The mode
    // without stored value skips this block and only books points.
    if (result.storedValue) {
        result.balanceBefore = card.ye;
        debit(db, card.khkh, result.net);
        result.balanceAfter = roundMoney(card.ye - result.net);
    }
    result.points = billrecords::bookPoints(db, result.billNumber, earning, rules, card, operatorName, day);
}

void debit(Database& db, const QString& khkh, double amount) {
    // Subtracts from the stored balance instead of writing a figure worked out earlier. The amount
    // is bound twice, to take off and to compare: a balance of 50 covers 50, while 50.01 matches
    // no row and is refused below.
    Query q(db, QStringLiteral("update fkb set ye=%1 where khkh= :khkh and %2>= :t1")
                    .arg(amountSql(QStringLiteral("ye- :t0")), amountSql(QStringLiteral("ye"))));
    q.bindMoney(QStringLiteral("t0"), amount)
        .bind(QStringLiteral("khkh"), khkh)
        .bindMoney(QStringLiteral("t1"), amount);
    q.exec();
    if (q.rowsAffected() != 1)
        throw UserError(checkout::kBalanceShortMessage);
}

} // namespace payingcard
