#pragma once

#include "platform/db/database.h"
#include "platform/report/reporttemplate.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Starting a timed ride on an idle member card.

// What the operator confirms in the member start, read from its boxes.
struct MemberStartInput {
    QString khkh;
    QString khmc;
    QString klx;
    QString cx; // the charging item chosen
    QString remark;
    QDateTime validUntil; // invalid: no limit
    double balance = 0;   // as shown
    double deposit = 0;   // as shown; the card holds none
    double riders = 1;    // vehicles or people
    QDateTime start;      // the moment the dialog was shown
};

// Why the start must not run, checked before anything is written; empty when it may. The
// checks in order: card number, charging item, riders a whole number not below 0, deposit not
// below 0 and within the balance (not asked of count and period cards), validity through its
// whole day.
QString memberStartRefusal(const MemberStartInput& input, const QDate& today);

// Riders (vehicles or people) are counted in whole numbers, 0 and up.
bool ridersAreWhole(double riders);

// Marks the card as riding from input.start, with its item, remark, riders and operator, no
// deposit held, and no lock: a lock left from an earlier ride must not end this one.
// Writes nothing else (not the balance). Only an idle card starts: a card that rides already
// (another desk started it since the swipe) is left as it is and UserError says so
// (kRideStartedElsewhereMessage). Throws DbError.
void startMemberRide(Database& db, const MemberStartInput& input, const QString& operatorName,
                     const QDateTime& now);

// Why a start that changed no row wrote nothing: the card is not there, or it rides already.
QString rideNotStartedMessage(Database& db, const QString& khkh);

// The SMS of a start, when the setting strfdxr is exactly "Y" and the holder has a phone:
// "收费项目名称:" + item + " " + start text + the advert strdxgg. Errors are swallowed: the
// start stands whatever the sender does.
void sendRideStartSms(const QString& phone, const QString& item, const QString& startText);

// The start receipt's buffer row (tb_fyksbb): the values shown, the operator and the header.
ReportRow memberStartReceipt(const MemberStartInput& input);

inline const QString kCardNumberEmptyMessage = QStringLiteral("卡号不能为空！");
inline const QString kNoChargingItemMessage = QStringLiteral("收费项目名称不能为空！");
inline const QString kRidersNotWholeMessage = QStringLiteral("消费人数必须是不小于0的整数！");
inline const QString kNegativeDepositMessage = QStringLiteral("押金不能小于0！");
inline const QString kRideStartedElsewhereMessage =
    QStringLiteral("此卡已经开始计时（可能在其他收银台），请重新刷卡！");
