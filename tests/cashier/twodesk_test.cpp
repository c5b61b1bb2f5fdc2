#include "cashier/priceadjust.h"
#include "platform/db/query.h"
#include "shell/savechecks.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

// Two desks change the same fee items at the same moment: every price adjustment is applied
// once, and a renamed item's stock stays in its one stock row.
class StationTwoDesks : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* name : {"绿茶", "茶水", "可乐"}) {
            Query q(db(), "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,pyjsm) "
                          "values(:xh,:xmmc,:dl,:xl,:dw,:cbdj,:yhhdj,:kc,:py)");
            q.bindInt("xh", 1).bind("xmmc", name).bind("dl", "饮品").bind("xl", "茶").bind("dw", "瓶");
            q.bindMoney("cbdj", 4).bindMoney("yhhdj", 8).bindBool("kc", true).bind("py", "");
            q.exec();
            Query s(db(),
                    "insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,kcje) values(:l,:x,:p,:d,:dj,:k,:je)");
            s.bind("l", "茶").bind("x", name).bind("p", "").bind("d", "瓶").bindMoney("dj", 4);
            s.bindNumber("k", 7).bindMoney("je", 0);
            s.exec();
        }
    }

    static void expectNoFailures(const std::array<twodesks::Desk, 2>& desks, int rounds) {
        for (const auto& d : desks) {
            EXPECT_TRUE(d.failures.isEmpty()) << d.failures.join(u'\n').toStdString();
            EXPECT_TRUE(d.refusals.isEmpty()) << d.refusals.join(u'\n').toStdString();
            EXPECT_EQ(d.done, rounds);
        }
    }
};

// One desk doubles the prices while the other halves them: after every round they are back
// where they were, whichever desk went first.
TEST_P(StationTwoDesks, PriceAdjustmentsAreEachAppliedOnce) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int index, int) {
        const double factor =
            index == 0 ? priceadjust::factorFromText(true, "100") : priceadjust::factorFromText(false, "50");
        const QList<qint64> items = index == 0 ? QList<qint64>{1, 2, 3} : QList<qint64>{3, 2, 1};
        priceadjust::adjustFeeItemPrices(desk, items, priceadjust::Price::Sale, factor, false);
        priceadjust::adjustFeeItemPrices(desk, items, priceadjust::Price::Cost, factor, false);
    });
    expectNoFailures(desks, rounds);
    Query q(db(),
            "select i.yhhdj, i.cbdj, s.dj, s.kcsl from sfxmb i join cpkcb s on s.xmmc=i.xmmc order by i.iid");
    q.exec();
    int items = 0;
    while (q.next()) {
        ++items;
        EXPECT_DOUBLE_EQ(q.number("yhhdj"), 8);
        EXPECT_DOUBLE_EQ(q.number("cbdj"), 4);
        EXPECT_DOUBLE_EQ(q.number("dj"), 4) << "the stock row's cost follows";
        EXPECT_DOUBLE_EQ(q.number("kcsl"), 7);
    }
    EXPECT_EQ(items, 3);
}

// Both desks rename the same stock-kept item as the grid posts it (its save check and its
// write, in one transaction): the stock row follows whichever name came last, stock and all.
TEST_P(StationTwoDesks, RenamesOfOneItemKeepItsStock) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int index, int round) {
        RowValues row;
        row.setValue("iid", 1);
        row.setValue("xmmc", QStringLiteral("%1茶%2").arg(index == 0 ? "红" : "白").arg(round));
        row.setValue("dl", "饮品");
        row.setValue("xl", "茶");
        row.setValue("dw", "瓶");
        row.setValue("cbdj", 4);
        row.setValue("sfcykc", true);
        Transaction t(desk);
        const SaveCheckResult verdict = saveCheckFor("sfxmb")(desk, row, PostMode::Edit);
        if (!verdict.proceed)
            throw std::runtime_error(verdict.message.toStdString());
        Query q(desk, "update sfxmb set xmmc= :xmmc,pyjsm= :pyjsm where iid= :iid");
        q.bind("xmmc", row.text("xmmc")).bind("pyjsm", row.text("pyjsm")).bindInt("iid", 1).exec();
        t.commit();
    });
    expectNoFailures(desks, rounds);
    Query item(db(), "select xmmc, pyjsm from sfxmb where iid= :iid");
    item.bindInt("iid", 1).exec();
    ASSERT_TRUE(item.next());
    Query stock(db(), "select xmmc, pyjsm, kcsl from cpkcb where xmmc not in (:a, :b) order by iid");
    stock.bind("a", "茶水").bind("b", "可乐").exec();
    ASSERT_TRUE(stock.next());
    EXPECT_EQ(stock.text("xmmc"), item.text("xmmc"));
    EXPECT_EQ(stock.text("pyjsm"), item.text("pyjsm"));
    EXPECT_DOUBLE_EQ(stock.number("kcsl"), 7);
    EXPECT_FALSE(stock.next()) << "one stock row for the item";
}

VQ_DB_TESTS(StationTwoDesks);
