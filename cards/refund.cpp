/*
 * Decides whether a card may be given back and carries the refund out, with one set of checks
 * behind both. refundRefusal reads the card without a lock, for an answer in advance; refundCard
 * asks again inside its transaction, since the card may have changed in between. What the card
 * held is copied before its rows are deleted, because the refund row and the caller need it
 * afterwards.
 */
#include "cards/refund.h"

#include "cards/cardlookup.h"
#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/sharedstate.h"

namespace {

const QString notFound = QStringLiteral("没有查询到您要的记录！");

// Gives the first reason that applies, or an empty string when the card may go. The flag comes
// from the caller, so the refund is judged by the row it has locked. An empty flag refuses as
// well.
QString refusal(Database& db, const QString& khkh, const QString& sfzy) {
    if (isCardLost(db, khkh))
        return QStringLiteral("此卡已经挂失！不能退卡");
    // The swipe counts a card as riding unless its flag reads "否".
    if (sfzy != QStringLiteral("否"))
        return QStringLiteral("此卡正在计时消费，请先结账后再退卡！");
    Query goods(db, "select count(*) as expr1001 from js_spxhmxb where khkh= :khkh and sfjz= :sfjz");
    goods.bind("khkh", khkh).bind("sfjz", "否");
    goods.exec();
    // A count without grouping gives exactly one row, so the result of next() needs no test.
    goods.next();
    if (goods.integer("expr1001") > 0)
        return QStringLiteral("此卡还有挂帐的商品消费没有结账，请先结账后再退卡！");
    return {};
}

// A table without a row for the card is no error: the statement then deletes nothing.
void deleteRows(Database& db, const QString& statement, const QString& khkh) {
    Query q(db, statement);
    q.bind("khkh", khkh);
    q.exec();
}

} // namespace

QString refundRefusal(Database& db, const QString& khkh) {
    Query card(db, "select * from fkb where khkh= :khkh");
    card.bind("khkh", khkh);
    card.exec();
    if (!card.next())
        return notFound;
    return refusal(db, khkh, card.text("sfzy"));
}

Refunded refundCard(Database& db, const Refund& r, const QDateTime& now) {
    // Comes before the transaction, so an amount refused here has locked nothing.
    refuseUnstorable(r.amount);
    Transaction transaction(db);
    transaction.describe(r.khkh);
    Query card(db, "select * from fkb where khkh=:hgf2", Query::ForUpdate);
    card.bind("hgf2", r.khkh);
    card.exec();
    if (!card.next())
        throw UserError(notFound);
    const Refunded held{card.text("khmc"), card.text("klx"), card.number("ye")};
    const QString refused = refusal(db, r.khkh, card.text("sfzy"));
    if (!refused.isEmpty())
        throw UserError(refused);

    deleteRows(db, QStringLiteral("delete from fkb  where khkh= :khkh"), r.khkh);
    deleteRows(db, QStringLiteral("delete from gsb  where khkh= :khkh"), r.khkh);
    deleteRows(db, QStringLiteral("delete from bkpzh  where khkh= :khkh"), r.khkh);
    // Only the row marked as the issue goes; the card's other vouchers in czpzb stay.
    Query issueRow(db, "delete from czpzb  where khkh=:hgssod2 and fkbz=:fcv5");
    issueRow.bind("hgssod2", r.khkh).bind("fcv5", "是");
    issueRow.exec();
    deleteRows(db, QStringLiteral("delete from x_tpb  where khkh= :khkh"), r.khkh);

    // tkje keeps the balance held and tkjez the amount paid back: a card with 50 left, refunded at
    // 45, gives tkje 50 and tkjez 45. tkrq is the day and rq the full moment, both from the same
    // `now`.
    Query row(db, "insert into tkb(khkh,khmc,tkje,tkrq,czy,rq,skfs,klx,tkjez) "
                  "values(:t0,:t1,:t2,:t3,:t4,:rq,:skfs,:klx,:tkjez)");
    row.bind("t0", r.khkh)
        .bind("t1", held.khmc)
        .bindMoney("t2", held.ye)
        .bindDate("t3", now.date())
        .bind("t4", shared.operatorName)
        .bindDateTime("rq", now)
        .bind("skfs", r.skfs)
        .bind("klx", held.klx)
        .bindNumber("tkjez", r.amount);
    row.exec();
    transaction.commit();
    return held;
}
