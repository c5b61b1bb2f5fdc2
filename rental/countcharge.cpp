/*
 * Takes uses off a count card and records the charge in js_jsmxb. The input is checked first as
 * the dialog showed it; then one transaction locks the card, checks its stored balance, draws a
 * bill number, inserts the record and updates fkb. The stored balance read under the lock feeds
 * the record and the result, so a figure that has gone stale on screen does not reach the books.
 * The receipt row is built separately from the input and touches no table.
 */
#include "rental/countcharge.h"

#include "platform/db/query.h"
#include "platform/usererror.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "shell/billnumbers.h"
#include "shell/global.h"
#include "shell/sharedstate.h"

// Returns the message of the first rule broken, so the order decides what the operator reads. With
// 2 uses left and 3 to take the charge is refused as short; with 3 left and 3 to take it passes
// and empties the card.
QString countChargeRefusal(const CountChargeInput& in) {
    if (in.khkh.isEmpty())
        return kCardNumberEmptyMessage;
    if (in.uses < 1)
        return kUsesBelowOneMessage;
    if (in.usesTaken < 1)
        return kUsesTakenBelowOneMessage;
    if (amountBelow(in.usesLeft, in.usesTaken))
        return kNotEnoughUsesMessage;
    if (in.kzk < 0)
        return kNegativeDiscountMessage;
    return {};
}

namespace {

// The caller passes the balance read under the lock as before. With 10 before and 2 taken, yye is
// 10 and xye is 8. Start and end stay null because a count charge is not timed.
void insertRecord(Database& db, const CountChargeInput& in, double before, const QString& djh,
                  const QString& operatorName, const QDateTime& now) {
    Query q(db,
            QStringLiteral(
                "insert into js_jsmxb(djh,khkh,khmc,klx,kzk,sflb,dwje,kssj,jssj,sc,zje,zkhje,yye,xye,rq,drq,"
                "czy,kbz,bzsm,spxhje,spzkhje,zjer)"
                " values(:djh,:khkh,:khmc,:klx,:kzk,:sflb,:dwje,:kssj,:jssj,:sc,:zje,:zkhje,:yye,:xye,:rq,"
                ":drq,:czy,:kbz,:bzsm,:spxhje,:spzkhje,:zjer) "));
    q.bind(QStringLiteral("djh"), djh)
        .bind(QStringLiteral("khkh"), in.khkh)
        .bind(QStringLiteral("khmc"), in.khmc)
        .bind(QStringLiteral("klx"), in.klx)
        .bindNumber(QStringLiteral("kzk"), in.kzk)
        .bind(QStringLiteral("sflb"), in.cx)
        .bindMoney(QStringLiteral("dwje"), 0)
        .bindNull(QStringLiteral("kssj"))
        .bindNull(QStringLiteral("jssj"))
        .bindNumber(QStringLiteral("sc"), in.hours)
        .bindMoney(QStringLiteral("zje"), in.uses)
        .bindMoney(QStringLiteral("zkhje"), in.usesTaken)
        .bindMoney(QStringLiteral("yye"), before)
        .bindMoney(QStringLiteral("xye"), before - in.usesTaken)
        .bindDateTime(QStringLiteral("rq"), now)
        .bindDate(QStringLiteral("drq"), now.date())
        .bind(QStringLiteral("czy"), operatorName)
        .bind(QStringLiteral("kbz"), QStringLiteral("是"))
        .bind(QStringLiteral("bzsm"), in.remark)
        .bindMoney(QStringLiteral("spxhje"), 0)
        .bindMoney(QStringLiteral("spzkhje"), 0)
        .bindMoney(QStringLiteral("zjer"), in.usesTaken);
    q.exec();
}

// The uses come off the stored balance, and only while it holds them.
void takeUses(Database& db, const CountChargeInput& in) {
    // Subtraction and test happen in one statement, which is why the same number is bound as t0
    // and t1. With 5 stored and 2 taken the row matches and becomes 3; with 1 stored no row
    // matches.
    Query q(db, QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,ye=%1,bzsm= :bzsm,sdf= :sdf,"
                               "sdsj= :sdsj,cx= :cx,yjyj= :yjyj  where khkh= :khkh and %2>= :t1 ")
                    .arg(amountSql(QStringLiteral("ye- :t0")), amountSql(QStringLiteral("ye"))));
    q.bindNull(QStringLiteral("kssj"))
        .bind(QStringLiteral("sfzy"), QStringLiteral("否"))
        .bindMoney(QStringLiteral("t0"), in.usesTaken)
        .bindMoney(QStringLiteral("t1"), in.usesTaken)
        .bind(QStringLiteral("bzsm"), QString())
        .bind(QStringLiteral("sdf"), QStringLiteral("否"))
        .bindNull(QStringLiteral("sdsj"))
        .bind(QStringLiteral("cx"), QString())
        .bindMoney(QStringLiteral("yjyj"), 0)
        .bind(QStringLiteral("khkh"), in.khkh);
    q.exec();
    // No changed row means the card is missing or short of uses. The throw comes before the
    // commit, so the record already inserted does not stay.
    if (q.rowsAffected() != 1)
        throw SettlementRefused(kNotEnoughUsesMessage);
}

} // namespace

// Example: the dialog shows 5 uses, another desk has since taken 4, and 2 are to be charged. The
// first check passes on 5, but the locked card holds 1, so the charge is refused before a bill
// number is drawn.
CountChargeResult chargeCountCard(Database& db, const CountChargeInput& in, const QString& operatorName,
                                  const QDateTime& now) {
    const QString refused = countChargeRefusal(in);
    if (!refused.isEmpty())
        throw UserError(refused);
    CountChargeResult result;
    Transaction t(db);
    // The card first, the bill number after: the order every settlement takes its locks in.
    settlementStep(QStringLiteral("读取卡信息"), [&] { result.usesBefore = lockCard(db, in.khkh).ye; });
    // The dialog's figure was checked above; the card's own uses decide.
    if (amountBelow(result.usesBefore, in.usesTaken))
        throw SettlementRefused(kNotEnoughUsesMessage);
    result.usesAfter = roundMoney(result.usesBefore - in.usesTaken);
    settlementStep(QStringLiteral("生成消费单号"), [&] { result.djh = nextConsumptionBillNumber(db); });
    t.describe(in.khkh, result.djh);
    settlementStep(QStringLiteral("写入消费记录"),
                   [&] { insertRecord(db, in, result.usesBefore, result.djh, operatorName, now); });
    settlementStep(QStringLiteral("扣除卡中次数"), [&] { takeUses(db, in); });
    // The result is returned only after the commit has gone through, so a caller that receives a
    // bill number can rely on the record being stored.
    settlementStep(QStringLiteral("提交"), [&] { t.commit(); });
    return result;
}

// Works from usesLeft alone: with 10 left and 2 taken, ye is 10 and lastye is 8. After a charge
// the caller must first put the balance from before the charge into usesLeft; passing the balance
// after it would deduct the uses twice on paper.
ReportRow countChargeReceipt(const CountChargeInput& in) {
    return {
        {QStringLiteral("khkh"), in.khkh},
        {QStringLiteral("khmc"), in.khmc},
        {QStringLiteral("kzk"), in.kzk},
        {QStringLiteral("cx"), in.cx},
        {QStringLiteral("yjje"), 0},
        {QStringLiteral("jssj"), in.end},
        {QStringLiteral("sc"), in.hours},
        {QStringLiteral("xhje"), in.uses},
        {QStringLiteral("yhhje"), in.usesTaken},
        {QStringLiteral("czy"), shared.operatorName},
        {QStringLiteral("sydw"), globalSettings->strsydw},
        {QStringLiteral("kssj"), in.startText},
        {QStringLiteral("ye"), in.usesLeft},
        {QStringLiteral("klx"), in.klx},
        {QStringLiteral("lastye"), in.usesLeft - in.usesTaken},
    };
}
