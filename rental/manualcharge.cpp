/*
 * Charges an untimed amount to one card and records it. The window's input is checked without the
 * database first. saveManualConsumption then opens a transaction, reads the card again under a
 * lock and repeats the checks that another desk could have made stale. Only after that does it
 * take a bill number and write the record, the card change and the points, which share that
 * number. storedValue() decides the branch throughout: it sets who pays, which update runs on fkb
 * and what the balances show. A refusal or database error leaves by exception before the commit.
 */
#include "rental/manualcharge.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "rental/points.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "rental/swipe.h"
#include "rental/vehiclestart.h"
#include "shell/billnumbers.h"
#include "shell/global.h"
#include "shell/helpers.h"
#include "shell/sharedstate.h"

namespace {

using yesno::no;
using yesno::yes;
// Stored as the payment method in place of the operator's choice when the stored value pays.
const QString memberCard = QStringLiteral("会员卡");

// A template so that a lookup row (RowValues) and a live Query fill the card by the same rules. It
// leaves sfymm at false, because that comes from the card type and not from fkb; both callers set
// it afterwards.
template <typename Row> ManualCard cardFrom(const Row& row) {
    ManualCard c;
    c.khkh = row.text(QStringLiteral("khkh"));
    c.khmc = row.text(QStringLiteral("khmc"));
    c.klx = row.text(QStringLiteral("klx"));
    c.kbz = row.text(QStringLiteral("kbz"));
    c.sfzy = row.text(QStringLiteral("sfzy"));
    c.mm = row.text(QStringLiteral("mm"));
    c.ye = row.number(QStringLiteral("ye"));
    // Only an empty kzk becomes 10; a stored 0 stays 0.
    c.kzk = row.text(QStringLiteral("kzk")).isEmpty() ? 10 : row.number(QStringLiteral("kzk"));
    return c;
}

// The locking mode is the only difference between looking a card up and saving against it, so both
// see the same fields. The type is asked for its password rule only once the card row is found.
std::optional<ManualCard> cardRow(Database& db, const QString& khkh, Query::Locking locking) {
    Query q(db, QStringLiteral("select * from fkb where khkh= :khkh "), locking);
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    if (!q.next())
        return std::nullopt;
    ManualCard c = cardFrom(q);
    c.sfymm = typeAsksPassword(db, c.klx);
    return c;
}

// Expects r to hold the bill number, card, balances and payment method already, so it must run
// after those are set.
void insertRecord(Database& db, const ManualConsumptionInput& in, const ManualConsumptionResult& r,
                  const QString& operatorName, const QDateTime& now) {
    Query q(db,
            QStringLiteral(
                "insert into js_jsmxb(djh,khkh,khmc,klx,kzk,sflb,dwje,kssj,jssj,sc,zje,zkhje,yye,xye,rq,drq,"
                "czy,kbz,bzsm,skfs,zjer)"
                " values(:djh,:khkh,:khmc,:klx,:kzk,:sflb,:dwje,:kssj,:jssj,:sc,:zje,:zkhje,:yye,:xye,:rq,"
                ":drq,:czy,:kbz,:bzsm,:skfs,:zjer) "));
    // Nothing was timed, so the start is NULL, the duration and unit price are 0, and the end is
    // the moment of saving. The amount after discount goes into both zkhje and zjer. kbz records
    // whether the stored value paid, so a count card is written as "否" even if its own kbz is "是".
    q.bind(QStringLiteral("djh"), r.djh)
        .bind(QStringLiteral("khkh"), r.card.khkh)
        .bind(QStringLiteral("khmc"), r.card.khmc)
        .bind(QStringLiteral("klx"), r.card.klx)
        .bindNumber(QStringLiteral("kzk"), in.kzk)
        .bind(QStringLiteral("sflb"), QStringLiteral(" "))
        .bindMoney(QStringLiteral("dwje"), 0)
        .bindNull(QStringLiteral("kssj"))
        .bindDateTime(QStringLiteral("jssj"), now)
        .bindNumber(QStringLiteral("sc"), 0)
        .bindMoney(QStringLiteral("zje"), in.amount)
        .bindMoney(QStringLiteral("zkhje"), in.discounted)
        .bindMoney(QStringLiteral("yye"), r.before)
        .bindMoney(QStringLiteral("xye"), r.after)
        .bindDateTime(QStringLiteral("rq"), now)
        .bindDate(QStringLiteral("drq"), now.date())
        .bind(QStringLiteral("czy"), operatorName)
        .bind(QStringLiteral("kbz"), r.card.storedValue() ? yes : no)
        .bind(QStringLiteral("bzsm"), in.remark)
        .bind(QStringLiteral("skfs"), r.paymentMethod)
        .bindMoney(QStringLiteral("zjer"), in.discounted);
    q.exec();
}

// The stored value pays, relative to itself and only while it holds the amount.
void debitStoredValue(Database& db, const QString& khkh, double amount) {
    // The balance test sits in the update itself, so check and debit cannot drift apart: with 40
    // stored and 45 to pay, no row matches and the charge is refused. The one amount is bound
    // twice, as t0 to subtract and as t1 to compare.
    Query q(db, QStringLiteral("update fkb set ye=%1  where khkh= :khkh and %2>= :t1 ")
                    .arg(amountSql(QStringLiteral("ye- :t0")), amountSql(QStringLiteral("ye"))));
    q.bindMoney(QStringLiteral("t0"), amount).bindMoney(QStringLiteral("t1"), amount);
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    if (q.rowsAffected() != 1)
        throw SettlementRefused(kBalanceBelowTotalMessage);
}

// A card paid at the desk keeps its balance; its ride columns are cleared, as the per-use
// charge clears them. It does not ride (refused before), so no ride is ended.
void clearRideColumns(Database& db, const QString& khkh) {
    // The idle condition repeats the ride check inside the update. If the card is not idle at this
    // point, no row changes and the exception stops the save before its commit.
    Query q(db, QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,bzsm= :bzsm,sdf= :sdf,sdsj= :sdsj,"
                               "yjrq= :yjrq,xhrs= :xhrs  where khkh= :khkh and sfzy= :idle "));
    q.bindNull(QStringLiteral("kssj"))
        .bind(QStringLiteral("sfzy"), no)
        .bind(QStringLiteral("bzsm"), QString())
        .bind(QStringLiteral("sdf"), no)
        .bindNull(QStringLiteral("sdsj"))
        .bindNull(QStringLiteral("yjrq"))
        .bindNumber(QStringLiteral("xhrs"), 0)
        .bind(QStringLiteral("khkh"), khkh)
        .bind(QStringLiteral("idle"), no);
    q.exec();
    if (q.rowsAffected() != 1)
        throw SettlementRefused(kManualRidingMessage);
}

} // namespace

// Takes three parameters that must all be bound before it runs.
const QString kManualCardLookup = QStringLiteral(
    "select * from fkb where (snr like :sswe or khkh like :khkh or tell like :tell )  order by khkh ");

// Typing 138 binds "138%" to all three columns, so one box serves chip serial, card number and
// phone. Empty text becomes "%", which matches any value that is not NULL.
void bindManualCardLookup(Query& q, const QString& typed) {
    const QString prefix = typed + u'%';
    q.bind(QStringLiteral("sswe"), prefix)
        .bind(QStringLiteral("khkh"), prefix)
        .bind(QStringLiteral("tell"), prefix);
}

// Both conditions matter: a count card's ye is a number of uses, so debiting money from it would
// corrupt the count.
bool ManualCard::storedValue() const {
    return kbz == yes && klx != cardtypes::count;
}

// Builds the card from a row the lookup already fetched, without reading fkb again. The result is
// what saveManualConsumption later expects as `checked`.
ManualCard manualCardOf(const RowValues& row, Database& db) {
    ManualCard c = cardFrom(row);
    c.sfymm = typeAsksPassword(db, c.klx);
    return c;
}

// Takes no update lock, so the values may be out of date by the time of the save, which reads them
// again.
std::optional<ManualCard> readManualCard(Database& db, const QString& khkh) {
    return cardRow(db, khkh, Query::Plain);
}

// The first failing check decides the message, so the order here is the order in which the
// operator is told.
QString manualConsumptionRefusal(const ManualConsumptionInput& in) {
    if (in.khkh.isEmpty())
        return kCardNumberEmptyMessage;
    if (in.paymentMethod.isEmpty())
        return kNoPaymentMethodMessage;
    if (!positiveAmount(in.amount))
        return kManualAmountMessage;
    if (!positiveAmount(in.discounted))
        return kManualDiscountedMessage;
    // Compares with the amount after discount, since that is what the card pays: 45 shown covers
    // 50 discounted to 45. This is an early answer only; the save tests the stored balance again.
    if (in.storedValueShown && amountBelow(in.balanceShown, in.discounted))
        return kBalanceBelowTotalMessage;
    return {};
}

// An empty flag therefore also refuses the card.
QString manualCardRefusal(const ManualCard& card) {
    // As the swipe reads the ride flag: anything but "否" rides.
    return card.sfzy != no ? kManualRidingMessage : QString();
}

// The order is refuse, number, record, charge, points, commit. `checked` must be the card whose
// password was asked; it is used only for comparison, and the values charged come from the locked
// row.
ManualConsumptionResult saveManualConsumption(Database& db, const ManualConsumptionInput& in,
                                              const ManualCard& checked, const QString& operatorName,
                                              const QDateTime& now) {
    const QString refused = manualConsumptionRefusal(in);
    if (!refused.isEmpty())
        throw UserError(refused);
    ManualConsumptionResult r;
    Transaction t(db);
    // The lock comes before every comparison below, so what they find still holds when the writes
    // run.
    const std::optional<ManualCard> card = cardRow(db, in.khkh, Query::ForUpdate);
    if (!card)
        throw SettlementRefused(kManualCardUnknownMessage.arg(in.khkh));
    // The password was asked by the type read before: a type, kind or password changed since
    // would charge the card by rules it no longer has.
    if (card->klx != checked.klx || card->kbz != checked.kbz || card->mm != checked.mm)
        throw SettlementRefused(kManualCardChangedMessage);
    // Reported lost at another desk since the card was looked up.
    if (isCardLost(db, card->khkh))
        throw SettlementRefused(kCardLostMessage);
    const QString riding = manualCardRefusal(*card);
    if (!riding.isEmpty())
        throw SettlementRefused(riding);
    r.card = *card;
    if (card->storedValue()) {
        if (amountBelow(card->ye, in.discounted))
            throw SettlementRefused(kBalanceBelowTotalMessage);
        r.before = card->ye;
        // With 100 stored and 50 discounted to 45, before is 100 and after is 55. For a desk
        // payment both keep their default of 0.
        r.after = roundMoney(card->ye - in.discounted);
        r.paymentMethod = memberCard;
    } else {
        r.paymentMethod = in.paymentMethod;
    }
    settlementStep(QStringLiteral("生成消费单号"), [&] { r.djh = nextConsumptionBillNumber(db); });
    t.describe(card->khkh, r.djh);
    settlementStep(QStringLiteral("写入消费记录"), [&] { insertRecord(db, in, r, operatorName, now); });
    if (card->storedValue())
        settlementStep(QStringLiteral("扣除卡中金额"),
                       [&] { debitStoredValue(db, card->khkh, in.discounted); });
    else
        settlementStep(QStringLiteral("更新卡状态"), [&] { clearRideColumns(db, card->khkh); });
    // Points are earned on the amount after discount, whichever way it was paid. The empty last
    // field is the remark, which bookPoints stores as NULL.
    settlementStep(QStringLiteral("记录积分"), [&] {
        r.points = bookPoints(
            db, {card->khkh, card->khmc, card->klx, in.discounted, operatorName, now.date(), r.djh, {}},
            PointsIncrement::Exact);
    });
    settlementStep(QStringLiteral("提交"), [&] { t.commit(); });
    return r;
}

// Works from the values passed in and reads no card, so the caller must pass the balance from
// before the charge. With 100 before and 45 paid, ye shows 100 and lastye 55; for a desk payment
// lastye is 0.
ReportRow manualReceipt(const ManualConsumptionInput& in, const QString& khmc, const QString& klx,
                        double balance, bool storedValue, const QString& paymentMethod) {
    return {
        {QStringLiteral("khkh"), in.khkh},
        {QStringLiteral("khmc"), khmc},
        {QStringLiteral("kzk"), in.kzk},
        {QStringLiteral("cx"), klx},
        {QStringLiteral("yjje"), 0},
        {QStringLiteral("jssj"), QVariant()},
        {QStringLiteral("sc"), 0},
        {QStringLiteral("xhje"), in.amount},
        {QStringLiteral("yhhje"), in.discounted},
        {QStringLiteral("czy"), shared.operatorName},
        {QStringLiteral("sydw"), globalSettings->strsydw},
        {QStringLiteral("kssj"), QString()},
        {QStringLiteral("ye"), balance},
        {QStringLiteral("klx"), klx},
        {QStringLiteral("lastye"), storedValue ? balance - in.discounted : 0.0},
        {QStringLiteral("xhrs"), 0},
        {QStringLiteral("skfs"), paymentMethod},
    };
}
