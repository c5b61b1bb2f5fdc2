#include "cards/pointsexchange.h"
#include "platform/db/query.h"
#include "tests/cards/carddesk.h"
#include "tests/cards/ledger.h"
#include "tests/cards/roundride.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

// Two desks spending and giving back the points of one card at the same moment: the points go
// exactly once each way, never below 0, and what the log keeps as left is what the card had.
class ExchangeTwoDesks : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setUpCardDesk();
    }

    void addCard(double yjf) {
        Query q(db(), "insert into fkb(khkh,khmc,klx,kbz,yjf,ye) values(:k,:m,:t,:kbz,:p,:ye)");
        q.bind("k", "C1").bind("m", "张三").bind("t", "会员卡").bind("kbz", "是").bindNumber("p", yjf);
        q.bindMoney("ye", 100000);
        q.exec();
    }
    double cardPoints() { return ledger::number(db(), "select yjf as v from fkb where khkh= :k", "C1"); }

    static double exchange(Database& desk, double points) {
        return pointsexchange::exchange(desk, {"C1", "张三", "", "", points, ""}, "张三",
                                        QDate(2026, 12, 16));
    }
};

// Both desks exchange 10 points each round from a card that holds points for three in four of
// them: the card pays every exchange that stands and no other, the refused desk is told why,
// and the points left in the log run in one chain from the start.
TEST_P(ExchangeTwoDesks, ExchangesOfOneCard) {
    const int rounds = twodesks::rounds();
    const double start = 15.0 * rounds;
    addCard(start);
    const auto desks =
        twodesks::race(dbSettings(), rounds, [](Database& desk, int, int) { exchange(desk, 10); });
    ledger::expectNoFailures(desks);
    const int done = desks[0].done + desks[1].done;
    EXPECT_EQ(done, static_cast<int>(start / 10)) << "every point spent, none twice";
    EXPECT_EQ(roundMoney(cardPoints()), roundMoney(start - 10 * done));
    EXPECT_GE(cardPoints(), 0);
    for (const auto& d : desks)
        for (const QString& told : d.refusals)
            EXPECT_TRUE(told.startsWith("准备兑换积分大于可兑积分，不允许兑换！")) << told.toStdString();
    EXPECT_EQ(rowCount("jfdhmxb"), done);
    Query q(db(), "select bcdhjf,yjf from jfdhmxb");
    q.exec();
    QList<ledger::Step> steps;
    while (q.next())
        steps.append({q.number("yjf") + q.number("bcdhjf"), q.number("yjf")});
    EXPECT_EQ(ledger::brokenLinks(start, cardPoints(), steps), 0) << "points left that the card never had";
}

// Both desks reverse the same exchange each round: one gives the points back, the other is
// told it is reversed already.
TEST_P(ExchangeTwoDesks, ReversalOfOneExchangeAtTwoDesks) {
    addCard(1000);
    qint64 iid = 0;
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds, [&iid](Database& desk, int, int) { pointsexchange::reverse(desk, iid); },
        [&](int) {
            exchange(db(), 10);
            iid = static_cast<qint64>(ledger::number(db(), "select max(iid) as v from jfdhmxb"));
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds);
    for (const auto& d : desks)
        for (const QString& told : d.refusals)
            EXPECT_EQ(told, "这条兑换记录已经冲正，不能再冲正！");
    EXPECT_EQ(roundMoney(cardPoints()), 1000.0) << "points given back once for each exchange";
    EXPECT_DOUBLE_EQ(ledger::number(db(), "select count(*) as v from jfdhmxb where bz= :k", "作废"), rounds);
}

// One desk exchanges while the other settles a ride that earns points: the exchange takes its
// points off what the card holds at that moment, so the points earned all stay.
TEST_P(ExchangeTwoDesks, ExchangeWhileARideEarnsPoints) {
    addCard(10.0 * twodesks::rounds());
    roundride::earnPoints(db());
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int round) {
            if (index == 0)
                exchange(desk, 10);
            else
                roundride::settle(desk, round);
        },
        [&](int round) { roundride::begin(db(), round); });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds) << desks[0].refusals.join(u'\n').toStdString();
    EXPECT_EQ(desks[1].done, rounds) << desks[1].refusals.join(u'\n').toStdString();
    const double earned = ledger::number(db(), "select sum(jf) as v from js_jfb");
    EXPECT_EQ(roundMoney(earned), roundMoney(0.5 * rounds));
    EXPECT_EQ(roundMoney(cardPoints()), roundMoney(10.0 * rounds - 10.0 * desks[0].done + earned));
}

VQ_DB_TESTS(ExchangeTwoDesks);
