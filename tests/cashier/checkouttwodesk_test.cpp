#include "cards/topup.h"
#include "cashier/paymentmodes.h"
#include "tests/cards/ledger.h"
#include "tests/cards/roundride.h"
#include "tests/cashier/billfixture.h"
#include "tests/support/twodesks.h"

#include <cstdio>

// Two desks at the same moment: both check out one station's bill, or one checks out a bill
// paid by a card that the other tops up or settles a ride of. Money, points and stock move
// once; the desk that loses is told the bill is settled; no bill number is used twice; every
// voucher shows the balance the card had.
class CheckoutTwoDesks : public StationBillTest {
protected:
    void SetUp() override {
        StationBillTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Query q(db(), "update fkb set ye= :ye where khkh= :k");
        q.bindMoney("ye", 100000).bind("k", "C1").exec();
    }

    // Station A01 opened again with a bill of its own serial, picked; what the dialog shows.
    checkout::Request openRound(int round) {
        for (const char* table : {"ftjzmxlsb", "zbjzfjb"})
            db().execute(QStringLiteral("delete from ") + table);
        Query station(db(), "update ftb set fjzt= :z,zdlsh= :s where fjh= :f");
        station.bind("z", "占用")
            .bind("s", QStringLiteral("KT%1").arg(round, 4, 10, QChar('0')))
            .bind("f", "A01");
        station.exec();
        Query lines(db(), "delete from ftxhmxlsb where fjh= :f");
        lines.bind("f", "A01").exec();
        addBillOfA01();
        pick("A01");
        checkout::Request r = request(paymentmodes::StoredValue);
        r.cardNumber = "C1";
        r.cardPassword = "1234";
        return r;
    }

    double cardValue(const char* column) {
        return number(QStringLiteral("select %1 as v from fkb where khkh= :k").arg(column), "C1");
    }

    // The card's balance steps as the checkout vouchers showed them, and those of `table`.
    QList<ledger::Step> steps(const QString& table) {
        QList<ledger::Step> all;
        for (const QString& t : {QStringLiteral("xhpzhhz"), table}) {
            Query q(db(), QStringLiteral("select yye,xye from %1 where khkh= :k").arg(t));
            q.bind("k", "C1").exec();
            while (q.next())
                all.append({q.number("yye"), q.number("xye")});
        }
        return all;
    }

    void print(const char* what, int rounds, const std::array<twodesks::Desk, 2>& desks, int doubled) {
        std::printf("[two desks] %-34s %-10s rounds %d  settled %d  refused %d  errors %d  doubled %d\n",
                    what, backendName(GetParam()).toUtf8().constData(), rounds, desks[0].done + desks[1].done,
                    int(desks[0].refusals.size() + desks[1].refusals.size()),
                    int(desks[0].failures.size() + desks[1].failures.size()), doubled);
        std::fflush(stdout);
    }
};

// Both desks confirm the same bill: desk 0 with the card, desk 1 in cash. One of them settles it.
TEST_P(CheckoutTwoDesks, OneStationAtTwoDesks) {
    const int rounds = twodesks::rounds();
    checkout::Request shown;
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int) {
            checkout::Request r = shown;
            if (index == 1) {
                r.mode = paymentmodes::Cash;
                r.cardNumber.clear();
            }
            checkout::checkoutBill(desk, r);
        },
        [&](int round) { shown = openRound(round); });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds) << "every bill settled once";
    for (const auto& d : desks)
        for (const QString& told : d.refusals)
            EXPECT_EQ(told, checkout::kSettledElsewhereMessage);
    const int byCard = desks[0].done;
    const int doubled = int(rowCount("ftxhhzb")) - rounds;
    print("one station, card and cash", rounds, desks, doubled);
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select reallsh as v from ftxhhzb")), 0);
    EXPECT_EQ(roundMoney(cardValue("ye")), roundMoney(100000 - 60.0 * byCard));
    EXPECT_EQ(roundMoney(cardValue("kdhzjf")), roundMoney(3.6 * byCard));
    EXPECT_EQ(rowCount("xfjfhzb"), byCard);
    EXPECT_EQ(rowCount("xhpzhhz"), byCard);
    EXPECT_EQ(ledger::brokenLinks(100000, cardValue("ye"), steps("xhpzhhz")), 0);
    EXPECT_EQ(rowCount("ftxhmxb"), 5 * rounds);
    EXPECT_EQ(rowCount("ygtcb"), 4 * rounds);
    EXPECT_DOUBLE_EQ(stock("茶水"), 50 - 3.0 * rounds);
    EXPECT_DOUBLE_EQ(stock("香烟"), 20 - 1.0 * rounds);
}

// Desk 0 pays a bill with the card while desk 1 tops the card up.
TEST_P(CheckoutTwoDesks, CardPaysWhileToppedUp) {
    const int rounds = twodesks::rounds();
    checkout::Request shown;
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int) {
            if (index == 0)
                checkout::checkoutBill(desk, shown);
            else
                topUpCard(desk, {"C1", "会员C1", "", "贵宾卡", "现金", 10, 10, {}});
        },
        [&](int round) { shown = openRound(round); });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds) << desks[0].refusals.join('\n').toStdString();
    EXPECT_EQ(desks[1].done, rounds) << desks[1].refusals.join('\n').toStdString();
    print("checkout and top-up of one card", rounds, desks, 0);
    EXPECT_EQ(roundMoney(cardValue("ye")), roundMoney(100000 + 10.0 * rounds - 60.0 * rounds));
    EXPECT_EQ(roundMoney(cardValue("kdhzjf")), roundMoney(3.6 * rounds));
    EXPECT_EQ(ledger::brokenLinks(100000, cardValue("ye"), steps("czpzb")), 0)
        << "a voucher showed a balance the card never had";
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select czpzh as v from czpzb")), 0);
}

// Desk 0 pays a bill with the card while desk 1 settles the card's ride.
TEST_P(CheckoutTwoDesks, CardPaysWhileItSettlesARide) {
    const int rounds = twodesks::rounds();
    checkout::Request shown;
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int round) {
            if (index == 0)
                checkout::checkoutBill(desk, shown);
            else
                roundride::settle(desk, round);
        },
        [&](int round) {
            shown = openRound(round);
            roundride::begin(db(), round);
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds) << desks[0].refusals.join('\n').toStdString();
    EXPECT_EQ(desks[1].done, rounds) << desks[1].refusals.join('\n').toStdString();
    print("checkout and ride of one card", rounds, desks, 0);
    EXPECT_EQ(roundMoney(cardValue("ye")), roundMoney(100000 - 60.0 * rounds - 5.0 * rounds));
    EXPECT_EQ(roundMoney(cardValue("kdhzjf")), roundMoney(3.6 * rounds)) << "the station's points";
    EXPECT_EQ(ledger::brokenLinks(100000, cardValue("ye"), steps("js_jsmxb")), 0);
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select djh as v from js_jsmxb")), 0);
}

VQ_DB_TESTS(CheckoutTwoDesks);
