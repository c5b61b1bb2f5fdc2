#include "cards/topup.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "platform/amounts.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/billnumbers.h"
#include "shell/global.h"
#include "shell/sharedstate.h"

void checkTopUp(const TopUp& t) {
    for (const double amount : {t.amount, t.cash})
        refuseUnstorable(amount);
    if (!positiveAmount(t.amount))
        throw UserError(QStringLiteral("本次充值金额必须大于零！"));
    if (t.cash < 0)
        throw UserError(QStringLiteral("收现不能小于零！"));
    if (cardtypes::isPeriod(t.klx) && !t.validUntil.isValid())
        throw UserError(QStringLiteral("%1充值时，充值后有效日期至不能为空！").arg(t.klx));
}

TopUpDone topUpCard(Database& db, const TopUp& t) {
    checkTopUp(t);
    Transaction transaction(db);
    // The card's row is locked first: the balance and total read here stay as read until the
    // commit, whatever another desk does to the card, so the voucher shows the balance the
    // card really had and the credit below lands on it.
    Query card(db, "select * from fkb where khkh= :khkh", Query::ForUpdate);
    card.bind("khkh", t.khkh);
    card.exec();
    if (!card.next())
        throw UserError(QStringLiteral("会员不存在!"));
    // Reported lost at another desk since the card was looked up.
    if (isCardLost(db, t.khkh))
        throw UserError(kTopUpCardLostMessage);
    TopUpDone done;
    done.oldBalance = card.number("ye");
    done.newBalance = roundMoney(done.oldBalance + t.amount);
    const QString branch = card.text("fd");
    done.voucherNumber = nextTopUpVoucherNumber(db);
    transaction.describe(t.khkh, done.voucherNumber);
    shared.topUpVoucherNumber = done.voucherNumber;

    Query voucher(db,
                  "insert into czpzb(czpzh,khkh,khmc,sfzh,yye,xye,czrq,czje,jsr,dczrq,xsje,fd,skfs,yxrq,klx) "
                  "values(:t1,:t2,:t3,:t4,:t5,:t6,:t7,:t8,:t9,:t10,:t11,:fd,:skfs,:yxrq,:klx)");
    voucher.bind("t1", done.voucherNumber)
        .bind("t2", t.khkh)
        .bind("t3", t.khmc)
        .bind("t4", t.phone)
        .bindMoney("t5", done.oldBalance)
        .bindMoney("t6", done.newBalance)
        .bindDateTime("t7", appclock::now())
        .bindMoney("t8", t.amount)
        .bind("t9", shared.operatorName)
        .bindDate("t10", shared.businessDate)
        .bindMoney("t11", t.cash)
        .bind("fd", globalSettings->strfd)
        .bind("skfs", t.skfs)
        .bindDateTime("yxrq", t.validUntil) // NULL when there is none
        .bind("klx", t.klx);
    voucher.exec();

    // Relative to the stored values; a period card holds no balance.
    const QString paidIn = amountSql(QStringLiteral("cvalue+ :value5"));
    Query credit(
        db,
        cardtypes::isPeriod(t.klx)
            ? QStringLiteral("update fkb set ye= :yeye,cvalue=%1,yxrq= :yxrq where khkh=:sskhhk").arg(paidIn)
            : QStringLiteral("update fkb set ye=%1,cvalue=%2,yxrq= :yxrq where khkh=:sskhhk")
                  .arg(amountSql(QStringLiteral("ye+ :yeye")), paidIn));
    credit.bindMoney("yeye", cardtypes::isPeriod(t.klx) ? 0 : t.amount)
        .bindMoney("value5", t.cash)
        .bindDateTime("yxrq", t.validUntil)
        .bind("sskhhk", t.khkh);
    credit.exec();
    if (credit.rowsAffected() != 1)
        throw UserError(QStringLiteral("会员不存在!"));

    if (branch != globalSettings->strfd) {
        Query fd(db, "update fkb set fd= :fd where khkh= :khkh");
        fd.bind("fd", globalSettings->strfd).bind("khkh", t.khkh);
        fd.exec();
    }
    transaction.commit();
    return done;
}
