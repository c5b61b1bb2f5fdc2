#include "cards/cardissue.h"
#include "cards/cardtypes.h"
#include "cards/topup.h"
#include "platform/db/query.h"
#include "rental/settlement.h"
#include "tests/cards/carddesk.h"
#include "tests/cards/ledger.h"
#include "tests/cards/roundride.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

#include <QSet>

// Two desks of one operator on one card at the same moment: every top-up is credited once,
// every charge taken once, every voucher shows the balance the card really had, every
// number is used once, and a desk that is refused is told why.
class CardTwoDesks : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setUpCardDesk();
        Query q(db(), "insert into fkb(khkh,khmc,klx,ye,cvalue,kbz,kzk) values(:k,:m,:t,:ye,:cv,:kbz,:kzk)");
        q.bind("k", "C1").bind("m", "张三").bind("t", "会员卡").bindMoney("ye", 100).bindMoney("cv", 100);
        q.bind("kbz", "是").bindNumber("kzk", 10);
        q.exec();
    }

    double cardValue(const char* column) {
        Query q(db(), "select * from fkb where khkh= :k");
        q.bind("k", "C1");
        q.exec();
        q.next();
        return q.number(column);
    }

    // The top-up vouchers of the card, as balance steps.
    QList<ledger::Step> topUpSteps() {
        Query q(db(), "select yye,xye from czpzb where khkh= :k");
        q.bind("k", "C1");
        q.exec();
        QList<ledger::Step> steps;
        while (q.next())
            steps.append({q.number("yye"), q.number("xye")});
        return steps;
    }
};

// Top-ups at two desks of one operator, then of two operators (whose voucher numbers do not
// wait for each other).
TEST_P(CardTwoDesks, TopUpsOfOneCardAreEachCreditedOnce) {
    for (const bool oneOperator : {true, false}) {
        db().execute("delete from czpzb");
        Query reset(db(), "update fkb set ye= :ye,cvalue= :cv where khkh= :k");
        reset.bindMoney("ye", 100).bindMoney("cv", 100).bind("k", "C1");
        reset.exec();
        const int rounds = twodesks::rounds();
        const auto desks =
            twodesks::race(dbSettings(), rounds, [oneOperator](Database& desk, int index, int) {
                shared.operatorId = oneOperator || index == 0 ? "001" : "002";
                topUpCard(desk, {"C1", "张三", "", "会员卡", "现金", 10, 10, {}});
            });
        SCOPED_TRACE(oneOperator ? "one operator" : "two operators");
        ledger::expectNoFailures(desks);
        for (const auto& d : desks)
            EXPECT_EQ(d.done, rounds);
        const double expected = 100 + 2 * rounds * 10;
        EXPECT_EQ((expected - cardValue("ye")) / 10, 0) << "top-ups lost from the balance";
        EXPECT_EQ((expected - cardValue("cvalue")) / 10, 0) << "top-ups lost from the total paid in";
        EXPECT_EQ(ledger::brokenLinks(100, cardValue("ye"), topUpSteps()), 0)
            << "vouchers whose old and new balance the card never had";
        const QStringList numbers = ledger::column(db(), "select czpzh as v from czpzb");
        EXPECT_EQ(numbers.size(), 2 * rounds);
        EXPECT_EQ(ledger::repeated(numbers), 0) << "voucher numbers used twice";
        EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(czje) as v from czpzb")),
                  roundMoney(2 * rounds * 10));
    }
}

// One desk tops the card up while the other settles the card's ride: the ride's charge and
// its points stay, the top-up stays, and the top-up's voucher shows the balance of its moment.
TEST_P(CardTwoDesks, TopUpAndRideSettlementOfOneCard) {
    roundride::earnPoints(db());
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int round) {
            if (index == 0)
                topUpCard(desk, {"C1", "张三", "", "会员卡", "现金", 10, 10, {}});
            else
                roundride::settle(desk, round);
        },
        [&](int round) { roundride::begin(db(), round); });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds);
    EXPECT_EQ(desks[1].done, rounds) << desks[1].refusals.join(u'\n').toStdString();
    const double expected = 100 + 10 * desks[0].done - 5 * desks[1].done;
    EXPECT_EQ((cardValue("ye") - expected) / 5, 0) << "ride charges lost";
    EXPECT_EQ(roundMoney(cardValue("cvalue")), roundMoney(100 + 10 * desks[0].done));
    EXPECT_EQ(rowCount("js_jsmxb"), desks[1].done);
    EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(zjer) as v from js_jsmxb")),
              roundMoney(5 * desks[1].done));
    EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(jf) as v from js_jfb")),
              roundMoney(0.5 * desks[1].done));
    EXPECT_EQ(roundMoney(cardValue("yjf")),
              roundMoney(ledger::number(db(), "select sum(jf) as v from js_jfb")));
    for (const auto& [before, after] : topUpSteps())
        EXPECT_EQ(roundMoney(after - before), 10.0);
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select djh as v from js_jsmxb")), 0);
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select czpzh as v from czpzb")), 0);
}

// Both desks issue a card at once: in even rounds the same card number with two chip
// serials, in odd rounds two numbers with one chip serial. One card each round, with all its
// rows; the other desk is told which number stands in the way and writes nothing.
TEST_P(CardTwoDesks, IssuingOneNumberOrSerialAtTwoDesks) {
    db().execute("delete from fkb");
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int index, int round) {
        const bool sameNumber = round % 2 == 0;
        NewCard card;
        card.khkh =
            sameNumber ? QStringLiteral("K%1").arg(round) : QStringLiteral("K%1-%2").arg(round).arg(index);
        card.snr =
            sameNumber ? QStringLiteral("S%1-%2").arg(round).arg(index) : QStringLiteral("S%1").arg(round);
        card.khmc = "李四";
        card.klx = "会员卡";
        card.cash = card.balance = 50;
        card.skfs = "现金";
        issueMemberCard(desk, card);
    });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds);
    const QStringList refusals = desks[0].refusals + desks[1].refusals;
    EXPECT_EQ(refusals.size(), rounds);
    for (const QString& told : refusals)
        EXPECT_TRUE(told == "客户卡号不能重复！" ||
                    (told.startsWith("ID卡编号S") && told.endsWith("的卡在用，不能重复！")))
            << told.toStdString();
    EXPECT_EQ(rowCount("fkb"), rounds) << "cards issued twice";
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select snr as v from fkb")), 0)
        << "chip serials on two cards";
    for (const char* table : {"gsb", "bkpzh", "czpzb"})
        EXPECT_EQ(rowCount(table), rounds) << table;
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select czpzh as v from czpzb")), 0);
    EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(ye) as v from fkb")), roundMoney(50 * rounds));
    EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(czje) as v from czpzb")), roundMoney(50 * rounds));
}

// One desk pushes the types' discounts into the cards while the other tops a card of such a
// type up: neither waits for ever on the other, the top-ups all stay, and each round's push
// leaves every card of the type with that round's discount.
TEST_P(CardTwoDesks, DiscountPushWhileAnotherDeskTopsUp) {
    const auto discount = [](int round) { return 5 + round % 5; };
    int stale = 0;
    const auto checkCards = [&](double zk) {
        Query q(db(), "select count(*) as v from fkb where klx= :klx and kzk<> :zk");
        q.bind("klx", "会员卡").bindNumber("zk", zk);
        q.exec();
        q.next();
        stale += static_cast<int>(q.integer("v"));
    };
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int) {
            if (index == 0)
                pushTypeDiscounts(desk);
            else
                topUpCard(desk, {"C1", "张三", "", "会员卡", "现金", 10, 10, {}});
        },
        [&](int round) {
            if (round > 0)
                checkCards(discount(round - 1));
            Query zk(db(), "update fyklxb set zk= :zk where klx= :klx");
            zk.bindNumber("zk", discount(round)).bind("klx", "会员卡");
            zk.exec();
        });
    checkCards(discount(rounds - 1));
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds);
    EXPECT_EQ(desks[1].done, rounds);
    EXPECT_EQ(stale, 0) << "cards left with another discount than their type's";
    EXPECT_EQ(roundMoney(cardValue("ye")), roundMoney(100 + 10 * rounds));
    EXPECT_EQ(roundMoney(cardValue("cvalue")), roundMoney(100 + 10 * rounds));
}

VQ_DB_TESTS(CardTwoDesks);
