#include "rental/fee.h"

#include "platform/db/query.h"
#include "shell/helpers.h"

#include <QTimeZone>
#include <cmath>

namespace {

// An end of the ride as written: its date and time of day in whole seconds, read as they
// stand and not as a moment of the local time zone. A ride over a change to or from summer
// time then lasts what its written times say, as its whole days are counted.
QDateTime asWritten(const QDateTime& t) {
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()), QTimeZone::utc());
}

double goodsOnAccount(Database& db, const QString& khkh) {
    Query q(db, QStringLiteral(
                    "select sum(zkhje) as expr1001 from js_spxhmxb where khkh= :khkh and sfjz= :sfjz"));
    q.bind(QStringLiteral("khkh"), khkh).bind(QStringLiteral("sfjz"), QStringLiteral("否"));
    q.exec();
    q.next();
    return q.number(QStringLiteral("expr1001"));
}

// The timing mode's fee for one vehicle.
double modeFee(const TimingMode& mode, qint64 seconds) {
    const qint64 minutes = seconds / 60;
    if (mode.perMinute()) {
        const double exactMinutes = static_cast<double>(seconds) / 60.0;
        if (mode.graceMinutes() >= exactMinutes)
            return 0;
        // Whole days get no price of their own here: the minutes alone count.
        const double charged = std::trunc(static_cast<double>(minutes) - mode.graceMinutes());
        return roundTo(mode.avefzje * charged, 1);
    }
    return ladderFeeByDays(mode, minutes);
}

} // namespace

QString TimedFee::refusal() const {
    switch (state) {
    case FeeState::Ok:
        return {};
    case FeeState::NoStartTime:
        return kNoStartTimeMessage;
    case FeeState::BadLockTime:
        return kBadLockTimeMessage;
    case FeeState::BadEndTime:
        return kBadEndTimeMessage;
    case FeeState::EndBeforeStart:
        return kEndBeforeStartMessage;
    }
    return {};
}

std::optional<int> ladderStep(double graceMinutes, double minutes) {
    if (minutes <= graceMinutes)
        return 0;
    for (int k = 1; k <= 49; ++k) {
        if (minutes <= graceMinutes + 30.0 * k)
            return k;
    }
    return std::nullopt;
}

double ladderPrice(const TimingMode& mode, double minutes) {
    const std::optional<int> k = ladderStep(mode.graceMinutes(), minutes);
    if (!k || *k == 0)
        return 0;
    return roundTo(mode.stepPrice(*k), 1);
}

double ladderFeeByDays(const TimingMode& mode, qint64 minutes) {
    const qint64 days = minutes / 1440;
    const qint64 rest = minutes - 1440 * days;
    // Whole days are priced at the 24-hour price, unrounded; the rest of a day on the ladder.
    const double dayPart = mode.hxs[24] * static_cast<double>(days);
    if (rest == 0)
        return dayPart;
    return dayPart + ladderPrice(mode, static_cast<double>(rest));
}

qint64 writtenSecondsBetween(const QDateTime& start, const QDateTime& end) {
    return asWritten(start).secsTo(asWritten(end));
}

TimedFee computeTimedFee(Database& db, const RideCard& card, const QDateTime& now) {
    TimedFee fee;
    if (!card.kssj.isValid()) {
        fee.state = FeeState::NoStartTime;
        return fee;
    }
    const bool locked = card.sdf != QStringLiteral("否");
    if (locked && !card.sdsj.isValid()) {
        fee.state = FeeState::BadLockTime;
        return fee;
    }
    if (!locked && !now.isValid()) {
        fee.state = FeeState::BadEndTime;
        return fee;
    }
    const QDateTime end = asWritten(locked ? card.sdsj : now);
    const qint64 seconds = writtenSecondsBetween(card.kssj, end);
    if (seconds < 0) {
        fee.state = FeeState::EndBeforeStart;
        return fee;
    }

    fee.endText = timestampText(end); // the lock time too, as the start beside it
    fee.minutes = seconds / 60;
    fee.hours = roundTo(static_cast<double>(fee.minutes) / 60.0, 1);

    const double f0 = modeFee(readTimingMode(db, card.cx), seconds);
    fee.timeFee = card.xhrs != 1 ? f0 * card.xhrs : f0;
    fee.discounted = card.kzk * fee.timeFee / 10;
    fee.goods = goodsOnAccount(db, card.khkh);
    fee.total = fee.discounted + fee.goods;
    return fee;
}
