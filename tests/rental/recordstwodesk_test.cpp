#include "platform/amounts.h"
#include "rental/manualcharge.h"
#include "rental/recordvoid.h"
#include "tests/rental/recordrows.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

#include <cstdio>
#include <vector>

using namespace recordtest;
using ridetest::addCard;
using ridetest::Card;

// Two desks of one operator void one record, or charge one card by hand, at the same moment,
// round after round. Afterwards what moved, moved once: the card's balance is its start less
// what stands charged, its points are those of the points rows not voided, no bill number
// twice; the desk that lost was told why. Each test prints its figures for the run's notes.
class RecordsTwoDesks : public RecordsDbTest {
protected:
    void SetUp() override {
        RecordsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::setCardType(db(), "会员卡", 10, false); // 10 earns 1 point, no password
    }

    void addMember(double ye) {
        Card c;
        c.ye = ye;
        addCard(db(), c);
    }

    static QDateTime startOf(int round) {
        return QDateTime(QDate(2026, 12, 15), QTime(6, 0, 0)).addSecs(60 * round);
    }

    static ManualConsumptionInput byHand(double amount) {
        ManualConsumptionInput in;
        in.khkh = "1001";
        in.amount = amount;
        in.discounted = amount;
        in.paymentMethod = "会员卡";
        in.balanceShown = 1e6; // the boxes' figure; the card's own balance is what counts
        return in;
    }

    // What stands charged to the card: the records not voided.
    double charged() {
        return scalar(db(), "select sum(zjer) as expr1000 from js_jsmxb where khkh= :k and sfzf= :f",
                      [](Query& q) { q.bind("k", "1001").bind("f", "否"); });
    }

    void expectLedger(double startYe, const std::array<twodesks::Desk, 2>& desks, const QString& told) {
        for (const auto& d : desks) {
            EXPECT_TRUE(d.failures.isEmpty()) << d.failures.join(u'\n').toStdString();
            for (const QString& t : d.refusals)
                EXPECT_EQ(t, told);
        }
        EXPECT_EQ(roundMoney(cardNumber(db(), "1001", "ye")), roundMoney(startYe - charged()))
            << "money moved once";
        EXPECT_EQ(roundMoney(cardNumber(db(), "1001", "yjf")),
                  roundMoney(scalar(db(), "select sum(yjfzj) as expr1000 from js_jfb where sfzf= :f",
                                    [](Query& q) { q.bind("f", "否"); })))
            << "points as the log stands";
        EXPECT_EQ(scalar(db(), "select count(*) - count(distinct djh) as expr1000 from js_jsmxb"), 0);
    }

    static void print(const char* what, Backend backend, int rounds,
                      const std::array<twodesks::Desk, 2>& desks, int wrong) {
        std::printf("[two desks] %-34s %-10s rounds %d  done %d  refused %d  errors %d  wrong %d\n", what,
                    backendName(backend).toUtf8().constData(), rounds, desks[0].done + desks[1].done,
                    static_cast<int>(desks[0].refusals.size() + desks[1].refusals.size()),
                    static_cast<int>(desks[0].failures.size() + desks[1].failures.size()), wrong);
        std::fflush(stdout);
    }
};

// Both desks void the round's ride: it is refunded and its points taken back once; the other
// desk is told it is voided already.
TEST_P(RecordsTwoDesks, BothVoidOneRecord) {
    const int rounds = twodesks::rounds();
    const double startYe = 10.0 * rounds + 100;
    addMember(startYe);
    std::vector<qint64> record(static_cast<size_t>(rounds));
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&record](Database& desk, int, int round) {
            voidConsumption(desk, record[static_cast<size_t>(round)]);
        },
        [&](int round) {
            record[static_cast<size_t>(round)] =
                recordId(db(), memberRide(db(), "1001", 10, 0, startOf(round)));
        });
    const int notVoided =
        static_cast<int>(scalar(db(), "select count(*) as expr1000 from js_jsmxb where sfzf<> :y",
                                [](Query& q) { q.bind("y", "是"); }));
    print("void one record", GetParam(), rounds, desks, notVoided);

    expectLedger(startYe, desks, kAlreadyVoidedMessage);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds);
    EXPECT_EQ(desks[0].refusals.size() + desks[1].refusals.size(), static_cast<qsizetype>(rounds));
    EXPECT_EQ(notVoided, 0);
    EXPECT_EQ(roundMoney(cardNumber(db(), "1001", "ye")), roundMoney(startYe)) << "every ride refunded once";
    EXPECT_EQ(roundMoney(cardNumber(db(), "1001", "yjf")), 0.0);
}

// One desk voids the round's ride while the other charges the same card by hand: both stand,
// and the card's balance and points follow both.
TEST_P(RecordsTwoDesks, VoidBesideAManualConsumption) {
    const int rounds = twodesks::rounds();
    const double startYe = 20.0 * rounds + 100;
    addMember(startYe);
    std::vector<qint64> record(static_cast<size_t>(rounds));
    std::vector<double> before(static_cast<size_t>(rounds)); // the balance before the round's ride
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&record](Database& desk, int index, int round) {
            if (index == 0) {
                voidConsumption(desk, record[static_cast<size_t>(round)]);
                return;
            }
            const ManualCard card = *readManualCard(desk, "1001");
            saveManualConsumption(desk, byHand(5), card, "管理员", settledAt);
        },
        [&](int round) {
            before[static_cast<size_t>(round)] = cardNumber(db(), "1001", "ye");
            record[static_cast<size_t>(round)] =
                recordId(db(), memberRide(db(), "1001", 10, 0, startOf(round)));
        });
    // Each manual record shows the balance of its own moment: with the round's ride still
    // charged (the void came after it) or already given back (the void came first).
    int wrong = 0;
    Query manual(db(), "select yye,xye from js_jsmxb where kssj is null order by iid");
    manual.exec();
    for (int round = 0; manual.next(); ++round) {
        const double b = before[static_cast<size_t>(round)];
        const double yye = manual.number("yye");
        if ((yye != b - 10 && yye != b) || manual.number("xye") != yye - 5)
            ++wrong;
    }
    print("void beside a manual consumption", GetParam(), rounds, desks, wrong);

    expectLedger(startYe, desks, QString());
    EXPECT_EQ(desks[0].done + desks[1].done, 2 * rounds);
    EXPECT_EQ(roundMoney(cardNumber(db(), "1001", "ye")), roundMoney(startYe - 5.0 * rounds));
    EXPECT_EQ(wrong, 0);
}

// Both desks charge by hand the last 10 the card holds: one charge stands, the other desk is
// told the card holds too little; the card never goes below 0.
TEST_P(RecordsTwoDesks, BothChargeTheLastMoneyByHand) {
    const int rounds = twodesks::rounds();
    addMember(10);
    int overdrawn = 0;
    double put = 10; // what the rounds put on the card
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int, int) {
            const ManualCard card = *readManualCard(desk, "1001");
            saveManualConsumption(desk, byHand(10), card, "管理员", settledAt);
        },
        [&](int round) {
            if (cardNumber(db(), "1001", "ye") < 0)
                ++overdrawn;
            if (round == 0)
                return;
            Query q(db(), "update fkb set ye=ye+ 10 where khkh= :k");
            q.bind("k", "1001");
            q.exec();
            put += 10;
        });
    if (cardNumber(db(), "1001", "ye") < 0)
        ++overdrawn;
    const int wrong =
        static_cast<int>(scalar(db(), "select count(*) as expr1000 from js_jsmxb where yye<>10 or xye<>0"));
    print("charge the last money by hand", GetParam(), rounds, desks, wrong + overdrawn);

    expectLedger(put, desks, kBalanceBelowTotalMessage);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds);
    EXPECT_EQ(overdrawn, 0);
    EXPECT_EQ(wrong, 0) << "every record shows the last 10 taken: 10 -> 0";
    EXPECT_EQ(rowCount("js_jsmxb"), rounds);
}

VQ_DB_TESTS(RecordsTwoDesks);
