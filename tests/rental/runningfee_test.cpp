#include "rental/runningfee.h"
#include "tests/rental/ridecards.h"

#include <gtest/gtest.h>

// The running fee of the card status list, apart from the database: how it differs from the
// settlement's fee, and the rides it cannot price.

namespace {

// Every price is its own column number: xs k costs k, hxs k costs 100 + k.
TimingMode numberedLadder(double grace) {
    return ridetest::numberedLadder(QStringLiteral("单车"), grace);
}

TimingMode perMinute(double grace, double price) {
    TimingMode m;
    m.qyf = QStringLiteral("是");
    m.xs[9] = grace;
    m.avefzje = price;
    return m;
}

const QDateTime start(QDate(2026, 12, 14), QTime(8, 0, 0));

RunningRide rideOf(double kzk = 10, double xhrs = 1) {
    RunningRide r;
    r.kssj = start;
    r.sdf = QStringLiteral("否");
    r.kzk = kzk;
    r.xhrs = xhrs;
    return r;
}

} // namespace

TEST(RunningFee, PricesTheExactMinutesOfTheWholeRide) {
    const struct {
        const char* what;
        TimingMode mode;
        qint64 seconds;
        double kzk, xhrs;
        qint64 minutes;
        double fee;
    } cases[] = {
        {"nothing yet", numberedLadder(0), 0, 10, 1, 0, 0},
        {"29 minutes", numberedLadder(0), 29 * 60, 10, 1, 29, 1},
        {"30 minutes: still step 1", numberedLadder(0), 30 * 60, 10, 1, 30, 1},
        {"30 minutes 20 seconds: step 2", numberedLadder(0), 30 * 60 + 20, 10, 1, 30, 2},
        {"within the grace", numberedLadder(10), 10 * 60, 10, 1, 10, 0},
        {"half a minute past the grace", numberedLadder(10), 10 * 60 + 30, 10, 1, 10, 1},
        {"step 47 up to 1410", numberedLadder(0), 1410 * 60, 10, 1, 1410, 123},
        {"step 48 from 1410 on", numberedLadder(0), 1410 * 60 + 1, 10, 1, 1410, 124},
        {"a whole day is step 48, not a day", numberedLadder(0), 1440 * 60, 10, 1, 1440, 124},
        {"step 49 up to 1470", numberedLadder(0), 1470 * 60, 10, 1, 1470, 124},
        {"step 49 shifted by the grace", numberedLadder(10), 1480 * 60, 10, 1, 1480, 124},
        // Beyond the ladder: whole days at hxs24, the rest of the last day on the ladder.
        {"1471 minutes: a day and 31", numberedLadder(0), 1471 * 60, 10, 1, 1471, 124 + 2},
        {"two days exactly", numberedLadder(0), 2880 * 60, 10, 1, 2880, 248},
        {"a day and 41 minutes, grace 10", numberedLadder(10), (1440 + 41) * 60, 10, 1, 1481, 124 + 2},
        {"discount 8", numberedLadder(0), 100 * 60, 8, 1, 100, 4 * 8.0 / 10},
        {"two vehicles", numberedLadder(0), 100 * 60, 10, 2, 100, 8},
        {"no vehicles", numberedLadder(0), 100 * 60, 10, 0, 100, 0},
        {"no discount set", numberedLadder(0), 100 * 60, 0, 1, 100, 0},
        // The per-minute mode: the minutes kept are the minutes charged.
        {"per minute, within the grace", perMinute(5, 0.02), 5 * 60, 10, 1, 5, 0},
        {"per minute, 65 minutes", perMinute(5, 0.02), 65 * 60, 10, 1, 60, 1.2},
        {"per minute, days count by their minutes", perMinute(0, 0.02), 3000 * 60, 10, 1, 3000, 60},
        {"no timing mode", TimingMode{}, 100 * 60, 10, 1, 100, 0},
    };
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0, 0));
    for (const auto& c : cases) {
        RunningRide ride = rideOf(c.kzk, c.xhrs);
        ride.kssj = now.addSecs(-c.seconds);
        const std::optional<RunningFee> fee = runningFee(c.mode, ride, now);
        ASSERT_TRUE(fee) << c.what;
        EXPECT_EQ(fee->minutes, c.minutes) << c.what;
        EXPECT_DOUBLE_EQ(fee->fee, c.fee) << c.what;
    }
}

// The step price alone is rounded (half to even); the discount after it is not.
TEST(RunningFee, RoundsTheStepPriceOnly) {
    TimingMode m = numberedLadder(0);
    m.xs[1] = 2.25;
    RunningRide ride = rideOf(9);
    const std::optional<RunningFee> fee = runningFee(m, ride, start.addSecs(20 * 60));
    ASSERT_TRUE(fee);
    EXPECT_DOUBLE_EQ(fee->fee, 2.2 * 9 / 10);
}

TEST(RunningFee, LockedRidesEndAtTheLockTime) {
    const TimingMode m = numberedLadder(0);
    const QDateTime now = start.addSecs(45 * 60);
    RunningRide ride = rideOf();
    ride.sdf = QStringLiteral("是");
    ride.sdsj = start.addSecs(100 * 60); // later than now: priced up to it all the same
    EXPECT_DOUBLE_EQ(runningFee(m, ride, now)->fee, 4);
    EXPECT_EQ(runningFee(m, ride, now)->minutes, 100);
    ride.sdf.clear(); // an empty flag counts as locked
    ride.sdsj = start.addSecs(20 * 60);
    EXPECT_DOUBLE_EQ(runningFee(m, ride, now)->fee, 1);
}

// A ride that cannot be priced gets no fee at all, rather than one from the zero date or a
// negative duration.
TEST(RunningFee, RidesThatCannotBePriced) {
    const TimingMode m = numberedLadder(0);
    const QDateTime now = start.addSecs(45 * 60);
    RunningRide noStart = rideOf();
    noStart.kssj = QDateTime();
    RunningRide lockedWithoutTime = rideOf();
    lockedWithoutTime.sdf = QStringLiteral("是");
    RunningRide lockedBeforeStart = rideOf();
    lockedBeforeStart.sdf = QStringLiteral("是");
    lockedBeforeStart.sdsj = start.addSecs(-60);
    RunningRide startsLater = rideOf();
    startsLater.kssj = now.addSecs(60);
    for (const RunningRide& ride : {noStart, lockedWithoutTime, lockedBeforeStart, startsLater})
        EXPECT_FALSE(runningFee(m, ride, now).has_value());
}
