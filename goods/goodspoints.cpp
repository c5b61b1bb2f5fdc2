/*
 * Books the points of one goods bill as two writes: a log row in js_jfb, then an increment of yjf
 * on the card's fkb row. No transaction is opened here, so a caller that needs both or neither
 * must hold one around the call.
 */
#include "goods/goodspoints.h"

#include "platform/db/query.h"

namespace goodspoints {

void book(Database& db, const Entry& entry, double rate) {
    if (rate == 0)
        return;
    // The rate is a percentage: 250 at a rate of 2 gives 5 points.
    const double points = entry.amount * rate / 100;
    Query log(db, QStringLiteral("insert into js_jfb(khkh,khmc,klx,drq,xhje,jf,czy,bzsm,djh) "
                                 "values(:khkh,:khmc,:klx,:drq,:xhje,:jf,:czy,:bzsm,:djh)"));
    log.bind(QStringLiteral("khkh"), entry.khkh)
        .bind(QStringLiteral("khmc"), entry.khmc)
        .bind(QStringLiteral("klx"), entry.klx)
        .bindDate(QStringLiteral("drq"), entry.drq)
        .bindMoney(QStringLiteral("xhje"), entry.amount)
        .bindNumber(QStringLiteral("jf"), points)
        .bind(QStringLiteral("czy"), entry.czy)
        .bind(QStringLiteral("djh"), entry.djh);
    if (entry.bzsm.isEmpty())
        log.bindNull(QStringLiteral("bzsm"));
    else
        log.bind(QStringLiteral("bzsm"), entry.bzsm);
    log.exec();
    Query card(db, QStringLiteral("update fkb set yjf=yjf+ :t1  where khkh= :khkh "));
    card.bindNumber(QStringLiteral("t1"), points).bind(QStringLiteral("khkh"), entry.khkh);
    card.exec();
}

} // namespace goodspoints
