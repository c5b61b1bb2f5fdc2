/*
 * Starts a ride on an idle member card and produces what follows from it. memberStartRefusal
 * checks only the values it is given and touches no database, so startMemberRide guards the card's
 * state again in its own update and throws when no row changed. The SMS and the receipt row are
 * separate calls that write nothing to the card.
 */
#include "rental/ridestart.h"

#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "platform/devices/smssender.h"
#include "platform/usererror.h"
#include "shell/global.h"
#include "shell/helpers.h"
#include "shell/sharedstate.h"

#include <cmath>

// The first check that fails decides the message, so the order of the checks is what the operator
// sees.
QString memberStartRefusal(const MemberStartInput& in, const QDate& today) {
    if (in.khkh.isEmpty())
        return kCardNumberEmptyMessage;
    if (in.cx.isEmpty())
        return kNoChargingItemMessage;
    if (!ridersAreWhole(in.riders))
        return kRidersNotWholeMessage;
    if (in.deposit < 0)
        return kNegativeDepositMessage;
    const bool noDeposit = in.klx == cardtypes::count || cardtypes::isPeriod(in.klx);
    if (!noDeposit && amountBelow(in.balance, in.deposit))
        return QStringLiteral("卡中金额不足付押金，请先充值！");
    // The limit is compared with the start of today, so a card valid until the 10th at 00:00 still
    // starts at any hour of the 10th and is refused from the 11th.
    if (in.validUntil.isValid() && today.startOfDay() > in.validUntil)
        return QStringLiteral("卡有效期到了，请先充值再刷卡！");
    return {};
}

bool ridersAreWhole(double riders) {
    // 2.5 truncates to 2 and is refused; NaN fails the first comparison and is refused as well.
    return riders >= 0 && std::trunc(riders) == riders;
}

void startMemberRide(Database& db, const MemberStartInput& in, const QString& operatorName,
                     const QDateTime& now) {
    // The condition on :idle makes the check and the write one step: when two desks start the same
    // card, the second update matches no row.
    const QString statement =
        QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,cx= :cx,bzsm= :bzsm,yjyj= :yjyj,yjrq= :yjrq,"
                       "czy= :czy,xhrs= :xhrs,sdf= :sdf,sdsj= :sdsj where khkh= :khkh and sfzy= :idle");
    // One statement, in a transaction all the same: should its answer be lost, the commit
    // learns whether the ride started.
    Transaction t(db);
    t.describe(in.khkh);
    Query q(db, statement);
    q.bindDateTime(QStringLiteral("kssj"), in.start)
        .bind(QStringLiteral("sfzy"), QStringLiteral("是"))
        .bind(QStringLiteral("cx"), in.cx)
        .bind(QStringLiteral("bzsm"), in.remark)
        .bindMoney(QStringLiteral("yjyj"), 0)
        .bindDateTime(QStringLiteral("yjrq"), now)
        .bind(QStringLiteral("czy"), operatorName)
        .bindNumber(QStringLiteral("xhrs"), in.riders)
        .bind(QStringLiteral("sdf"), QStringLiteral("否"))
        .bindNull(QStringLiteral("sdsj"))
        .bind(QStringLiteral("khkh"), in.khkh)
        .bind(QStringLiteral("idle"), QStringLiteral("否"));
    q.exec();
    // Throwing here leaves before the commit. The message is looked up on the same database while
    // the transaction is still open.
    if (q.rowsAffected() != 1)
        throw UserError(rideNotStartedMessage(db, in.khkh));
    t.commit();
}

QString rideNotStartedMessage(Database& db, const QString& khkh) {
    Query q(db, QStringLiteral("select count(*) as expr1001 from fkb where khkh= :khkh "));
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    // A count without grouping yields one row even when no card matches, so the result of next is
    // not tested.
    q.next();
    if (q.integer(QStringLiteral("expr1001")) == 0)
        return QStringLiteral("没有找到卡号为%1的卡！").arg(khkh);
    return kRideStartedElsewhereMessage;
}

void sendRideStartSms(const QString& phone, const QString& item, const QString& startText) {
    if (globalSettings->strfdxr != QStringLiteral("Y") || phone.isEmpty())
        return;
    try {
        smsSender().Sms_Send(phone, QStringLiteral("收费项目名称:") + item + u' ' + startText +
                                        globalSettings->strdxgg);
    } catch (...) {
        // The sender's troubles never undo a start.
    }
}

// The deposit printed is the one shown in the dialog, although startMemberRide stores 0 in yjyj.
// The operator comes from the shared state here, not from a parameter as in startMemberRide.
ReportRow memberStartReceipt(const MemberStartInput& in) {
    return {
        {QStringLiteral("khkh"), in.khkh},
        {QStringLiteral("khmc"), in.khmc},
        {QStringLiteral("ye"), in.balance},
        {QStringLiteral("cx"), in.cx},
        {QStringLiteral("yjje"), in.deposit},
        {QStringLiteral("klx"), in.klx},
        {QStringLiteral("kssj"), in.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("czy"), shared.operatorName},
        {QStringLiteral("sydw"), globalSettings->strsydw},
        {QStringLiteral("xhrs"), in.riders},
        {QStringLiteral("bzsm"), in.remark},
        {QStringLiteral("yxrq"), dateTimeText(in.validUntil)},
    };
}
