/*
 * Races two desks over many rounds and checks from the tables that each ride ended in exactly one
 * way. A test gives twodesks::race the action of a desk, told apart by its index, and a function
 * that sets the cards up for a round. Each round's ride has its own start time, which is how it is
 * found again afterwards. Where the next setup would wipe the evidence, that setup first checks
 * the round before it, and the last round is checked after the race. The totals are then set
 * against the number of rounds: how many desks got through, how many were refused and why, and how
 * many rides were lost or doubled.
 */
#include "platform/db/query.h"
#include "rental/cardstatus.h"
#include "rental/runningfee.h"
#include "rental/settlement.h"
#include "rental/vehiclechange.h"
#include "tests/rental/ridetwodesks.h"

using namespace ridedesks;

// Two desks on the operations that act on a shown ride besides its settlement: the vehicle
// change, the cancel of a start and the running fees of the card status list.

namespace {

// The start goes along with the card, so the change is asked for one particular ride and not for
// whatever the card carries by then.
VehicleChangeInput moveOf(const QString& from, const QDateTime& start, const QString& to) {
    return {from, start, to, QStringLiteral("换车")};
}

// Plays the row a desk had on screen before the race. The start in it lets cancelRideStart notice
// that the card no longer carries that ride.
cardstatus::ListedRide listed(const QString& khkh, const QDateTime& start) {
    return {khkh, QStringLiteral("是"), QStringLiteral("否"), start};
}

} // namespace

class RideChangeTwoDesks : public RentalTwoDesks {
protected:
    // The cards riding from `start`.
    int ridingFrom(const QDateTime& start) {
        // The count needs an alias because Query reads its columns by name. A count without
        // grouping gives exactly one row, so next() needs no check.
        Query q(db(), QStringLiteral("select count(*) as expr1000 from fkb where sfzy= :s and kssj= :k"));
        q.bind(QStringLiteral("s"), QStringLiteral("是")).bindDateTime(QStringLiteral("k"), start);
        q.exec();
        q.next();
        return static_cast<int>(q.integer(QStringLiteral("expr1000")));
    }
    int rowsOf(const QString& table, const QString& khkhColumn, const QString& khkh) {
        Query q(db(),
                QStringLiteral("select count(*) as expr1000 from %1 where %2= :khkh").arg(table, khkhColumn));
        q.bind(QStringLiteral("khkh"), khkh);
        q.exec();
        q.next();
        return static_cast<int>(q.integer(QStringLiteral("expr1000")));
    }
};

// Both desks move one vehicle ride, each to another idle card: the ride is on exactly one card
// after every round, its goods on account with it, one change logged; the other desk is told.
TEST_P(RideChangeTwoDesks, BothMoveOneVehicleRide) {
    const int rounds = twodesks::rounds();
    for (const char* khkh : {"V01", "V02", "V03"})
        addCard(db(), vehicleCard(QString::fromLatin1(khkh)));
    Figures f;
    // One card with the round's start is right. None counts as a lost ride, and two cards count as
    // one doubled.
    const auto check = [&](int round) {
        const int carrying = ridingFrom(startOf(round));
        f.lost += carrying == 0 ? 1 : 0;
        f.doubled += std::max(0, carrying - 1);
    };
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            // Each desk has a target of its own and both targets are idle, so the ride itself is
            // the one thing they compete for. That is why a single refusal message is expected.
            const QString to = index == 0 ? QStringLiteral("V02") : QStringLiteral("V03");
            changeVehicle(desk, moveOf(QStringLiteral("V01"), startOf(round), to), now);
        },
        [&](int round) {
            // Must come before the cards are reset, as idle() and rideFrom() overwrite what the
            // previous round left on them.
            if (round > 0)
                check(round - 1);
            idle(QStringLiteral("V02"));
            idle(QStringLiteral("V03"));
            rideFrom(QStringLiteral("V01"), startOf(round));
            // Something on account for the ride to take with it. V01 gets a new line in every
            // round, so one left behind by any round shows in the js_spxhmxb count at the end.
            addGoodsLine(db(), QStringLiteral("V01"), 1);
        });
    // No setup follows the last round, so it is checked here.
    check(rounds - 1);
    tallyInto(f, rounds, desks);
    print("move one vehicle ride", GetParam(), f);

    expectToldWhy(desks, kChangeRideGoneMessage);
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(f.doubled, 0) << "a ride on two cards";
    // Two attempts are made per round: one has to get through and the other has to be refused,
    // which makes each total equal to the number of rounds.
    EXPECT_EQ(desksDone(desks), rounds);
    EXPECT_EQ(f.refused, rounds);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as expr1000 from x_hcb")), rounds);
    EXPECT_EQ(rowsOf(QStringLiteral("js_spxhmxb"), QStringLiteral("khkh"), QStringLiteral("V01")), 0);
    // Either desk may win a round, so only the sum over both targets is fixed.
    EXPECT_EQ(rowsOf(QStringLiteral("x_hcb"), QStringLiteral("hchbh"), QStringLiteral("V02")) +
                  rowsOf(QStringLiteral("x_hcb"), QStringLiteral("hchbh"), QStringLiteral("V03")),
              rounds);
}

// Two rides move onto the one idle card at once: it takes one of them; the other stays on its
// card and its desk is told the card is taken.
TEST_P(RideChangeTwoDesks, TwoRidesOntoOneCard) {
    const int rounds = twodesks::rounds();
    for (const char* khkh : {"V01", "V02", "V03"})
        addCard(db(), vehicleCard(QString::fromLatin1(khkh)));
    // The 30 seconds keep the two rides of a round apart, since a ride is looked up by its start
    // alone.
    const auto secondStart = [](int round) { return startOf(round).addSecs(30); };
    Figures f;
    // Both rides must survive, one on V02 and the other where it was. The check on V02 catches a
    // round in which both desks were turned away: each ride would still be on one card, but the
    // replacement would be idle.
    const auto check = [&](int round) {
        for (const QDateTime& start : {startOf(round), secondStart(round)}) {
            const int carrying = ridingFrom(start);
            f.lost += carrying == 0 ? 1 : 0;
            f.doubled += std::max(0, carrying - 1);
        }
        if (cardText(QStringLiteral("V02"), "sfzy") != "是")
            ++f.lost;
    };
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&secondStart](Database& desk, int index, int round) {
            if (index == 0)
                changeVehicle(desk, moveOf(QStringLiteral("V01"), startOf(round), QStringLiteral("V02")),
                              now);
            else
                changeVehicle(desk, moveOf(QStringLiteral("V03"), secondStart(round), QStringLiteral("V02")),
                              now);
        },
        [&](int round) {
            if (round > 0)
                check(round - 1);
            // V02 is freed and both rides are put back on their own cards, whichever of them moved
            // in the last round.
            idle(QStringLiteral("V02"));
            rideFrom(QStringLiteral("V01"), startOf(round));
            rideFrom(QStringLiteral("V03"), secondStart(round));
        });
    check(rounds - 1);
    tallyInto(f, rounds, desks);
    print("two rides onto one card", GetParam(), f);

    // Here the rides differ and the target is shared, so the refusal is about the replacement card
    // and not about the ride.
    expectToldWhy(desks, kReplacementInUseMessage);
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(f.doubled, 0);
    EXPECT_EQ(desksDone(desks), rounds);
    EXPECT_EQ(f.refused, rounds);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as expr1000 from x_hcb")), rounds);
}

// One desk settles a vehicle ride while the other moves it: each round either the record or
// the change, never both and never neither.
TEST_P(RideChangeTwoDesks, ChangeBesideSettlement) {
    const int rounds = twodesks::rounds();
    addCard(db(), vehicleCard(QStringLiteral("V01")));
    addCard(db(), vehicleCard(QStringLiteral("V02")));
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            if (index == 0)
                settleVehicleRide(desk, vehicleSettlement(round), QStringLiteral("管理员"), now);
            else
                changeVehicle(desk, moveOf(QStringLiteral("V01"), startOf(round), QStringLiteral("V02")),
                              now);
        },
        [&](int round) {
            // A change that won the last round left its ride on V02, which has to be idle again
            // for the next one.
            idle(QStringLiteral("V02"));
            rideFrom(QStringLiteral("V01"), startOf(round));
        });
    const int records = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb")));
    const int changes = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from x_hcb")));
    Figures f = tally(rounds, desks);
    // Counted over the whole run. With 10 rounds, 6 records and 5 changes would give one doubled,
    // and 6 records and 3 changes one lost.
    f.doubled = std::max(0, records + changes - rounds);
    f.lost = std::max(0, rounds - records - changes);
    print("change beside a settlement", GetParam(), f);

    // Both reasons are allowed because either desk may come first: a settlement that is late finds
    // the ride gone from its card, and so does a late change, each with its own message.
    expectToldWhy(desks, {kRideSettledElsewhereMessage, kChangeRideGoneMessage});
    EXPECT_EQ(records + changes, rounds);
    EXPECT_EQ(f.refused, rounds);
    expectLedger();
}

// Both desks cancel one start: one cancelled-start row per round; the other desk is told.
TEST_P(RideChangeTwoDesks, BothCancelOneStart) {
    const int rounds = twodesks::rounds();
    addCard(db(), Card{});
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            cardstatus::cancelRideStart(desk, listed(QStringLiteral("1001"), startOf(round)),
                                        QStringLiteral("desk %1").arg(index), QStringLiteral("管理员"), now);
        },
        [&](int round) { rideFrom(QStringLiteral("1001"), startOf(round)); });
    const int cancels = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from x_qxb")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, cancels - rounds);
    f.lost = std::max(0, rounds - cancels);
    print("cancel one start", GetParam(), f);

    expectToldWhy(desks, cardstatus::kRideChangedMessage);
    EXPECT_EQ(cancels, rounds);
    EXPECT_EQ(f.refused, rounds);
    // The number of rows alone would also be right if one start were logged twice and another not
    // at all; counting distinct starts rules that out.
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct kssj) as expr1000 from x_qxb")), rounds);
}

// A settlement and a cancel of one member ride at once: either the ride is paid or its start
// cancelled, never both; the balance moves only for the paid ones.
TEST_P(RideChangeTwoDesks, CancelBesideSettlement) {
    const int rounds = twodesks::rounds();
    // A settled ride costs 10, so the balance covers every round even if the settlement wins them
    // all, with 100 to spare.
    const double startYe = 10.0 * rounds + 100;
    Card c;
    c.ye = startYe;
    addCard(db(), c);
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            if (index == 0)
                settleMemberRide(desk, memberSettlement(QStringLiteral("1001"), round),
                                 QStringLiteral("管理员"), now);
            else
                cardstatus::cancelRideStart(desk, listed(QStringLiteral("1001"), startOf(round)), QString(),
                                            QStringLiteral("管理员"), now);
        },
        [&](int round) { rideFrom(QStringLiteral("1001"), startOf(round)); });
    const int records = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from js_jsmxb")));
    const int cancels = static_cast<int>(scalar(QStringLiteral("select count(*) as expr1000 from x_qxb")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, records + cancels - rounds);
    f.lost = std::max(0, rounds - records - cancels);
    print("cancel beside a settlement", GetParam(), f);

    expectToldWhy(desks, {kRideSettledElsewhereMessage, cardstatus::kRideChangedMessage});
    EXPECT_EQ(records + cancels, rounds);
    // With 20 rounds the card begins at 300; if 12 of them were settled, 300 - 120 = 180 must be
    // left. A cancelled round takes nothing. Both sides are rounded so that binary fractions
    // cannot make equal amounts differ.
    EXPECT_EQ(roundMoney(cardValue(QStringLiteral("1001"), "ye")), roundMoney(startYe - 10.0 * records));
    expectLedger();
}

// The running fees priced at one desk while the other settles the ride: a card settled in
// between keeps no fee.
TEST_P(RideChangeTwoDesks, RunningFeesBesideSettlement) {
    const int rounds = twodesks::rounds();
    Card c;
    c.ye = 10.0 * rounds + 100;
    addCard(db(), c);
    // Every entry set here is 10, so a ride that is priced gets a fee other than zero wherever its
    // length falls. A zero fee would look the same as a cleared one and hide the case this test is
    // after.
    TimingMode m;
    m.sflb = QStringLiteral("单车");
    m.qyf = QStringLiteral("否");
    for (int k = 1; k <= 25; ++k)
        m.xs[k] = 10;
    for (int k = 1; k <= 24; ++k)
        m.hxs[k] = 10;
    writeTimingMode(db(), m);
    int stale = 0;
    // The order to catch is a fee worked out while the card was riding and written after the
    // settlement had cleared it. A fee on a card that is still riding is right and is not counted.
    const auto check = [&] {
        if (cardText(QStringLiteral("1001"), "sfzy") == "否" &&
            cardValue(QStringLiteral("1001"), "dqxhje") != 0)
            ++stale;
    };
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            if (index == 0)
                recomputeRunningFees(desk, now);
            else
                settleMemberRide(desk, memberSettlement(QStringLiteral("1001"), round),
                                 QStringLiteral("管理员"), now);
        },
        [&](int round) {
            // Has to look before rideFrom() puts the card on its next ride, after which it would
            // no longer count as idle.
            if (round > 0)
                check();
            rideFrom(QStringLiteral("1001"), startOf(round));
        });
    check();
    Figures f = tally(rounds, desks);
    f.wrong = stale;
    print("running fees beside a settlement", GetParam(), f);

    // An empty reason, because no refusal is expected: pricing passes over a ride that is gone
    // without an error, so both desks finish each round and the total is twice the rounds.
    expectToldWhy(desks, QString());
    EXPECT_EQ(desksDone(desks), 2 * rounds);
    EXPECT_EQ(stale, 0) << "an idle card kept a running fee";
    expectLedger();
}

VQ_DB_TESTS(RideChangeTwoDesks);
