#include "cards/topup.h"

#include "cards/cardtypes.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/billnumbers.h"
#include "shell/global.h"
#include "shell/sharedstate.h"

void checkTopUp(const TopUp& t) {
    if (t.amount <= 0)
        throw UserError(QStringLiteral("本次充值金额必须大于零！"));
    if (cardtypes::isPeriod(t.klx) && !t.validUntil.isValid())
        throw UserError(QStringLiteral("%1充值时，充值后有效日期至不能为空！").arg(t.klx));
}

TopUpDone topUpCard(Database& db, const TopUp& t) {
    checkTopUp(t);
    Transaction transaction(db);
    TopUpDone done;
    done.voucherNumber = nextTopUpVoucherNumber(db);
    shared.topUpVoucherNumber = done.voucherNumber;

    // The balance and total as stored now, not as shown since the lookup.
    Query card(db, "select * from fkb where khkh= :khkh");
    card.bind("khkh", t.khkh);
    card.exec();
    if (!card.next())
        throw UserError(QStringLiteral("会员不存在!"));
    done.oldBalance = card.number("ye");
    done.newBalance = done.oldBalance + t.amount;
    const double totalPaid = card.number("cvalue") + t.cash;
    const QString branch = card.text("fd");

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

    Query credit(db, "update fkb set ye=:yeye,cvalue=:value5,yxrq= :yxrq where khkh=:sskhhk");
    credit.bindMoney("yeye", cardtypes::isPeriod(t.klx) ? 0 : done.newBalance)
        .bindMoney("value5", totalPaid)
        .bindDateTime("yxrq", t.validUntil)
        .bind("sskhhk", t.khkh);
    credit.exec();

    if (branch != globalSettings->strfd) {
        Query fd(db, "update fkb set fd= :fd where khkh= :khkh");
        fd.bind("fd", globalSettings->strfd).bind("khkh", t.khkh);
        fd.exec();
    }
    transaction.commit();
    return done;
}
