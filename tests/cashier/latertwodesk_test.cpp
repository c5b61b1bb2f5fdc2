#include "cashier/reversal.h"
#include "tests/cards/ledger.h"
#include "tests/cashier/laterbills.h"
#include "tests/support/twodesks.h"

#include <cstdio>

// Two desks at the same moment on one settled bill: both pay a bill in arrears later, both put
// a settled bill back to unsettled, or one puts a bill in arrears back while the other pays it. A
// bill is paid later once and put back once; the card, its points and the stock move once.
class LaterTwoDesks : public LaterBills<DbTest> {
protected:
    void SetUp() override {
        LaterBills<DbTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Query q(db(), "update fkb set ye= :ye where khkh= :k");
        q.bindMoney("ye", 100000).bind("k", "C1").exec();
    }

    resettle::Request byCard(resettle::Kind kind, const QString& reallsh) {
        resettle::Request r = laterPayment(kind, reallsh, paymentmodes::StoredValue);
        r.cardNumber = "C1";
        r.cardPassword = "1234";
        return r;
    }

    double pointsLogged(const QString& khkh = "C1") {
        return number("select sum(bcjf) as v from xfjfhzb where khkh= :k", khkh);
    }

    // The card's balance steps as the member vouchers showed them.
    QList<ledger::Step> steps() {
        QList<ledger::Step> all;
        Query q(db(), "select yye,xye from xhpzhhz where khkh= :k");
        q.bind("k", "C1").exec();
        while (q.next())
            all.append({q.number("yye"), q.number("xye")});
        return all;
    }

    static void expectOnly(const twodesks::Desk& desk, const QString& message) {
        for (const QString& told : desk.refusals)
            EXPECT_EQ(told, message);
    }

    void print(const char* what, int rounds, const std::array<twodesks::Desk, 2>& desks) {
        std::printf("[two desks] %-34s %-10s rounds %d  done %d/%d  refused %d  errors %d\n", what,
                    backendName(GetParam()).toUtf8().constData(), rounds, desks[0].done, desks[1].done,
                    int(desks[0].refusals.size() + desks[1].refusals.size()),
                    int(desks[0].failures.size() + desks[1].failures.size()));
        std::fflush(stdout);
    }
};

// Both desks pay the same bill in arrears from the same card's stored value.
TEST_P(LaterTwoDesks, OneArrearsBillPaidAtTwoDesks) {
    const int rounds = twodesks::rounds();
    resettle::Request card;
    const auto desks = twodesks::race(
        dbSettings(), rounds, [&](Database& desk, int, int) { resettle::resettleBill(desk, card); },
        [&](int round) {
            const QString reallsh = QStringLiteral("Q%1").arg(round);
            addArrearsBill(reallsh, clock.now().date().addDays(-1));
            card = byCard(resettle::Kind::Arrears, reallsh);
        });
    ledger::expectNoFailures(desks);
    print("one arrears bill, one card", rounds, desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds) << "every bill paid once";
    for (const auto& d : desks)
        expectOnly(d, resettle::kPaidElsewhereMessage);
    const int byCard = rounds;
    EXPECT_TRUE(resettle::arrearsNumbers(db()).isEmpty());
    EXPECT_EQ(rowCount("ftxhhzb"), rounds);
    EXPECT_EQ(rowCount("ftxhmxb"), 5 * rounds) << "no bill's lines written twice";
    EXPECT_EQ(number("select count(*) as v from ftxhhzb where sfybz= :k", "是"), rounds);
    EXPECT_EQ(roundMoney(balance("C1")), roundMoney(100000 - 60.0 * byCard));
    EXPECT_EQ(roundMoney(points("C1")), roundMoney(4.0 * byCard)) << "each bill's points on what it owed";
    EXPECT_EQ(roundMoney(pointsLogged()), roundMoney(points("C1")))
        << "the points are those of the points rows";
    EXPECT_EQ(rowCount("xhpzhhz"), byCard);
    EXPECT_EQ(ledger::brokenLinks(100000, balance("C1"), steps()), 0);
}

// Both desks put back the bill of A01 that the card paid; it is settled again before each round.
TEST_P(LaterTwoDesks, OneBillPutBackAtTwoDesks) {
    const int rounds = twodesks::rounds();
    reversal::View shown;
    int doubled = 0;
    const auto desks = twodesks::race(
        dbSettings(), rounds, [&](Database& desk, int, int) { reversal::reopenBill(desk, shown, true); },
        [&](int round) {
            // The bill put back once holds its five settled lines open again, not ten.
            if (round > 0 && rowCount("ftxhmxlsb") != 5)
                ++doubled;
            settleA01(paymentmodes::StoredValue, [](checkout::Request& r) {
                r.cardNumber = "C1";
                r.cardPassword = "1234";
            });
            shown = *reversal::findBill(db(), {"KT0001", {}, {}});
        });
    ledger::expectNoFailures(desks);
    print("one bill put back at two desks", rounds, desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds) << "every bill put back once";
    for (const auto& d : desks)
        expectOnly(d, reversal::kGoneMessage);
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(rowCount("ftxhmxlsb"), 5);
    EXPECT_EQ(rowCount("ftxhmxb"), 0);
    EXPECT_EQ(rowCount("ftxhhzb"), 0);
    EXPECT_EQ(rowCount("xhpzhhz"), 0);
    EXPECT_EQ(rowCount("xfjfhzb"), 0);
    EXPECT_EQ(stationState("A01"), "占用");
    EXPECT_EQ(roundMoney(balance("C1")), 100000.0) << "each debit given back once";
    EXPECT_EQ(roundMoney(points("C1")), 0.0);
    EXPECT_DOUBLE_EQ(stock("茶水"), 50);
    EXPECT_DOUBLE_EQ(stock("香烟"), 20);
}

// Desk 0 puts a bill in arrears back while desk 1 pays it later by the card without stored
// value (it earns points): one of them wins.
TEST_P(LaterTwoDesks, ArrearsBillPutBackWhilePaid) {
    const int rounds = twodesks::rounds();
    reversal::View shown;
    resettle::Request pay;
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int) {
            if (index == 0)
                reversal::reopenBill(desk, shown, true);
            else
                resettle::resettleBill(desk, pay);
        },
        [&](int round) {
            // A01 free again, whoever won the round before.
            Query lines(db(), "delete from ftxhmxlsb where fjh= :f");
            lines.bind("f", "A01").exec();
            Query station(db(), "update ftb set fjzt= :z where fjh= :f");
            station.bind("z", "空闲").bind("f", "A01").exec();
            const QString reallsh = QStringLiteral("Q%1").arg(round);
            addArrearsBill(reallsh, clock.now().date().addDays(-1), "A01");
            shown = *reversal::findBill(db(), {reallsh, {}, {}});
            pay = laterPayment(resettle::Kind::Arrears, reallsh, paymentmodes::NonStoredValue);
            pay.cardNumber = "N1";
        });
    ledger::expectNoFailures(desks);
    print("arrears bill put back and paid", rounds, desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds) << "each bill either put back or paid";
    expectOnly(desks[0], reversal::kChangedMessage);
    expectOnly(desks[1], resettle::kPutBackMessage);
    const int paid = desks[1].done;
    const int putBack = desks[0].done;
    EXPECT_EQ(rowCount("ftxhhzb"), paid);
    EXPECT_EQ(number("select count(*) as v from ftxhhzb where sfybz= :k", "是"), paid);
    EXPECT_EQ(rowCount("ftxhmxb"), 5 * paid);
    EXPECT_EQ(rowCount("xhpzhhz"), paid);
    EXPECT_EQ(rowCount("xfjfhzb"), paid);
    if (paid > 0) {
        EXPECT_GT(number("select min(bcjf) as v from xfjfhzb"), 0);
    }
    EXPECT_EQ(roundMoney(pointsLogged("N1")), roundMoney(points("N1")))
        << "the points are those of the points rows";
    EXPECT_EQ(roundMoney(points("N1")), roundMoney(paid * number("select max(bcjf) as v from xfjfhzb")));
    // A bill in arrears does not say whether stock was taken for it: each one put back returns
    // its lines once, as the stock mode says.
    EXPECT_DOUBLE_EQ(stock("茶水"), 50 + 3.0 * putBack);
    EXPECT_DOUBLE_EQ(stock("香烟"), 20 + 1.0 * putBack);
}

VQ_DB_TESTS(LaterTwoDesks);
