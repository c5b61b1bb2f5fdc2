#include "goods/goodsposting.h"

#include "cards/cardlookup.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "rental/points.h"
#include "rental/swipe.h"
#include "shell/helpers.h"

namespace {

using yesno::no;
using yesno::yes;

QString insufficientBalance() {
    return QStringLiteral("会员卡余额不足本次消费，请先充值！");
}

// The bill's lines into js_spxhmxb. rq is the bill's date at the current time of day; qye,
// the balance before, only for a bill paid from the balance.
void insertLines(Database& db, const GoodsBill& bill, const QString& sfjz, const QString& czy,
                 const QDateTime& now, const GoodsCheckout* paid) {
    Query q(
        db,
        QStringLiteral(
            "insert into js_spxhmxb(khkh,khmc,spbh,spmc,dw,dj,sl,je,zk,zkhje,drq,czy,djh,sfjz,sfczk,rq,qye) "
            "values(:khkh,:khmc,:spbh,:spmc,:dw,:dj,:sl,:je,:zk,:zkhje,:drq,:czy,:djh,:sfjz,:sfczk,:rq,:"
            "qye)"));
    const QDateTime rq(bill.drq, now.time());
    // A line is a stored-value line only when the balance pays it: a count card pays cash.
    const QString sfczk = paysFromBalance(bill.card) ? yes : no;
    for (const GoodsLine& line : bill.lines) {
        goodsline::bind(q, line);
        q.bind(QStringLiteral("khkh"), bill.card.khkh)
            .bind(QStringLiteral("khmc"), bill.card.khmc)
            .bindDate(QStringLiteral("drq"), bill.drq)
            .bind(QStringLiteral("czy"), czy)
            .bind(QStringLiteral("djh"), bill.djh)
            .bind(QStringLiteral("sfjz"), sfjz)
            .bind(QStringLiteral("sfczk"), sfczk)
            .bindDateTime(QStringLiteral("rq"), rq);
        if (paid && paid->fromBalance)
            q.bindMoney(QStringLiteral("qye"), paid->balanceBefore);
        else
            q.bindNull(QStringLiteral("qye"));
        q.exec();
    }
}

// Every line is checked before the bill's transaction begins.
void checkLines(const GoodsBill& bill) {
    for (const GoodsLine& line : bill.lines)
        goodsline::check(line);
}

} // namespace

double GoodsBill::total() const {
    double sum = 0;
    for (const GoodsLine& line : lines)
        sum += roundMoney(line.zkhje);
    return roundMoney(sum);
}

namespace goodsposting {

double storedBalance(Database& db, const QString& khkh, Query::Locking locking) {
    Query q(db, QStringLiteral("select ye from fkb where khkh= :khkh "), locking);
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    return q.next() ? q.number(QStringLiteral("ye")) : 0;
}

void checkBalance(Database& db, const GoodsBill& bill) {
    if (paysFromBalance(bill.card) && amountBelow(storedBalance(db, bill.card.khkh), bill.total()))
        throw UserError(insufficientBalance());
}

QString storedPassword(Database& db, const QString& khkh) {
    Query q(db, QStringLiteral("select mm from fkb where khkh= :khkh "));
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    return q.next() ? q.text(QStringLiteral("mm")) : QString();
}

GoodsCheckout checkout(Database& db, const GoodsBill& bill, const QString& czy, const QDateTime& now) {
    checkLines(bill);
    GoodsCheckout result;
    result.total = bill.total();
    result.fromBalance = paysFromBalance(bill.card);
    Transaction t(db);
    t.describe(bill.card.khkh, bill.djh);
    // Reported lost at another desk since the card was looked up.
    if (isCardLost(db, bill.card.khkh))
        throw UserError(kCardLostMessage);
    if (result.fromBalance) {
        // The card's row is locked: the balance the receipt shows before and after is the
        // one this debit meets, whatever another desk does to the card meanwhile.
        result.balanceBefore = storedBalance(db, bill.card.khkh, Query::ForUpdate);
        // Debited only while the stored balance covers it.
        Query debit(db, QStringLiteral("update fkb set ye=%1 where khkh= :khkh and %2>= :t1")
                            .arg(amountSql(QStringLiteral("ye- :t0")), amountSql(QStringLiteral("ye"))));
        debit.bindMoney(QStringLiteral("t0"), result.total)
            .bind(QStringLiteral("khkh"), bill.card.khkh)
            .bindMoney(QStringLiteral("t1"), result.total);
        debit.exec();
        if (debit.rowsAffected() != 1)
            throw UserError(insufficientBalance());
        result.balanceAfter = roundMoney(result.balanceBefore - result.total);
    }
    insertLines(db, bill, yes, czy, now, &result);
    bookPoints(db, {bill.card.khkh, bill.card.khmc, bill.card.klx, result.total, czy, bill.drq, bill.djh, {}},
               PointsIncrement::Exact);
    t.commit();
    return result;
}

void postOnAccount(Database& db, const GoodsBill& bill, const QString& czy, const QDateTime& now) {
    checkLines(bill);
    Transaction t(db);
    t.describe(bill.card.khkh, bill.djh);
    insertLines(db, bill, no, czy, now, nullptr);
    t.commit();
}

} // namespace goodsposting
