#pragma once

#include "platform/db/database.h"
#include "platform/report/reporttemplate.h"
#include "platform/usererror.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// Settling a riding card: every write of one settlement happens in one transaction, so that
// a failure leaves the card riding and nothing recorded, and the operator is told which
// operation failed.

// A settlement that failed and was rolled back; its text names the failed operation.
class SettlementError : public UserError {
public:
    SettlementError(const QString& operation, const QString& reason);
    const QString& operation() const { return operation_; }

private:
    QString operation_;
};

// A settlement refused because of what the database holds now (the ride was settled at
// another desk, the card holds too little): nothing was written, and its text tells the
// operator why, as it stands.
class SettlementRefused : public UserError {
public:
    using UserError::UserError;
};

// Runs one operation of a settlement; a DbError or UserError it throws becomes a
// SettlementError naming the operation ("写入消费记录"). A SettlementRefused passes as it is, and
// so does a DbError of unknown outcome (a commit whose answer was lost): it may be stored.
void settlementStep(const QString& operation, const std::function<void()>& step);

// The card row as a settlement finds it, read with the row locked until the transaction ends:
// every settlement and charge locks the card first and takes its bill number after, so that
// two desks wait for each other in one order.
struct LockedCard {
    QString sfzy;
    QDateTime kssj;
    double ye = 0;
};
LockedCard lockCard(Database& db, const QString& khkh); // throws UserError when there is no such card

// Marks the goods lines that the settled fee included as paid by the ride's bill number:
// exactly those lines, not lines posted since the swipe. A line that another desk settled
// in the meantime fails the settlement (its amount would be taken twice).
void markGoodsPaid(Database& db, const QString& djh, const QString& khkh, const QList<qint64>& lines);

// What the operator confirms in a ride settlement, read from its boxes.
struct RideSettlementInput {
    QString khkh, khmc, klx;
    QString sflb;   // the ride's charging item
    QString remark; // goes into the record; the card's remark is emptied
    double kzk = 10;
    double hours = 0;
    double timeFee = 0;
    double discounted = 0;
    double goods = 0; // the goods on account that the total includes
    double total = 0; // what the ride costs: only this amount counts
    double riders = 1;
    double deposit = 0;
    QDateTime shownStart; // the start as shown: the card must still ride from it
    QDateTime end;
    QList<qint64> goodsLines; // the open goods lines whose sum is `goods`
};

struct SettlementResult {
    QString djh;
    // The card's stored value before and after, as the record keeps them (yye, xye): read
    // with the card locked, so that they are the card's at the moment of the debit. 0 for a
    // card that holds no money.
    double balanceBefore = 0;
    double balanceAfter = 0;
};

// A member card pays from its stored value.
struct MemberSettlementInput : RideSettlementInput {
    double balanceShown = 0; // the balance when swiped
};

// Why the settlement must not run, checked before anything is written; empty when it may:
// card number, a total not below 0, the balance shown covering it (not asked of a period
// card), a time fee and a discount not below 0.
QString memberSettlementRefusal(const MemberSettlementInput& input);

// The member settlement in one transaction: the card locked, still riding from the start
// shown (else SettlementRefused with kRideSettledElsewhereMessage: another desk settled it)
// and not reported lost (else SettlementRefused with kCardLostMessage), bill number,
// consumption record with the stored balance before and after, the ride ended only if it
// still rides from that start, the stored value debited only if it holds the total (a period
// card's set to 0), the points, the goods lines. Throws SettlementRefused or SettlementError,
// having written nothing.
SettlementResult settleMemberRide(Database& db, const MemberSettlementInput& input,
                                  const QString& operatorName, const QDateTime& now);

// The settlement receipt's buffer row (tb_fyjsbb). A count or period card prints 0 for its
// amounts, as its record stores them; the balance after is balanceShown less the total. After
// a settlement, balanceShown is the balance the record holds (SettlementResult::balanceBefore).
ReportRow memberSettlementReceipt(const MemberSettlementInput& input);

// A vehicle card holds no money: the renter paid a deposit at the start and pays the ride
// at the desk, by the method chosen.
struct VehicleSettlementInput : RideSettlementInput {
    QString paymentMethod;
    QString xmz, sfzhz, lxdh; // the renter
};

// Why the vehicle settlement must not run, checked before anything is written; empty when it
// may: card number, payment method, a total, a time fee and a discount not below 0.
QString vehicleSettlementRefusal(const VehicleSettlementInput& input);

// The vehicle settlement in one transaction: the card locked and still riding from the start
// shown (else SettlementRefused), bill number, the record with the deposit, payment method and
// renter (the start as shown, no balances), the card freed only if it still rides from that
// start (its balance and charging item kept), the goods lines. No points. Throws
// SettlementRefused or SettlementError, having written nothing.
SettlementResult settleVehicleRide(Database& db, const VehicleSettlementInput& input,
                                   const QString& operatorName, const QDateTime& now);

// The vehicle settlement receipt's buffer row (tb_ffyjsbb).
ReportRow vehicleSettlementReceipt(const VehicleSettlementInput& input);

inline const QString kNegativeTotalMessage = QStringLiteral("合计消费金额不能小于0！");
inline const QString kVehicleNegativeTotalMessage = QStringLiteral("合计金额不能小于0！");
inline const QString kBalanceBelowTotalMessage = QStringLiteral("卡中金额不足付本次消费金额，请先充值！");
inline const QString kNegativeTimeFeeMessage = QStringLiteral("计时消费金额不能小于0！");
inline const QString kNegativeDiscountMessage = QStringLiteral("卡折扣不能小于0！");
inline const QString kRideSettledElsewhereMessage =
    QStringLiteral("此卡的本次计时已经结算（可能在其他收银台），不能重复结算！");
