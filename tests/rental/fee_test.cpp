#include "platform/db/query.h"
#include "rental/fee.h"
#include "tests/rental/ridecards.h"
#include "tests/support/dbfixture.h"

#include <ctime>

using ridetest::numberedLadder;

namespace {

const QDateTime rideStart(QDate(2026, 12, 16), QTime(8, 0, 0));

} // namespace

// The telling rows: the grace, and each bound inclusive (grace + 30k is still step k).
TEST(Ladder, GraceAndInclusiveStepBounds) {
    const TimingMode m = numberedLadder(QStringLiteral("单车"), 10);
    const struct {
        double rest;
        double price;
    } cases[] = {
        {0, 0},      {10, 0},                  // within the grace
        {10.5, 1},   {11, 1},     {40, 1},     // step 1 up to grace + 30
        {40.5, 2},   {41, 2},                  // step 2 from the next minute
        {250, 8},    {251, 10},   {280, 10},   // step 8 is xs8, step 9 is xs10: xs9 is the grace
        {730, 25},   {731, 101},  {760, 101},  // step 24 is xs25, step 25 is hxs1
        {1420, 123}, {1421, 124}, {1450, 124}, // step 47 is hxs23, step 48 is hxs24
        {1451, 124}, {1480, 124}, {1481, 0},   // step 49 is hxs24 again; nothing beyond it
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ladderPrice(m, c.rest), c.price) << "rest " << c.rest;
}

// Each block of steps, each step from its first minute to its bound.
TEST(Ladder, EachBlockOfSteps) {
    const TimingMode m = numberedLadder(QStringLiteral("单车"), 0);
    for (int k = 1; k <= 49; ++k) {
        const double expected = k <= 8 ? k : k <= 24 ? k + 1 : k <= 48 ? 100 + (k - 24) : 124;
        for (const double rest : {30.0 * (k - 1) + 1, 30.0 * k}) {
            EXPECT_EQ(ladderStep(0, rest), k) << "rest " << rest;
            EXPECT_DOUBLE_EQ(ladderPrice(m, rest), expected) << "step " << k;
        }
    }
    EXPECT_EQ(ladderStep(0, 1471), std::nullopt);
    EXPECT_EQ(ladderStep(15, 15), 0);
}

// Only the step price is rounded, half to even on one decimal.
TEST(Ladder, StepPriceRoundsHalfToEven) {
    TimingMode m = numberedLadder(QStringLiteral("单车"), 0);
    const struct {
        double stored;
        double charged;
    } cases[] = {{2.25, 2.2}, {2.75, 2.8}, {0.25, 0.2}, {3.14, 3.1}, {5, 5}};
    for (const auto& c : cases) {
        m.xs[1] = c.stored;
        EXPECT_DOUBLE_EQ(ladderPrice(m, 20), c.charged) << c.stored;
    }
}

class FeeEngine : public DbTest {
protected:
    void store(const TimingMode& m) { writeTimingMode(db(), m); }

    void addGoods(const QString& khkh, const QString& sfjz, double zkhje) {
        Query q(db(),
                QStringLiteral("insert into js_spxhmxb (khkh, sfjz, zkhje) values (:khkh, :sfjz, :zkhje)"));
        q.bind(QStringLiteral("khkh"), khkh)
            .bind(QStringLiteral("sfjz"), sfjz)
            .bindMoney(QStringLiteral("zkhje"), zkhje);
        q.exec();
    }

    static RideCard card(const QString& item, const QString& khkh = QStringLiteral("8001")) {
        RideCard c;
        c.khkh = khkh;
        c.cx = item;
        c.kssj = rideStart;
        c.sdf = QStringLiteral("否");
        return c;
    }

    // The card swiped `seconds` after its start.
    TimedFee after(qint64 seconds, const RideCard& c) {
        return computeTimedFee(db(), c, c.kssj.addSecs(seconds));
    }
};

TEST_P(FeeEngine, LadderRidesAsATable) {
    store(numberedLadder(QStringLiteral("单车"), 10));
    store(numberedLadder(QStringLiteral("双人车"), 0));
    const struct {
        const char* item;
        qint64 seconds;
        qint64 minutes;
        double hours;
        double fee;
    } cases[] = {
        {"单车", 10 * 60, 10, 0.2, 0},               // within the grace
        {"单车", 11 * 60, 11, 0.2, 1},               // step 1
        {"单车", 40 * 60 + 59, 40, 0.7, 1},          // whole minutes: 40:59 is still 40
        {"单车", 41 * 60, 41, 0.7, 2},               // step 2
        {"单车", 1440 * 60, 1440, 24, 124},          // one day exactly: hxs24
        {"单车", 2880 * 60, 2880, 48, 248},          // two days exactly
        {"单车", (1440 + 10) * 60, 1450, 24.2, 124}, // the grace after whole days
        {"单车", (1440 + 41) * 60, 1481, 24.7, 126}, // a day and step 2
        {"双人车", 30, 0, 0, 0},                     // less than a minute
        {"双人车", 15 * 60, 15, 0.2, 1},             // hours 0.25 shown as 0.2
        {"双人车", 30 * 60, 30, 0.5, 1},             // exactly 30 minutes is step 1
        {"双人车", 31 * 60, 31, 0.5, 2},
        {"双人车", 45 * 60, 45, 0.8, 2},               // hours 0.75 shown as 0.8
        {"双人车", 240 * 60, 240, 4, 8},               // step 8: xs8
        {"双人车", 270 * 60, 270, 4.5, 10},            // step 9: xs10
        {"双人车", 720 * 60, 720, 12, 25},             // step 24: xs25
        {"双人车", 721 * 60, 721, 12, 101},            // step 25: hxs1
        {"双人车", 1400 * 60, 1400, 23.3, 123},        // 23:20 is step 47: hxs23
        {"双人车", 1425 * 60, 1425, 23.8, 124},        // 23:45 is step 48: hxs24
        {"双人车", (2880 + 31) * 60, 2911, 48.5, 250}, // two days and step 2
    };
    for (const auto& c : cases) {
        const TimedFee fee = after(c.seconds, card(QString::fromUtf8(c.item)));
        ASSERT_TRUE(fee.ok());
        EXPECT_EQ(fee.minutes, c.minutes) << c.item << " " << c.seconds;
        EXPECT_DOUBLE_EQ(fee.hours, c.hours) << c.item << " " << c.seconds;
        EXPECT_DOUBLE_EQ(fee.timeFee, c.fee) << c.item << " " << c.seconds;
        EXPECT_DOUBLE_EQ(fee.total, c.fee) << c.item << " " << c.seconds;
    }
}

// Whole days are priced unrounded, the rest's step rounded.
TEST_P(FeeEngine, DayPartIsNotRounded) {
    TimingMode m = numberedLadder(QStringLiteral("单车"), 0);
    m.xs[1] = 2.25;
    m.hxs[24] = 2.25;
    store(m);
    EXPECT_DOUBLE_EQ(after(20 * 60, card(m.sflb)).timeFee, 2.2);
    EXPECT_DOUBLE_EQ(after(2880 * 60, card(m.sflb)).timeFee, 4.5);
    EXPECT_DOUBLE_EQ(after((2880 + 20) * 60, card(m.sflb)).timeFee, 6.7);
}

TEST_P(FeeEngine, PerMinuteModeAsATable) {
    TimingMode m = numberedLadder(QStringLiteral("按分"), 5); // ladder prices present but unused
    m.qyf = QStringLiteral("是");
    m.avefzje = 0.02;
    store(m);
    TimingMode other = m;
    other.sflb = QStringLiteral("其它标记");
    other.qyf = QStringLiteral("Y"); // anything but "否" prices by the minute
    other.avefzje = 0.5;
    store(other);
    const struct {
        const char* item;
        qint64 seconds;
        double fee;
    } cases[] = {
        {"按分", 5 * 60, 0},           // minutes up to the grace are free
        {"按分", 5 * 60 + 30, 0},      // past the grace, but no whole minute beyond it
        {"按分", 65 * 60, 1.2},        // 60 minutes x 0.02
        {"按分", 1440 * 60, 28.7},     // a day has no price of its own: 1435 minutes
        {"按分", 3 * 1440 * 60, 86.3}, // several days by their minutes alone
        {"其它标记", 9 * 60, 2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(after(c.seconds, card(QString::fromUtf8(c.item))).timeFee, c.fee)
            << c.item << c.seconds;
}

TEST_P(FeeEngine, VehiclesAndDiscountAsATable) {
    store(numberedLadder(QStringLiteral("单车"), 10));
    const struct {
        double xhrs;
        double kzk;
        double fee;
        double discounted;
    } cases[] = {
        {1, 10, 2, 2},    {2, 10, 4, 4}, // two vehicles double the time fee
        {0, 10, 0, 0},                   // none makes it 0
        {3, 8, 6, 4.8},                  // a discount of 8 charges 80 %
        {1, 0, 2, 0},                    // an empty discount charges nothing for time
        {2, 8.5, 4, 3.4},
    };
    for (const auto& c : cases) {
        RideCard rider = card(QStringLiteral("单车"));
        rider.xhrs = c.xhrs;
        rider.kzk = c.kzk;
        const TimedFee fee = after(41 * 60, rider);
        EXPECT_DOUBLE_EQ(fee.timeFee, c.fee) << c.xhrs << " " << c.kzk;
        EXPECT_DOUBLE_EQ(fee.discounted, c.discounted) << c.xhrs << " " << c.kzk;
        EXPECT_DOUBLE_EQ(fee.total, c.discounted) << c.xhrs << " " << c.kzk;
    }
}

// Only this card's lines still on account count, added after the discount.
TEST_P(FeeEngine, GoodsOfThisCardStillOnAccount) {
    store(numberedLadder(QStringLiteral("单车"), 10));
    addGoods(QStringLiteral("8001"), QStringLiteral("否"), 3.5);
    addGoods(QStringLiteral("8001"), QStringLiteral("否"), 1.25);
    addGoods(QStringLiteral("8001"), QStringLiteral("是"), 10);
    addGoods(QStringLiteral("8002"), QStringLiteral("否"), 7);

    RideCard rider = card(QStringLiteral("单车"));
    rider.kzk = 5;
    const TimedFee fee = after(41 * 60, rider);
    EXPECT_DOUBLE_EQ(fee.timeFee, 2);
    EXPECT_DOUBLE_EQ(fee.discounted, 1);
    EXPECT_DOUBLE_EQ(fee.goods, 4.75);
    EXPECT_DOUBLE_EQ(fee.total, 5.75);

    const TimedFee none = after(41 * 60, card(QStringLiteral("单车"), QStringLiteral("8003")));
    EXPECT_DOUBLE_EQ(none.goods, 0);
    EXPECT_DOUBLE_EQ(none.total, 2);
}

TEST_P(FeeEngine, LockedCardIsPricedToItsLockTime) {
    store(numberedLadder(QStringLiteral("单车"), 10));
    RideCard rider = card(QStringLiteral("单车"));
    const TimedFee open = after(41 * 60, rider);
    EXPECT_EQ(open.endText, QStringLiteral("2026-12-16 08:41:00"));

    rider.sdf = QStringLiteral("是");
    rider.sdsj = rideStart.addSecs(41 * 60);
    const TimedFee locked = computeTimedFee(db(), rider, rideStart.addDays(3));
    ASSERT_TRUE(locked.ok());
    EXPECT_EQ(locked.endText, QStringLiteral("2026-12-16 08:41:00")) << "as the start beside it";
    EXPECT_EQ(locked.minutes, 41);
    EXPECT_DOUBLE_EQ(locked.timeFee, 2);

    // A lock later than the swipe still ends the ride at the lock time.
    rider.sdsj = QDateTime(QDate(2026, 12, 17), QTime(0, 0));
    const TimedFee atMidnight = computeTimedFee(db(), rider, rideStart.addSecs(60));
    EXPECT_EQ(atMidnight.endText, QStringLiteral("2026-12-17 00:00:00"));
    EXPECT_EQ(atMidnight.minutes, 16 * 60);
}

TEST_P(FeeEngine, ItemWithoutTimingModeCostsNothingForTime) {
    addGoods(QStringLiteral("8001"), QStringLiteral("否"), 3);
    const TimedFee fee = after(5 * 3600, card(QStringLiteral("没有计时方式")));
    ASSERT_TRUE(fee.ok());
    EXPECT_EQ(fee.minutes, 300);
    EXPECT_DOUBLE_EQ(fee.hours, 5);
    EXPECT_DOUBLE_EQ(fee.timeFee, 0);
    EXPECT_DOUBLE_EQ(fee.goods, 3);
    EXPECT_DOUBLE_EQ(fee.total, 3);
}

// A ride that cannot be priced is refused with its message, never charged 0 or less or for
// tens of thousands of days.
TEST_P(FeeEngine, GuardsAsATable) {
    store(numberedLadder(QStringLiteral("单车"), 0));
    const QDateTime none;
    const struct {
        const char* what;
        QDateTime kssj;
        const char* sdf;
        QDateTime sdsj;
        QDateTime now;
        FeeState state;
    } cases[] = {
        {"no start", none, "否", none, rideStart, FeeState::NoStartTime},
        {"no start, locked", none, "是", rideStart, rideStart, FeeState::NoStartTime},
        {"locked, no lock time", rideStart, "是", none, rideStart.addSecs(3600), FeeState::BadLockTime},
        {"empty flag counts as locked", rideStart, "", none, rideStart.addSecs(3600), FeeState::BadLockTime},
        {"lock before start", rideStart, "是", rideStart.addSecs(-1), rideStart.addSecs(3600),
         FeeState::EndBeforeStart},
        {"swipe before start", rideStart, "否", none, rideStart.addSecs(-60), FeeState::EndBeforeStart},
        {"swipe at no valid time", rideStart, "否", none, none, FeeState::BadEndTime},
        {"lock at the start", rideStart, "是", rideStart, rideStart.addSecs(3600), FeeState::Ok},
    };
    for (const auto& c : cases) {
        RideCard rider = card(QStringLiteral("单车"));
        rider.kssj = c.kssj;
        rider.sdf = QString::fromUtf8(c.sdf);
        rider.sdsj = c.sdsj;
        const TimedFee fee = computeTimedFee(db(), rider, c.now);
        EXPECT_EQ(fee.state, c.state) << c.what;
        EXPECT_DOUBLE_EQ(fee.total, 0) << c.what;
        EXPECT_EQ(fee.ok(), fee.refusal().isEmpty()) << c.what;
    }
    RideCard rider = card(QStringLiteral("单车"));
    rider.kssj = QDateTime();
    EXPECT_EQ(computeTimedFee(db(), rider, rideStart).refusal(), kNoStartTimeMessage);
    rider = card(QStringLiteral("单车"));
    rider.sdf = QStringLiteral("是");
    EXPECT_EQ(computeTimedFee(db(), rider, rideStart).refusal(), kBadLockTimeMessage);
    rider.sdsj = rideStart.addSecs(-60);
    EXPECT_EQ(computeTimedFee(db(), rider, rideStart).refusal(), kEndBeforeStartMessage);
    rider.sdf = QStringLiteral("否");
    EXPECT_EQ(computeTimedFee(db(), rider, none).refusal(), kBadEndTimeMessage);
}

namespace {

// The process's time zone for as long as it lives; the one before comes back after.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        if (had_)
            qputenv("TZ", before_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool had_;
    QByteArray before_;
};

} // namespace

// A ride over a change to or from summer time lasts what its written times say: in Berlin,
// 01:30 to 03:30 on the last Sunday of March is one hour of real time but two as written, and
// is priced as two; on the last Sunday of October three hours pass and two are priced. The
// times go through the card row as every ride's do.
TEST_P(FeeEngine, RideOverSummerTimeChangeIsPricedByItsWrittenTimes) {
    const TimeZone berlin("Europe/Berlin");
    store(numberedLadder(QStringLiteral("单车"), 0));
    const struct {
        QDateTime start, end;
        bool locked; // ended by its lock time rather than by the swipe
    } cases[] = {
        {QDateTime(QDate(2027, 3, 28), QTime(1, 30)), QDateTime(QDate(2027, 3, 28), QTime(3, 30)), false},
        {QDateTime(QDate(2027, 3, 28), QTime(1, 30)), QDateTime(QDate(2027, 3, 28), QTime(3, 30)), true},
        {QDateTime(QDate(2026, 10, 25), QTime(1, 30)), QDateTime(QDate(2026, 10, 25), QTime(3, 30)), false},
        {QDateTime(QDate(2027, 3, 27), QTime(1, 30)), QDateTime(QDate(2027, 3, 28), QTime(3, 30)), true},
    };
    ASSERT_EQ(cases[0].start.secsTo(cases[0].end), 3600) << "the zone has summer time";
    int n = 0;
    for (const auto& c : cases) {
        const QString khkh = QStringLiteral("80%1").arg(++n);
        Query q(db(),
                QStringLiteral("insert into fkb(khkh,cx,kssj,sdf,sdsj) values(:khkh,:cx,:kssj,:sdf,:sdsj)"));
        q.bind(QStringLiteral("khkh"), khkh)
            .bind(QStringLiteral("cx"), QStringLiteral("单车"))
            .bindDateTime(QStringLiteral("kssj"), c.start)
            .bind(QStringLiteral("sdf"), c.locked ? QStringLiteral("是") : QStringLiteral("否"))
            .bindDateTime(QStringLiteral("sdsj"), c.locked ? c.end : QDateTime());
        q.exec();
        Query stored(db(), QStringLiteral("select * from fkb where khkh= :khkh"));
        stored.bind(QStringLiteral("khkh"), khkh);
        stored.exec();
        ASSERT_TRUE(stored.next());
        RideCard ride = card(QStringLiteral("单车"), khkh);
        ride.kssj = stored.dateTime(QStringLiteral("kssj"));
        ride.sdf = stored.text(QStringLiteral("sdf"));
        ride.sdsj = stored.dateTime(QStringLiteral("sdsj"));
        const TimedFee fee = computeTimedFee(db(), ride, c.locked ? c.end.addDays(1) : c.end);
        const qint64 written = c.start.daysTo(c.end) * 1440 + 120;
        EXPECT_EQ(fee.minutes, written) << n;
        EXPECT_DOUBLE_EQ(fee.hours, written / 60.0) << n;
        // Two hours: step 4 of the ladder; a day and two hours: the day's price and step 4.
        EXPECT_DOUBLE_EQ(fee.timeFee, written > 1440 ? 124 + 4 : 4) << n;
        EXPECT_EQ(fee.endText, c.end.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) << n;
    }
    // A time text inside the hour that summer time skips reads as no date-time at all: the
    // swipe at it is refused as an unreadable lock time is, never priced at 0 minutes.
    const QDateTime skipped =
        QDateTime::fromString(QStringLiteral("2027-03-28 02:30:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_FALSE(skipped.isValid());
    RideCard ride = card(QStringLiteral("单车"));
    ride.kssj = cases[0].start;
    const TimedFee fee = computeTimedFee(db(), ride, skipped);
    EXPECT_EQ(fee.state, FeeState::BadEndTime);
    EXPECT_EQ(fee.refusal(), kBadEndTimeMessage);
    EXPECT_EQ(fee.endText, "");
    EXPECT_DOUBLE_EQ(fee.total, 0);
}

VQ_DB_TESTS(FeeEngine);
