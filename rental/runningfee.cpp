/*
 * Prices the rides still running and keeps the result on their card rows. runningFee is plain
 * arithmetic on one ride and touches no database; recomputeRunningFees reads the riding cards into
 * a list, prices each with the timing mode of its charging item, and writes back only values that
 * changed. An empty result stands for a ride without a price throughout, and is stored as null,
 * not as 0.
 */
#include "rental/runningfee.h"

#include "platform/amounts.h"
#include "platform/db/query.h"
#include "rental/fee.h"
#include "shell/helpers.h"

#include <QHash>
#include <QList>
#include <cmath>
#include <utility>

std::optional<RunningFee> runningFee(const TimingMode& mode, const RunningRide& ride, const QDateTime& now) {
    const bool locked = ride.sdf != QStringLiteral("否");
    const QDateTime end = locked ? ride.sdsj : now;
    if (!ride.kssj.isValid() || !end.isValid())
        return std::nullopt;
    const qint64 seconds = writtenSecondsBetween(ride.kssj, end);
    if (seconds < 0)
        return std::nullopt;

    // Two measures of one ride: 1820 seconds are 30.33 exact minutes for the grace test and the
    // ladder, but 30 whole minutes for r.minutes.
    const double exactMinutes = static_cast<double>(seconds) / 60.0;
    RunningFee r;
    r.minutes = seconds / 60;
    const double grace = mode.graceMinutes();
    double fee = 0;
    // A ride of exactly the grace minutes is still free; its whole minutes are reported all the
    // same.
    if (exactMinutes > grace) {
        if (mode.perMinute()) {
            // With 10 grace minutes, a ride of 30 whole minutes is charged for 20. One of 10
            // minutes 30 seconds passes the grace test but is charged for 0.
            r.minutes = static_cast<qint64>(std::trunc(static_cast<double>(r.minutes) - grace));
            fee = roundTo(mode.avefzje * static_cast<double>(r.minutes), 1);
        } else if (ladderStep(grace, exactMinutes)) {
            fee = ladderPrice(mode, exactMinutes);
        } else {
            // Beyond the last step: whole days at the 24-hour price, the rest on the ladder.
            fee = ladderFeeByDays(mode, r.minutes);
        }
    }
    // The discount is in tenths: a fee of 20 with kzk 8 becomes 16, and with xhrs 2 then 32. An
    // xhrs of 0 makes the fee 0.
    fee = fee * ride.kzk / 10;
    if (ride.xhrs != 1)
        fee = fee * ride.xhrs;
    r.fee = fee;
    return r;
}

namespace {

struct RidingCard {
    QString khkh, cx;
    RunningRide ride;
    std::optional<double> dqxhje, sc; // as stored; nullopt when empty
};

// The rows are read without a lock, so a ride may change before its fee is stored; the conditions
// of the updates deal with that.
QList<RidingCard> ridingCards(Database& db) {
    Query q(db, QStringLiteral("select khkh,cx,kssj,sdf,sdsj,kzk,xhrs,dqxhje,sc from fkb where  sfzy= :sfzy "
                               "order by khkh"));
    q.bind(QStringLiteral("sfzy"), QStringLiteral("是"));
    q.exec();
    QList<RidingCard> cards;
    while (q.next()) {
        RidingCard c;
        c.khkh = q.text(QStringLiteral("khkh"));
        c.cx = q.text(QStringLiteral("cx"));
        c.ride.kssj = q.dateTime(QStringLiteral("kssj"));
        c.ride.sdf = q.text(QStringLiteral("sdf"));
        c.ride.sdsj = q.dateTime(QStringLiteral("sdsj"));
        c.ride.kzk = q.number(QStringLiteral("kzk"));
        c.ride.xhrs = q.number(QStringLiteral("xhrs"));
        // Null is kept apart from 0, because the comparison in recomputeRunningFees must see an
        // empty column as different from a fee of 0.
        for (const auto& [column, value] : {std::pair{"dqxhje", &c.dqxhje}, {"sc", &c.sc}})
            if (!q.isNull(QString::fromLatin1(column)))
                *value = q.number(QString::fromLatin1(column));
        cards << c;
    }
    return cards;
}

} // namespace

void recomputeRunningFees(Database& db, const QDateTime& now) {
    Transaction t(db);
    const QList<RidingCard> cards = ridingCards(db);
    QHash<QString, TimingMode> modes; // one read per charging item
    // Only the ride that was priced takes its fee: a card whose ride ended or moved since the
    // read is not touched.
    Query store(db,
                QStringLiteral("update fkb set dqxhje= :dqxhje,sc= :sc where khkh= :khkh and sfzy= :riding "
                               "and kssj= :kssj "));
    // Has no condition on kssj: a ride may be unpriced because its start is null, and an equality
    // would never match that row.
    Query unpriced(db, QStringLiteral("update fkb set dqxhje= :dqxhje,sc= :sc where khkh= :khkh and "
                                      "sfzy= :riding "));
    for (const RidingCard& c : cards) {
        auto mode = modes.constFind(c.cx);
        if (mode == modes.constEnd())
            mode = modes.insert(c.cx, readTimingMode(db, c.cx));
        std::optional<RunningFee> fee = runningFee(*mode, c.ride, now);
        if (fee && !storableNumber(fee->fee))
            fee.reset(); // a price no column holds: shown without one, as a broken ride
        // What the card shows already is not written again.
        const std::optional<double> dqxhje = fee ? std::optional(roundMoney(fee->fee)) : std::nullopt;
        // Built in the form in which the row was read, so that the two can be compared directly.
        const std::optional<double> sc =
            fee ? std::optional(static_cast<double>(fee->minutes)) : std::nullopt;
        // Two empty optionals are equal, so a card already stored without a fee is skipped, while
        // a stored 0 is still replaced by null.
        if (c.dqxhje == dqxhje && c.sc == sc)
            continue;
        // Both statements are reused from card to card, so each round must bind every placeholder
        // of the one it picks.
        Query& q = fee ? store : unpriced;
        if (fee)
            q.bindMoney(QStringLiteral("dqxhje"), fee->fee)
                .bindNumber(QStringLiteral("sc"), static_cast<double>(fee->minutes))
                .bindDateTime(QStringLiteral("kssj"), c.ride.kssj);
        else
            q.bindNull(QStringLiteral("dqxhje")).bindNull(QStringLiteral("sc"));
        q.bind(QStringLiteral("khkh"), c.khkh).bind(QStringLiteral("riding"), QStringLiteral("是"));
        q.exec();
    }
    t.commit();
}
