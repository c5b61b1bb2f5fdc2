#pragma once

#include "platform/db/database.h"
#include "rental/timingmode.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The ride values of a card row (fkb) that its fee depends on; the dispatcher fills them
// from the card it settles.
struct RideCard {
    QString khkh;    // card number: its goods on account are added
    QString cx;      // charging item: selects the timing mode
    QDateTime kssj;  // ride start; invalid when the row has none
    QString sdf;     // lock flag: "否" = not locked, any other value = locked
    QDateTime sdsj;  // lock time; invalid when empty or unreadable
    double kzk = 10; // discount in tenths (10 = none); an empty discount reads as 0
    double xhrs = 1; // vehicles (people) of the ride
};

// Why a ride cannot be priced. Each refusal has its message below; the settlement must not
// open for it.
enum class FeeState {
    Ok,
    NoStartTime,    // riding without a start time: it would be priced from the zero date
    BadLockTime,    // locked, but the lock time is empty or unreadable
    BadEndTime,     // not locked, and the end (now) is no valid date-time
    EndBeforeStart, // the end (lock time, or now) lies before the start: the fee would be 0 or less
};

inline const QString kNoStartTimeMessage = QStringLiteral("此卡没有开始计时时间，不能结算！");
inline const QString kBadLockTimeMessage =
    QStringLiteral("此卡的锁定时间不对，不能结算！请先在卡状态查询里重新锁定此卡！");
inline const QString kBadEndTimeMessage = QStringLiteral("此卡的结束时间不对，不能结算！");
inline const QString kEndBeforeStartMessage =
    QStringLiteral("此卡的结束时间早于开始计时时间，不能结算！请先在卡状态查询里检查锁定时间！");

// What the settlement dialogs show and store.
struct TimedFee {
    FeeState state = FeeState::Ok;
    QString endText;       // end of the ride as shown
    qint64 minutes = 0;    // M: whole minutes of the ride
    double hours = 0;      // H: M / 60 to one decimal
    double timeFee = 0;    // F: the timing mode's fee times the vehicles
    double discounted = 0; // Fd: F x kzk / 10, not rounded
    double goods = 0;      // G: the card's goods on account
    double total = 0;      // T: Fd + G

    bool ok() const { return state == FeeState::Ok; }
    // The message that refuses the settlement; empty when ok().
    QString refusal() const;
};

// Prices a riding card at `now` (a locked card at its lock time). The ride lasts from its
// written start to its written end, date and time of day as they stand, whatever the time
// zone's changes to and from summer time between them. Reads the timing mode of its charging
// item and its goods on account; writes nothing. Throws DbError.
TimedFee computeTimedFee(Database& db, const RideCard& card, const QDateTime& now);

// The 30-minute ladder. The step of a rest of `minutes`: 0 within the grace minutes, else
// the first k of 1..49 whose bound grace + 30 x k holds it (bounds inclusive); nullopt beyond
// step 49.
std::optional<int> ladderStep(double graceMinutes, double minutes);
// The ladder's price of a rest of `minutes`: the step's price rounded to one decimal; 0
// within the grace minutes and beyond step 49.
double ladderPrice(const TimingMode& mode, double minutes);
// The ladder by whole days: each whole day of `minutes` at the 24-hour price hxs24 (not
// rounded), the rest of the last day on the ladder.
double ladderFeeByDays(const TimingMode& mode, qint64 minutes);

// Seconds from a ride's written start to its written end: both taken as the date and time of
// day they say, in whole seconds, whatever summer time did between them.
qint64 writtenSecondsBetween(const QDateTime& start, const QDateTime& end);
