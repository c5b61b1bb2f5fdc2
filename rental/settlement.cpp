/*
 * Settles a finished ride on a member card or a vehicle card within one database transaction. Both
 * settlements first refuse bad input without touching the database, then hand their own writes to
 * settleRide as a callback; settleRide locks the card, compares its start with the one shown,
 * draws the bill number, runs the callback, marks the goods lines and commits. The writes run
 * through settlementStep, so a failure carries the name of its operation while a refusal keeps its
 * own text. The receipt functions build report rows from the same input and write nothing.
 */
#include "rental/settlement.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "rental/points.h"
#include "rental/receipts.h"
#include "rental/ridestart.h"
#include "rental/swipe.h"
#include "rental/vehiclestart.h"
#include "shell/billnumbers.h"
#include "shell/global.h"
#include "shell/helpers.h"
#include "shell/sharedstate.h"

// Keeps the operation apart from the text, so a caller can read it without parsing. The
// two-argument arg fills %1 and %2 in one pass, so a percent sign inside either argument is not
// taken for a placeholder.
SettlementError::SettlementError(const QString& operation, const QString& reason)
    : UserError(QStringLiteral("结算没有完成，已全部撤销。出错的操作：%1\n%2").arg(operation, reason)),
      operation_(operation) {}

void settlementStep(const QString& operation, const std::function<void()>& step) {
    // SettlementError and SettlementRefused derive from UserError, so the UserError handler has to
    // come last: placed earlier it would wrap a refusal as a failed operation, or put one
    // settlement message inside another.
    try {
        step();
    } catch (const DbError& e) {
        // A settlement that may have been stored is not said undone: its own message goes on.
        if (e.kind() == DbError::Kind::Unknown)
            throw;
        throw SettlementError(operation, e.message());
    } catch (const SettlementError&) {
        throw;
    } catch (const SettlementRefused&) {
        throw;
    } catch (const UserError& e) {
        throw SettlementError(operation, e.text());
    }
}

LockedCard lockCard(Database& db, const QString& khkh) {
    // Without ForUpdate a second desk could read the same riding state and balance before this
    // settlement commits.
    Query q(db, QStringLiteral("select * from fkb where khkh= :khkh "), Query::ForUpdate);
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    if (!q.next())
        throw UserError(QStringLiteral("没有找到卡号为%1的卡！").arg(khkh));
    return {q.text(QStringLiteral("sfzy")), q.dateTime(QStringLiteral("kssj")),
            q.number(QStringLiteral("ye"))};
}

void markGoodsPaid(Database& db, const QString& djh, const QString& khkh, const QList<qint64>& lines) {
    for (const qint64 iid : lines) {
        Query q(db,
                QStringLiteral("update js_spxhmxb set djh= :djh,sfjz= :t0 where khkh= :khkh and sfjz= :t1 "
                               "and iid= :iid"));
        q.bind(QStringLiteral("djh"), djh)
            .bind(QStringLiteral("t0"), QStringLiteral("是"))
            .bind(QStringLiteral("khkh"), khkh)
            .bind(QStringLiteral("t1"), QStringLiteral("否"))
            .bindInt(QStringLiteral("iid"), iid);
        q.exec();
        if (q.rowsAffected() != 1)
            throw UserError(QStringLiteral("此卡的商品消费已在别处结账或删除，请重新刷卡结算！"));
    }
}

namespace {

// What every ride settlement refuses alike: amounts typed below 0.
QString typedAmountsRefusal(const RideSettlementInput& in) {
    // Values of exactly 0 pass, and an empty result means no objection.
    if (in.timeFee < 0)
        return kNegativeTimeFeeMessage;
    if (in.kzk < 0)
        return kNegativeDiscountMessage;
    return {};
}

} // namespace

QString memberSettlementRefusal(const MemberSettlementInput& input) {
    if (input.khkh.isEmpty())
        return kCardNumberEmptyMessage;
    if (input.total < 0)
        return kNegativeTotalMessage;
    // The balance shown may be old, so this is an early answer; settleMemberRide asks again with
    // the stored balance under the lock. A shown balance of 50 with a total of 60 stops here,
    // unless it is a period card.
    if (!cardtypes::isPeriod(input.klx) && amountBelow(input.balanceShown, input.total))
        return kBalanceBelowTotalMessage;
    return typedAmountsRefusal(input);
}

namespace {

// The ride the dialog showed is still the card's: it rides, from the same start. Compared as
// written, in whole seconds.
bool ridesFrom(const LockedCard& card, const QDateTime& shownStart) {
    // An empty stored start fails before the comparison, so a card without a start does not count
    // as riding, whatever was shown.
    return card.sfzy == QStringLiteral("是") && card.kssj.isValid() &&
           Query::dateTimeText(card.kssj) == Query::dateTimeText(shownStart);
}

// The frame of every ride settlement, in one transaction: the card locked and still riding
// from the start shown, the bill number, the ride's own writes, the goods lines the fee
// included, the commit. A second desk settling the same ride waits for the lock, then finds
// the card idle and is refused.
SettlementResult settleRide(Database& db, const RideSettlementInput& in,
                            const std::function<void(const QString& djh, const LockedCard& card,
                                                     SettlementResult& result)>& writeRide) {
    SettlementResult result;
    // Opened before the card is read, because the row lock lasts as long as the transaction. A
    // throw below leaves this scope without the commit.
    Transaction t(db);
    LockedCard card;
    settlementStep(QStringLiteral("读取卡信息"), [&] { card = lockCard(db, in.khkh); });
    // This check has to follow the lock; before it, another desk could still end the ride between
    // the check and the writes.
    if (!ridesFrom(card, in.shownStart))
        throw SettlementRefused(kRideSettledElsewhereMessage);
    settlementStep(QStringLiteral("生成消费单号"), [&] { result.djh = nextConsumptionBillNumber(db); });
    t.describe(in.khkh, result.djh);
    // The callback gets the card as read under the lock and may fill in the balances of result;
    // djh is already set.
    writeRide(result.djh, card, result);
    if (in.goods != 0)
        settlementStep(QStringLiteral("结算挂账商品"),
                       [&] { markGoodsPaid(db, result.djh, in.khkh, in.goodsLines); });
    settlementStep(QStringLiteral("提交"), [&] { t.commit(); });
    return result;
}

// The record's columns that every ride settlement writes alike.
void bindRideRecord(Query& q, const RideSettlementInput& in, const QString& djh, const QString& operatorName,
                    const QDateTime& now) {
    // Leaves kssj, kbz, skfs and the remaining amounts to the caller, since the two kinds of ride
    // fill them differently. A statement passed here must name all these placeholders. rq and drq
    // come from the same now, so day and time stamp agree.
    q.bind(QStringLiteral("djh"), djh)
        .bind(QStringLiteral("khkh"), in.khkh)
        .bind(QStringLiteral("khmc"), in.khmc)
        .bind(QStringLiteral("klx"), in.klx)
        .bindNumber(QStringLiteral("kzk"), in.kzk)
        .bind(QStringLiteral("sflb"), in.sflb)
        .bindMoney(QStringLiteral("dwje"), 0)
        .bindDateTime(QStringLiteral("jssj"), in.end)
        .bindNumber(QStringLiteral("sc"), in.hours)
        .bindDateTime(QStringLiteral("rq"), now)
        .bindDate(QStringLiteral("drq"), now.date())
        .bind(QStringLiteral("czy"), operatorName)
        .bind(QStringLiteral("bzsm"), in.remark)
        .bindNumber(QStringLiteral("xhrs"), in.riders);
}

// The condition under which every settlement ends a ride: the card still rides from the start
// shown. The statement says "where khkh= :khkh and sfzy= :riding and kssj= :shown".
const QString kStillRiding = QStringLiteral(" where khkh= :khkh and sfzy= :riding and kssj= :shown ");

// The ride columns that every settlement empties: idle, unlocked, no start, no riders, no
// renter. The times are NULL, never an empty text. Binds kStillRiding's values as well.
void bindEndedRide(Query& q, const RideSettlementInput& in) {
    // The condition needs its own placeholders because sfzy and kssj occur twice in the statement:
    // riding is 是 while sfzy is being set to 否, and shown holds the old start while kssj becomes
    // NULL.
    q.bind(QStringLiteral("riding"), QStringLiteral("是"))
        .bindDateTime(QStringLiteral("shown"), in.shownStart);
    q.bindNull(QStringLiteral("kssj"))
        .bind(QStringLiteral("sfzy"), QStringLiteral("否"))
        .bind(QStringLiteral("bzsm"), QString())
        .bind(QStringLiteral("sdf"), QStringLiteral("否"))
        .bindNull(QStringLiteral("sdsj"))
        .bindNull(QStringLiteral("yjrq"))
        .bindNumber(QStringLiteral("xhrs"), 0)
        .bind(QStringLiteral("xmz"), QString())
        .bind(QStringLiteral("sfzhz"), QString())
        .bind(QStringLiteral("lxdh"), QString())
        .bind(QStringLiteral("khkh"), in.khkh);
}

// The deposit, the running fee and the operator of the ride, emptied with it.
void bindClearedDeposit(Query& q) {
    // Kept apart from bindEndedRide because the period card's update has none of these four
    // placeholders.
    q.bindMoney(QStringLiteral("yjyj"), 0)
        .bindMoney(QStringLiteral("dqxhje"), 0)
        .bindNumber(QStringLiteral("sc"), 0)
        .bind(QStringLiteral("czy"), QString());
}

// Takes the balance from the locked row, not from the screen. With 100 stored and a total of 30,
// yye is 100, xye 70 and zjer 30; for a period card these are 0, while hours, discount and riders
// are still recorded.
void insertMemberRecord(Database& db, const MemberSettlementInput& in, const LockedCard& stored,
                        const QString& djh, const QString& operatorName, const QDateTime& now) {
    // A period card has no stored value: its record carries no amounts.
    const bool period = cardtypes::isPeriod(in.klx);
    const auto amount = [period](double value) { return period ? 0.0 : value; };
    const QString statement = QStringLiteral(
        "insert into js_jsmxb(djh,khkh,khmc,klx,kzk,sflb,dwje,kssj,jssj,sc,zje,zkhje,yye,xye,rq,"
        "drq,czy,kbz,bzsm,spzkhje,zjer,xhrs,skfs)"
        " values(:djh,:khkh,:khmc,:klx,:kzk,:sflb,:dwje,:kssj,:jssj,:sc,:zje,:zkhje,:yye,:xye,:rq,"
        ":drq,:czy,:kbz,:bzsm,:spzkhje,:zjer,:xhrs,:skfs) ");
    Query q(db, statement);
    bindRideRecord(q, in, djh, operatorName, now);
    q.bindDateTime(QStringLiteral("kssj"), stored.kssj)
        .bindMoney(QStringLiteral("zje"), amount(in.timeFee))
        .bindMoney(QStringLiteral("zkhje"), amount(in.discounted))
        .bindMoney(QStringLiteral("yye"), amount(stored.ye))
        .bindMoney(QStringLiteral("xye"), amount(stored.ye - in.total))
        .bind(QStringLiteral("kbz"), QStringLiteral("是"))
        .bindMoney(QStringLiteral("spzkhje"), amount(in.goods))
        .bindMoney(QStringLiteral("zjer"), amount(in.total))
        .bind(QStringLiteral("skfs"), QStringLiteral("会员卡"));
    q.exec();
}

// Ends the ride on a member card and debits its stored value (a period card's is set to 0);
// its charging item goes with the ride. The ride ends only if it still rides from the start
// shown, and the debit is relative to the stored value and only while that covers it.
void endMemberRide(Database& db, const MemberSettlementInput& in, const LockedCard& stored) {
    const bool period = cardtypes::isPeriod(in.klx);
    // Rounded once, so that the amount subtracted, the amount compared in the condition and the
    // one settleMemberRide checked are the same.
    const double debit = period ? 0.0 : roundTo(in.total, 2);
    // The placeholder :t0 has two roles: for a period card it is the new balance, 0; otherwise it
    // is the amount taken off ye. The second statement works on the column itself, not on the
    // value read earlier, and also requires that ye covers :t1.
    const QString statement =
        period ? QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,ye= :t0,bzsm= :bzsm,sdf= :sdf,"
                                "sdsj= :sdsj,cx= :cx,yjrq= :yjrq,xhrs= :xhrs,xmz= :xmz,sfzhz= :sfzhz,"
                                "lxdh= :lxdh") +
                     kStillRiding
               : QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,ye=%1,bzsm= :bzsm,sdf= :sdf,"
                                "sdsj= :sdsj,cx= :cx,yjyj= :yjyj,dqxhje= :dqxhje,sc= :sc,yjrq= :yjrq,"
                                "czy= :czy,xhrs= :xhrs,xmz= :xmz,sfzhz= :sfzhz,lxdh= :lxdh")
                         .arg(amountSql(QStringLiteral("ye- :t0"))) +
                     kStillRiding + QStringLiteral("and %1>= :t1 ").arg(amountSql(QStringLiteral("ye")));
    Query q(db, statement);
    bindEndedRide(q, in);
    q.bindMoney(QStringLiteral("t0"), debit).bind(QStringLiteral("cx"), QString());
    // Only the statement for cards with stored value names :t1 and the deposit columns; the period
    // card's update leaves those columns as they are.
    if (!period) {
        q.bindMoney(QStringLiteral("t1"), debit);
        bindClearedDeposit(q);
    }
    q.exec();
    // No changed row means that a condition failed, and the balance read earlier picks the
    // message: 20 stored against a debit of 30 gives the balance text, otherwise the ride counts
    // as settled already.
    if (q.rowsAffected() != 1)
        throw SettlementRefused(!period && amountBelow(stored.ye, debit) ? kBalanceBelowTotalMessage
                                                                         : kRideSettledElsewhereMessage);
}

// The renter and the deposit go into the record because freeVehicleCard empties them on the card
// in the same transaction.
void insertVehicleRecord(Database& db, const VehicleSettlementInput& in, const QString& djh,
                         const QString& operatorName, const QDateTime& now) {
    const QString statement = QStringLiteral(
        "insert into js_jsmxb(djh,khkh,khmc,klx,kzk,sflb,dwje,kssj,jssj,sc,zje,zkhje,yye,xye,rq,drq,czy,kbz,"
        "bzsm,spzkhje,zjer,xhrs,skfs,yjje,xmz,sfzhz,lxdh)"
        " values(:djh,:khkh,:khmc,:klx,:kzk,:sflb,:dwje,:kssj,:jssj,:sc,:zje,:zkhje,:yye,:xye,:rq,:drq,:czy,"
        ":kbz,:bzsm,:spzkhje,:zjer,:xhrs,:skfs,:yjje,:xmz,:sfzhz,:lxdh ) ");
    Query q(db, statement);
    bindRideRecord(q, in, djh, operatorName, now);
    q.bindDateTime(QStringLiteral("kssj"), in.shownStart)
        .bindMoney(QStringLiteral("zje"), in.timeFee)
        .bindMoney(QStringLiteral("zkhje"), in.discounted)
        .bindMoney(QStringLiteral("yye"), 0)
        .bindMoney(QStringLiteral("xye"), 0)
        .bind(QStringLiteral("kbz"), QStringLiteral("否"))
        .bindMoney(QStringLiteral("spzkhje"), in.goods)
        .bindMoney(QStringLiteral("zjer"), in.total)
        .bind(QStringLiteral("skfs"), in.paymentMethod)
        .bindMoney(QStringLiteral("yjje"), in.deposit)
        .bind(QStringLiteral("xmz"), in.xmz)
        .bind(QStringLiteral("sfzhz"), in.sfzhz)
        .bind(QStringLiteral("lxdh"), in.lxdh);
    q.exec();
}

// Frees a vehicle card for its next renter: its balance and charging item stay.
void freeVehicleCard(Database& db, const VehicleSettlementInput& in) {
    Query q(db,
            QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,bzsm= :bzsm,sdf= :sdf,sdsj= :sdsj,"
                           "yjyj= :yjyj,dqxhje= :dqxhje,sc= :sc,yjrq= :yjrq,czy= :czy,xhrs= :xhrs,xmz= :xmz,"
                           "sfzhz= :sfzhz,lxdh= :lxdh,zwmc= :zwmc") +
                kStillRiding);
    bindEndedRide(q, in);
    bindClearedDeposit(q);
    q.bind(QStringLiteral("zwmc"), QString());
    q.exec();
    // The ride was already checked under the lock; this ties the update itself to it, and the
    // throw also takes back the record just inserted.
    if (q.rowsAffected() != 1)
        throw SettlementRefused(kRideSettledElsewhereMessage);
}

const QString kRecordStep = QStringLiteral("写入消费记录");

} // namespace

SettlementResult settleMemberRide(Database& db, const MemberSettlementInput& in, const QString& operatorName,
                                  const QDateTime& now) {
    // Runs before the transaction opens, so a refusal here takes no lock and no bill number.
    const QString refused = memberSettlementRefusal(in);
    if (!refused.isEmpty())
        throw UserError(refused);
    return settleRide(db, in, [&](const QString& djh, const LockedCard& stored, SettlementResult& result) {
        // Reported lost at another desk since the swipe.
        if (isCardLost(db, in.khkh))
            throw SettlementRefused(kCardLostMessage);
        // A period card skips this block and its result keeps both balances at 0. Otherwise take
        // 100 shown, 20 stored after a charge elsewhere and a total of 30: the early check passed
        // with 100, but the settlement is refused here.
        if (!cardtypes::isPeriod(in.klx)) {
            // The card's own balance counts, not the one shown: a top-up or a charge at another
            // desk since the swipe is taken into account.
            if (amountBelow(stored.ye, roundTo(in.total, 2)))
                throw SettlementRefused(kBalanceBelowTotalMessage);
            // insertMemberRecord writes yye and xye from the same expressions; change both
            // together, or the result no longer agrees with the record.
            result.balanceBefore = stored.ye;
            result.balanceAfter = stored.ye - in.total;
        }
        settlementStep(kRecordStep, [&] { insertMemberRecord(db, in, stored, djh, operatorName, now); });
        settlementStep(QStringLiteral("更新卡中金额和计时状态"), [&] { endMemberRide(db, in, stored); });
        // Booked before the commit, so a failure here undoes the debit as well.
        settlementStep(QStringLiteral("记录积分"), [&] {
            bookPoints(db, {in.khkh, in.khmc, in.klx, in.total, operatorName, now.date(), djh, {}},
                       PointsIncrement::Rounded);
        });
    });
}

ReportRow memberSettlementReceipt(const MemberSettlementInput& in) {
    const bool none = receiptShowsNoAmounts(in.klx);
    const auto amount = [none](double value) { return none ? 0.0 : value; };
    // With balanceShown 100 and a total of 30, ye prints 100 and lastye 70. The operator and sydw
    // come from shared program state, as it stands when the row is built.
    return {
        {QStringLiteral("khkh"), in.khkh},
        {QStringLiteral("khmc"), in.khmc},
        {QStringLiteral("kzk"), in.kzk},
        {QStringLiteral("cx"), in.sflb},
        {QStringLiteral("yjje"), amount(in.deposit)},
        {QStringLiteral("jssj"), in.end},
        {QStringLiteral("sc"), in.hours},
        {QStringLiteral("xhje"), amount(in.timeFee)},
        {QStringLiteral("yhhje"), amount(in.discounted)},
        {QStringLiteral("czy"), shared.operatorName},
        {QStringLiteral("sydw"), globalSettings->strsydw},
        {QStringLiteral("kssj"), timestampText(in.shownStart)},
        {QStringLiteral("ye"), amount(in.balanceShown)},
        {QStringLiteral("klx"), in.klx},
        {QStringLiteral("lastye"), amount(in.balanceShown - in.total)},
        {QStringLiteral("spzkhje"), amount(in.goods)},
        {QStringLiteral("zjer"), amount(in.total)},
        {QStringLiteral("xhrs"), in.riders},
        {QStringLiteral("bzsm"), in.remark},
        {QStringLiteral("skfs"), in.klx},
    };
}

// The order decides which message appears when several things are wrong: a missing payment method
// is told before a negative total.
QString vehicleSettlementRefusal(const VehicleSettlementInput& in) {
    if (in.khkh.isEmpty())
        return kCardNumberEmptyMessage;
    if (in.paymentMethod.isEmpty())
        return kNoPaymentMethodMessage;
    if (in.total < 0)
        return kVehicleNegativeTotalMessage;
    return typedAmountsRefusal(in);
}

SettlementResult settleVehicleRide(Database& db, const VehicleSettlementInput& in,
                                   const QString& operatorName, const QDateTime& now) {
    const QString refused = vehicleSettlementRefusal(in);
    if (!refused.isEmpty())
        throw UserError(refused);
    // The callback ignores the locked card and the result: the record uses the start shown, and
    // both balances stay 0.
    return settleRide(db, in, [&](const QString& djh, const LockedCard&, SettlementResult&) {
        settlementStep(kRecordStep, [&] { insertVehicleRecord(db, in, djh, operatorName, now); });
        settlementStep(QStringLiteral("更新计时状态"), [&] { freeVehicleCard(db, in); });
    });
}

// Has no ye or lastye, because the ride is paid at the desk and no card balance changes.
ReportRow vehicleSettlementReceipt(const VehicleSettlementInput& in) {
    return {
        {QStringLiteral("khkh"), in.khkh},
        {QStringLiteral("khmc"), in.khmc},
        {QStringLiteral("kzk"), in.kzk},
        {QStringLiteral("cx"), in.sflb},
        {QStringLiteral("yjje"), in.deposit},
        {QStringLiteral("jssj"), in.end},
        {QStringLiteral("sc"), in.hours},
        {QStringLiteral("xhje"), in.timeFee},
        {QStringLiteral("yhhje"), in.discounted},
        {QStringLiteral("czy"), shared.operatorName},
        {QStringLiteral("sydw"), globalSettings->strsydw},
        {QStringLiteral("kssj"), timestampText(in.shownStart)},
        {QStringLiteral("klx"), in.klx},
        {QStringLiteral("spzkhje"), in.goods},
        {QStringLiteral("zjer"), in.total},
        {QStringLiteral("xhrs"), in.riders},
        {QStringLiteral("bzsm"), in.remark},
        {QStringLiteral("skfs"), in.paymentMethod},
    };
}
