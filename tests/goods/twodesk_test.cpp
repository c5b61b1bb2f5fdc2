#include "cards/topup.h"
#include "goods/goodsbills.h"
#include "goods/goodsposting.h"
#include "goods/spxhcx.h"
#include "shell/billnumbers.h"
#include "tests/cards/ledger.h"
#include "tests/goods/goodsfixture.h"
#include "tests/support/twodesks.h"

#include <array>

// Goods bills at two desks of one operator at the same moment: each charge and refund is
// taken once, points follow their log, receipts show the balance of their moment, no bill
// number is used twice, and a desk that is refused is told why.
class GoodsTwoDesks : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setType("会员卡", 10, false);
        addCard("80010", "张三", "会员卡", "是", 100, 10);
        addCard("80020", "李四", "会员卡", "是", 100, 10);
        Query total(db(), "update fkb set cvalue= :cv");
        total.bindMoney("cv", 100);
        total.exec();
    }

    GoodsCard card(const QString& khkh) {
        Query q(db(), "select * from fkb where khkh= :k");
        q.bind("k", khkh);
        q.exec();
        q.next();
        return {khkh, q.text("khmc"), q.text("kbz"), q.text("klx"), q.number("ye"), q.number("kzk")};
    }

    // A bill of one line of the given amount for the card, under the number.
    static GoodsBill bill(const GoodsCard& card, const QString& djh, double amount) {
        GoodsBill b;
        b.djh = djh;
        b.drq = QDate(2026, 12, 16);
        b.card = card;
        b.lines = {GoodsLine{0, "A01", "可乐", "瓶", amount, 1, amount, 10, amount}};
        return b;
    }

    double points(const QString& khkh) {
        return ledger::number(db(), "select sum(jf) as v from js_jfb where khkh= :k", khkh);
    }
};

// One desk tops the card up while the other checks a goods bill out from its balance.
TEST_P(GoodsTwoDesks, TopUpAndGoodsCheckoutOfOneCard) {
    const GoodsCard member = card("80010");
    std::array<QList<ledger::Step>, 2> steps; // each desk writes only its own list
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(dbSettings(), rounds, [&](Database& desk, int index, int) {
        if (index == 0) {
            const TopUpDone done = topUpCard(desk, {"80010", "张三", "", "会员卡", "现金", 10, 10, {}});
            steps[0].append({done.oldBalance, done.newBalance});
            return;
        }
        const GoodsCheckout paid =
            goodsposting::checkout(desk, bill(member, nextGoodsBillNumber(desk), 5), "王五", clock.now());
        steps[1].append({paid.balanceBefore, paid.balanceAfter});
    });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds);
    EXPECT_EQ(desks[1].done, rounds) << desks[1].refusals.join(u'\n').toStdString();
    const double ye = cardNumber("80010", "ye");
    EXPECT_EQ((ye - (100 + 10 * rounds - 5 * rounds)) / 5, 0) << "goods charges lost";
    EXPECT_EQ(roundMoney(cardNumber("80010", "cvalue")), roundMoney(100 + 10 * rounds));
    EXPECT_EQ(ledger::brokenLinks(100, ye, steps[0] + steps[1]), 0)
        << "vouchers or receipts whose balances the card never had";
    EXPECT_EQ(roundMoney(points("80010")), roundMoney(0.5 * rounds));
    EXPECT_EQ(roundMoney(cardNumber("80010", "yjf")), roundMoney(points("80010")));
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select djh as v from js_spxhmxb")), 0);
    // Each line keeps the balance its receipt showed before it.
    QList<double> befores;
    for (const auto& [before, after] : steps[1])
        befores << before;
    Query lines(db(), "select qye from js_spxhmxb order by iid");
    lines.exec();
    while (lines.next())
        EXPECT_TRUE(befores.removeOne(lines.number("qye"))) << lines.number("qye");
}

// Two checkouts of one card whose balance covers only one of them: one is paid, the other is
// told the balance does not cover it.
TEST_P(GoodsTwoDesks, TwoCheckoutsOfOneCardWhoseBalanceCoversOne) {
    Query empty(db(), "update fkb set ye= :ye where khkh= :k");
    empty.bindMoney("ye", 0).bind("k", "80010");
    empty.exec();
    const GoodsCard member = card("80010");
    std::array<QList<ledger::Step>, 3> steps; // the desks' receipts, then the credits between rounds
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int) {
            const GoodsCheckout paid =
                goodsposting::checkout(desk, bill(member, nextGoodsBillNumber(desk), 5), "王五", clock.now());
            steps[index].append({paid.balanceBefore, paid.balanceAfter});
        },
        [&](int) {
            const double before = cardNumber("80010", "ye");
            Query add(db(), "update fkb set ye=ye+ :ye where khkh= :k");
            add.bindMoney("ye", 5).bind("k", "80010");
            add.exec();
            steps[2].append({before, before + 5});
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds) << "checkouts paid beyond the balance";
    for (const auto& d : desks)
        for (const QString& told : d.refusals)
            EXPECT_EQ(told, "会员卡余额不足本次消费，请先充值！");
    EXPECT_EQ(desks[0].refusals.size() + desks[1].refusals.size(), rounds);
    EXPECT_EQ(roundMoney(cardNumber("80010", "ye")), 0.0);
    EXPECT_EQ(rowCount("js_spxhmxb"), rounds);
    EXPECT_EQ(ledger::brokenLinks(0, cardNumber("80010", "ye"), steps[0] + steps[1] + steps[2]), 0);
    EXPECT_EQ(roundMoney(cardNumber("80010", "yjf")), roundMoney(points("80010")));
    EXPECT_EQ(roundMoney(points("80010")), roundMoney(0.5 * rounds));
}

// Both desks delete one paid bill. Under the same number (drawn twice by an older version)
// another card has an open line: it is not touched.
TEST_P(GoodsTwoDesks, BothDeleteOneGoodsBill) {
    const GoodsCard member = card("80010");
    const GoodsCard other = card("80020");
    const auto number = [](int round) {
        return QStringLiteral("SP261216001%1").arg(round + 1, 5, 10, QChar(u'0'));
    };
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int, int round) {
            goodsbills::deleteBill(desk, {number(round), "80010", "张三", QDate(2026, 12, 16), "是", "是"},
                                   "王五");
        },
        [&](int round) {
            goodsposting::checkout(db(), bill(member, number(round), 20), "王五", clock.now());
            goodsposting::postOnAccount(db(), bill(other, number(round), 7), "王五", clock.now());
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds) << "bills deleted twice";
    const QStringList refusals = desks[0].refusals + desks[1].refusals;
    EXPECT_EQ(refusals.size(), rounds);
    for (const QString& told : refusals)
        EXPECT_TRUE(told.contains("已不存在")) << told.toStdString();
    EXPECT_EQ(roundMoney(cardNumber("80010", "ye")), 100.0) << "given back more than the bills took";
    EXPECT_EQ(ledger::number(db(), "select count(*) as v from js_jfb where jf<0"), rounds)
        << "points taken back twice";
    EXPECT_EQ(roundMoney(points("80010")), 0.0);
    EXPECT_EQ(roundMoney(cardNumber("80010", "yjf")), roundMoney(points("80010")));
    EXPECT_EQ(rowCount("js_jfb"), 2 * rounds);
    EXPECT_EQ(ledger::number(db(), "select count(*) as v from js_spxhmxb where khkh= :k", "80020"), rounds)
        << "another card's lines deleted";
    EXPECT_EQ(ledger::number(db(), "select count(*) as v from js_spxhmxb where khkh= :k", "80010"), 0);
}

// One operator starts a goods bill at two desks at once, as two windows would: two numbers,
// each bill under its own, and each bill's lines of one card only.
TEST_P(GoodsTwoDesks, OneOperatorDrawsBillNumbersAtTwoDesks) {
    const std::array<GoodsCard, 2> cards = {card("80010"), card("80020")};
    std::array<QStringList, 2> drawn;
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(dbSettings(), rounds, [&](Database& desk, int index, int) {
        drawn[index] << nextGoodsBillNumber(desk); // shown when the bill starts
        goodsposting::postOnAccount(desk, bill(cards[index], drawn[index].last(), 3), "王五", clock.now());
    });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(ledger::repeated(drawn[0] + drawn[1]), 0) << "numbers shown at two desks";
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select djh as v from js_spxhmxb")), 0)
        << "bills under one number";
    EXPECT_EQ(rowCount("js_spxhmxb"), 2 * rounds);
}

// Two goods windows open at once show two numbers: the first is reserved when it is shown.
TEST_P(GoodsTwoDesks, TwoGoodsWindowsShowTwoNumbers) {
    TFormspxhcx first;
    TFormspxhcx second;
    first.show();
    second.show();
    EXPECT_FALSE(boxText(first, "Edit12").isEmpty());
    EXPECT_NE(boxText(first, "Edit12"), boxText(second, "Edit12"));
    EXPECT_EQ(ledger::number(db(), "select count(*) as v from bill_numbers"), 2);
}

VQ_DB_TESTS(GoodsTwoDesks);
