#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

// A change of vehicle during a ride, from the settlement dialogs' "换车", logged in x_hcb.
// On a member ride the card is the member's: the ride goes on on it and only the change is
// logged. On a vehicle card the card is the vehicle: the ride moves to another idle card of
// the same type, with everything that prices and settles it, and the renter's goods on account
// follow. Either happens only while the card still rides from the start the dialog showed.

// The replacement card that was swiped or typed (its number or chip serial), as the change
// dialog checks it on Enter.
struct ReplacementCheck {
    QString khkh, klx;       // the card found; empty when refused
    QString refusal;         // why it cannot take the ride; empty when it can
    bool clearBoxes = false; // a card of another type: both new boxes are emptied
};
// Found, idle, not reported lost and of the old card's type `oldKlx`.
ReplacementCheck checkReplacementCard(Database& db, const QString& typed, const QString& oldKlx);

struct MemberChangeInput {
    QString khkh;
    QDateTime shownStart; // the ride shown: the card must still ride from it
    QString remark;
};
// Logs the change (before and after the same card) with the ride's start and charging item;
// the card's hcsc becomes 0. Refused (UserError) when the ride is no longer the one shown.
void recordMemberChange(Database& db, const MemberChangeInput& input, const QDateTime& now);

struct VehicleChangeInput {
    QString oldKhkh;
    QDateTime shownStart; // the ride shown: the old card must still ride from it
    QString newCard;      // the replacement as typed: card number or chip serial
    QString remark;
};
struct VehicleChangeResult {
    QString khkh, klx; // the card that now carries the ride
};
// In one transaction, both cards locked in the order of their numbers: the replacement is
// checked again as on Enter; the new card takes the ride (start, deposit and its time,
// remark, renter, charging item, lock flag and time, vehicles, payment method, operator,
// running fee) only while it is idle; the old card is freed only while it still rides from the
// start shown; the old card's goods on account move to the new card; the change is logged.
// Refused (UserError) with nothing written: an empty or refused replacement, a ride no longer
// the one shown. Throws DbError, having written nothing.
VehicleChangeResult changeVehicle(Database& db, const VehicleChangeInput& input, const QDateTime& now);

inline const QString kReplacementNotFoundMessage = QStringLiteral("没有找到此车号");
inline const QString kReplacementInUseMessage = QStringLiteral("此卡号/车号已被使用！");
inline const QString kReplacementOtherTypeMessage = QStringLiteral("卡类型不同，请重新刷一张卡，再刷卡！");
inline const QString kReplacementLostMessage = QStringLiteral("此卡已经挂失!");
inline const QString kReplacementEmptyMessage = QStringLiteral("现车号不能为空！");
inline const QString kVehicleChangedMessage = QStringLiteral("换车成功！");
inline const QString kChangeRideGoneMessage =
    QStringLiteral("此卡的本次计时已经结算、取消或换车（可能在其他收银台），不能换车！");
