#pragma once

#include "platform/db/database.h"
#include "rental/listselect.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The card status list: which cards it lists, and what the operator does from it to a
// running ride: lock it at a chosen time (the customer left without swiping), remove the lock,
// or cancel its start (logged in x_qxb). Each acts only on the ride the list showed: when the
// card was settled, cancelled or moved at another desk since, the operator is told and nothing
// is written.
namespace cardstatus {

struct Filter {
    QString search; // card number, name or phone: a prefix of any of them
    QString klx;    // "所有" or a card type
    enum class Riding { All, Riding, Idle } riding = Riding::All;
    QString paymentMethod; // "所有" or the method a vehicle ride was paid by
};

// "select * from fkb where (khkh like ... or khmc like ... or tell like ...)" with the
// conditions that are set, ordered by start and card number.
ListSelect select(const Filter& filter);

// A ride as the list showed it.
struct ListedRide {
    QString khkh;
    QString sfzy;
    QString sdf;
    QDateTime kssj; // invalid when the list showed none
};

// Why the list's row cannot be locked, before the lock time is asked; empty when it may.
QString lockRefusal(const ListedRide& ride);
// Locks the ride at `lockTime`, replacing an earlier lock. Refused (UserError): a lock time
// before the start; a ride that is no longer the one shown.
void lockRide(Database& db, const ListedRide& ride, const QDateTime& lockTime);

// Why the row's lock cannot be removed; empty when it may.
QString unlockRefusal(const ListedRide& ride);
// Removes the lock: of the ride shown, or of a card shown idle that is still idle.
void unlockRide(Database& db, const ListedRide& ride);

// Why the row's start cannot be cancelled; empty when it may.
QString cancelRefusal(const ListedRide& ride);
// Cancels the start: the card, as it is at the cancel, is logged in x_qxb with the reason,
// the day, the moment and the operator; the card goes idle without start, running fee,
// deposit or lock. No money moves. One transaction.
void cancelRideStart(Database& db, const ListedRide& ride, const QString& reason, const QString& operatorName,
                     const QDateTime& now);

// The newest photo of a renter (x_xhtpb), by ID number; empty when there is none.
QByteArray renterPhoto(Database& db, const QString& sfzh);

inline const QString kNotRidingLockMessage = QStringLiteral("您选择的记录没有开始计时，不能锁定！");
inline const QString kNotLockedMessage = QStringLiteral("您选择的记录没有被锁定，不能取消锁定！");
inline const QString kNotRidingCancelMessage = QStringLiteral("此卡没有开始计时，不用再取消");
inline const QString kLockBeforeStartMessage = QStringLiteral("锁定时间不能早于开始计时时间！");
inline const QString kRideChangedMessage =
    QStringLiteral("此卡的计时状态已经改变（可能在其他收银台结算、取消或换车），请重新查询！");

} // namespace cardstatus
