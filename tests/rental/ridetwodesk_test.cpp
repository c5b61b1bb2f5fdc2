#include "cards/chargingitems.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "rental/countcharge.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "rental/timingmode.h"
#include "rental/vehiclestart.h"
#include "tests/rental/ridetwodesks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace ridedesks;

// Both desks confirm the settlement of one member ride: one record, one debit, one points
// row; the other desk is told and writes nothing.
TEST_P(RentalTwoDesks, BothSettleOneMemberRide) {
    const int rounds = twodesks::rounds();
    const double startYe = 10.0 * rounds + 100;
    Card c;
    c.ye = startYe;
    addCard(db(), c);
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int, int round) {
            settleMemberRide(desk, memberSettlement(QStringLiteral("1001"), round), QStringLiteral("管理员"),
                             now);
        },
        [&](int round) { rideFrom(QStringLiteral("1001"), startOf(round)); });

    const int records = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb")));
    const int debits = qRound((startYe - cardValue(QStringLiteral("1001"), "ye")) / 10);
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, std::max(records, debits) - rounds);
    f.lost = std::max(0, rounds - std::min(records, debits));
    print("settle one member ride", GetParam(), f);

    expectToldWhy(desks, kRideSettledElsewhereMessage);
    EXPECT_EQ(records, rounds);
    EXPECT_EQ(roundMoney(cardValue(QStringLiteral("1001"), "ye")), roundMoney(startYe - 10.0 * rounds));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as expr1000 from js_jfb")), rounds);
    EXPECT_EQ(f.refused, rounds) << "every round one desk is told";
    EXPECT_EQ(desksDone(desks), rounds);
    EXPECT_EQ(cardText(QStringLiteral("1001"), "sfzy"), "否");
    expectLedger();
}

// Both desks settle one vehicle ride: one record with its deposit and payment, the card freed once.
TEST_P(RentalTwoDesks, BothSettleOneVehicleRide) {
    const int rounds = twodesks::rounds();
    addCard(db(), vehicleCard());
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int, int round) {
            settleVehicleRide(desk, vehicleSettlement(round), QStringLiteral("管理员"), now);
        },
        [&](int round) { rideFrom(QStringLiteral("V01"), startOf(round)); });

    const int records = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, records - rounds);
    f.lost = std::max(0, rounds - records);
    print("settle one vehicle ride", GetParam(), f);

    expectToldWhy(desks, kRideSettledElsewhereMessage);
    EXPECT_EQ(records, rounds);
    EXPECT_EQ(roundMoney(scalar(QStringLiteral("select sum(zjer) as expr1000 from js_jsmxb"))),
              roundMoney(10.0 * rounds));
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct kssj) as expr1000 from js_jsmxb")), rounds)
        << "one record per ride";
    EXPECT_EQ(f.refused, rounds);
    expectLedger();
}

// One operator at two desks settles two cards at once: both settle, every bill number once.
TEST_P(RentalTwoDesks, OneOperatorSettlesTwoCards) {
    const int rounds = twodesks::rounds();
    const double startYe = 10.0 * rounds + 100;
    for (const char* khkh : {"1001", "1002"}) {
        Card c;
        c.khkh = QString::fromLatin1(khkh);
        c.ye = startYe;
        addCard(db(), c);
    }
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            const QString khkh = index == 0 ? QStringLiteral("1001") : QStringLiteral("1002");
            settleMemberRide(desk, memberSettlement(khkh, round), QStringLiteral("管理员"), now);
        },
        [&](int round) {
            rideFrom(QStringLiteral("1001"), startOf(round));
            rideFrom(QStringLiteral("1002"), startOf(round));
        });

    const int records = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb")));
    const int numbers =
        static_cast<int>(scalar(QStringLiteral("select count(distinct djh) as expr1000 from js_jsmxb")));
    Figures f = tally(rounds, desks);
    f.doubled = records - numbers; // numbers clashing
    f.lost = std::max(0, 2 * rounds - records);
    print("one operator, two cards", GetParam(), f);

    expectToldWhy(desks, QString());
    EXPECT_EQ(desksDone(desks), 2 * rounds);
    EXPECT_EQ(records, 2 * rounds);
    for (const char* khkh : {"1001", "1002"})
        EXPECT_EQ(roundMoney(cardValue(QString::fromLatin1(khkh), "ye")), roundMoney(startYe - 10.0 * rounds))
            << khkh;
    expectLedger();
}

// A settlement and a top-up of one card at once: neither is lost, and the record's balances
// (before and after the ride) are the card's at the moment of the debit: 105 -> 95 when the
// top-up came first, 100 -> 90 when it came after.
TEST_P(RentalTwoDesks, SettlementBesideATopUp) {
    const int rounds = twodesks::rounds();
    addCard(db(), Card{});
    std::vector<double> seenByTopUp(static_cast<size_t>(rounds), -1);
    Figures f;
    const auto check = [&](int round) {
        if (round < 0)
            return;
        if (cardValue(QStringLiteral("1001"), "ye") != 95)
            ++f.lost;
        Query rec(db(), QStringLiteral("select * from js_jsmxb where kssj= :k"));
        rec.bindDateTime(QStringLiteral("k"), startOf(round));
        rec.exec();
        if (!rec.next())
            return;
        const double seen = seenByTopUp[static_cast<size_t>(round)];
        const double expectedBefore = seen == 100 ? 105 : 100;
        if (rec.number(QStringLiteral("yye")) != expectedBefore ||
            rec.number(QStringLiteral("xye")) != expectedBefore - 10)
            ++f.wrong;
    };
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&seenByTopUp](Database& desk, int index, int round) {
            if (index == 0) {
                settleMemberRide(desk, memberSettlement(QStringLiteral("1001"), round),
                                 QStringLiteral("管理员"), now);
                return;
            }
            // A top-up as it must be done: the card row locked, the balance raised relative to
            // it. It lands a little later each round, up to 2 ms, so that over the rounds it
            // meets every moment of the settlement.
            std::this_thread::sleep_for(std::chrono::microseconds(100 * (round % 20)));
            Transaction t(desk);
            Query read(desk, QStringLiteral("select ye from fkb where khkh= :khkh"), Query::ForUpdate);
            read.bind(QStringLiteral("khkh"), QStringLiteral("1001"));
            read.exec();
            read.next();
            seenByTopUp[static_cast<size_t>(round)] = read.number(QStringLiteral("ye"));
            Query up(desk, QStringLiteral("update fkb set ye=ye+ :t where khkh= :khkh"));
            up.bindMoney(QStringLiteral("t"), 5).bind(QStringLiteral("khkh"), QStringLiteral("1001"));
            up.exec();
            t.commit();
        },
        [&](int round) {
            check(round - 1);
            Query q(db(), QStringLiteral("update fkb set ye= :ye where khkh= :khkh"));
            q.bindMoney(QStringLiteral("ye"), 100).bind(QStringLiteral("khkh"), QStringLiteral("1001"));
            q.exec();
            rideFrom(QStringLiteral("1001"), startOf(round));
        });
    check(rounds - 1);
    tallyInto(f, rounds, desks);
    print("settlement beside a top-up", GetParam(), f);

    expectToldWhy(desks, QString());
    EXPECT_EQ(desksDone(desks), 2 * rounds);
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(f.wrong, 0) << "a record showed a balance the card did not have";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb")), rounds);
    expectLedger();
}

// Both desks start one idle member card: one start stands, the other desk is told.
TEST_P(RentalTwoDesks, BothStartOneIdleMemberCard) {
    const int rounds = twodesks::rounds();
    addCard(db(), Card{});
    int unstarted = 0;
    const auto started = [&](int round) {
        const QDateTime kssj = cardStart(QStringLiteral("1001"));
        if (kssj != startOf(round) && kssj != startOf(round).addSecs(1))
            ++unstarted;
    };
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            MemberStartInput in;
            in.khkh = QStringLiteral("1001");
            in.khmc = QStringLiteral("张三");
            in.klx = QStringLiteral("会员卡");
            in.cx = QStringLiteral("单车");
            in.balance = 100;
            in.start = startOf(round).addSecs(index); // whose start stands shows in the card
            startMemberRide(desk, in, QStringLiteral("管理员"), now);
        },
        [&](int round) {
            if (round > 0)
                started(round - 1);
            idle(QStringLiteral("1001"));
        });
    started(rounds - 1);
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, desksDone(desks) - rounds); // a second start written over the first
    f.lost = unstarted;
    print("start one idle member card", GetParam(), f);

    expectToldWhy(desks, kRideStartedElsewhereMessage);
    EXPECT_EQ(desksDone(desks), rounds);
    EXPECT_EQ(f.refused, rounds);
    EXPECT_EQ(unstarted, 0);
}

// Both desks start one idle vehicle card for different renters: one start, one renter row
// and one photo per round; the other desk writes none of them.
TEST_P(RentalTwoDesks, BothStartOneIdleVehicleCard) {
    const int rounds = twodesks::rounds();
    addCard(db(), vehicleCard());
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            VehicleStartInput in;
            in.khkh = QStringLiteral("V01");
            in.khmc = QStringLiteral("3号车");
            in.klx = QStringLiteral("租车卡");
            in.cx = QStringLiteral("单车");
            in.paymentMethod = QStringLiteral("现金");
            in.renterName = QStringLiteral("租车人%1").arg(index);
            in.renterId = QStringLiteral("R%1-%2").arg(round).arg(index);
            in.renterPhone = QStringLiteral("13800000001");
            in.deposit = 50;
            in.start = startOf(round).addSecs(index);
            in.photo = QByteArray("\xFF\xD8\xFF", 3);
            startVehicleRide(desk, in, QStringLiteral("管理员"), now);
        },
        [&](int) { idle(QStringLiteral("V01")); });

    const int renters = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_fyb")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, std::max(renters, desksDone(desks)) - rounds);
    f.lost = std::max(0, rounds - renters);
    print("start one idle vehicle card", GetParam(), f);

    expectToldWhy(desks, kRideStartedElsewhereMessage);
    EXPECT_EQ(desksDone(desks), rounds);
    EXPECT_EQ(renters, rounds);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as expr1000 from x_xhtpb")), rounds);
    EXPECT_EQ(f.refused, rounds);
}

namespace {

CountChargeInput oneUse() {
    CountChargeInput in;
    in.khkh = QStringLiteral("C01");
    in.khmc = QStringLiteral("李四");
    in.klx = QStringLiteral("次数卡");
    in.cx = QStringLiteral("单车");
    in.usesLeft = 1; // the dialog's figure; the card's own uses decide
    in.uses = 1;
    in.usesTaken = 1;
    in.end = now;
    return in;
}

} // namespace

// Both desks take the last use of a count card: one takes it, the other is told the card has
// no use left; the card never goes below 0.
TEST_P(RentalTwoDesks, BothChargeTheLastUse) {
    const int rounds = twodesks::rounds();
    addCard(db(), countCard(1));
    int overdrawn = 0;
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int, int) { chargeCountCard(desk, oneUse(), QStringLiteral("管理员"), now); },
        [&](int round) {
            if (round > 0 && cardValue(QStringLiteral("C01"), "ye") < 0)
                ++overdrawn;
            Query q(db(), QStringLiteral("update fkb set ye= :ye where khkh= :khkh"));
            q.bindMoney(QStringLiteral("ye"), 1).bind(QStringLiteral("khkh"), QStringLiteral("C01"));
            q.exec();
        });
    if (cardValue(QStringLiteral("C01"), "ye") < 0)
        ++overdrawn;

    const int records = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(overdrawn, records - rounds);
    f.lost = std::max(0, rounds - records);
    f.wrong = static_cast<int>(
        scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb where yye<>1 or xye<>0")));
    print("charge the last use", GetParam(), f);

    expectToldWhy(desks, kNotEnoughUsesMessage);
    EXPECT_EQ(records, rounds);
    EXPECT_EQ(overdrawn, 0);
    EXPECT_EQ(f.wrong, 0) << "every record shows the last use taken: 1 -> 0";
    EXPECT_EQ(f.refused, rounds);
    expectLedger();
}

// Both desks take uses of a card that has plenty: every use taken once, and every record shows
// the uses the card held at its own moment (no two records the same figure).
TEST_P(RentalTwoDesks, BothChargeACountCard) {
    const int rounds = twodesks::rounds();
    const double uses = 2.0 * rounds + 5;
    addCard(db(), countCard(uses));
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int, int) {
        chargeCountCard(desk, oneUse(), QStringLiteral("管理员"), now);
    });

    const int records = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb")));
    const int taken = qRound(uses - cardValue(QStringLiteral("C01"), "ye"));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, std::max(records, taken) - 2 * rounds);
    f.lost = std::max(0, 2 * rounds - std::min(records, taken));
    f.wrong = records - static_cast<int>(scalar(QStringLiteral(
                            "select count(distinct yye) as expr1000 from js_jsmxb where xye=yye-1")));
    print("charge a count card", GetParam(), f);

    expectToldWhy(desks, QString());
    EXPECT_EQ(desksDone(desks), 2 * rounds);
    EXPECT_EQ(records, 2 * rounds);
    EXPECT_EQ(roundMoney(cardValue(QStringLiteral("C01"), "ye")), roundMoney(uses - 2 * rounds));
    EXPECT_EQ(f.wrong, 0);
    EXPECT_EQ(scalar(QStringLiteral("select min(yye) as expr1000 from js_jsmxb")), uses - 2 * rounds + 1);
    expectLedger();
}

// Both desks save one charging item: a new name in even rounds, the same name again in odd
// ones. Each name keeps exactly one row; neither desk gets a database error.
TEST_P(RentalTwoDesks, BothSaveOneChargingItem) {
    const int rounds = twodesks::rounds();
    const auto name = [](int round) { return QStringLiteral("车型%1").arg(round / 2); };
    int extraRows = 0;
    const auto rowsOf = [&](int round) {
        Query q(db(), QStringLiteral("select count(*) as expr1000 from js_xmb where sflb= :sflb"));
        q.bind(QStringLiteral("sflb"), name(round));
        q.exec();
        q.next();
        extraRows += std::max<int>(0, static_cast<int>(q.integer(QStringLiteral("expr1000"))) - 1);
    };
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&name](Database& desk, int index, int round) {
            const QString refused = addChargingItem(desk, name(round), QString::number(10 + index));
            if (!refused.isEmpty())
                throw UserError(refused);
        },
        [&](int round) {
            if (round > 0)
                rowsOf(round - 1);
        });
    rowsOf(rounds - 1);
    const int names = (rounds + 1) / 2;
    const int rows = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_xmb")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(extraRows, rows - names);
    f.lost = std::max(0, names - rows);
    print("save one charging item", GetParam(), f);

    expectToldWhy(desks, QString());
    EXPECT_EQ(rows, names);
    EXPECT_EQ(extraRows, 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as expr1000 from js_xmb where je<>10 and je<>11")), 0);
}

// Both desks save the timing mode of one item: a new item in even rounds (both insert), the
// same item again in odd ones (both update). One row per item; one desk inserted it.
TEST_P(RentalTwoDesks, BothSaveOneTimingMode) {
    const int rounds = twodesks::rounds();
    const auto name = [](int round) { return QStringLiteral("车型%1").arg(round / 2); };
    std::atomic<int> inserted = 0;
    const auto desks = twodesks::race(dbSettings(), rounds, [&](Database& desk, int index, int round) {
        TimingMode m;
        m.sflb = name(round);
        m.qyf = QStringLiteral("否");
        for (int k = 1; k <= 25; ++k)
            m.xs[k] = k + index;
        if (writeTimingMode(desk, m) == TimingModeWrite::Inserted)
            ++inserted;
    });
    const int names = (rounds + 1) / 2;
    const int rows = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_jsb")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, std::max(rows, inserted.load()) - names);
    f.lost = std::max(0, names - rows);
    print("save one timing mode", GetParam(), f);

    expectToldWhy(desks, QString());
    EXPECT_EQ(rows, names);
    EXPECT_EQ(inserted.load(), names) << "one desk inserts, the other updates";
    EXPECT_EQ(desksDone(desks), 2 * rounds);
}

VQ_DB_TESTS(RentalTwoDesks);
