#include "cards/cardloss.h"
#include "cards/pointsexchange.h"
#include "cards/topup.h"
#include "cashier/paymentmodes.h"
#include "goods/goodsposting.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "rental/manualcharge.h"
#include "rental/points.h"
#include "rental/recordvoid.h"
#include "rental/settlement.h"
#include "rental/swipe.h"
#include "tests/cashier/billfixture.h"

#include <functional>
#include <random>

// Money and points as the operator sees them: whatever fractions a card's history added and
// took, its window shows a decimal, and that decimal is exactly what it can spend, through
// every way of spending it, on both databases. Card C1 of the station shop (贵宾卡, 10 % points)
// pays everywhere.
class AmountsAtPlaces : public StationBillTest {
protected:
    void SetUp() override {
        StationBillTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        shared.operatorId = "001";
        globalSettings->strfd = "01";
        addItem("套餐", 0, "吧台", "套餐", false, false, false, 0);
        addStation("A03", "KT0003");
    }

    // The card starts again, empty and idle.
    void emptyCard() {
        Query q(db(), "update fkb set ye= :ye,yjf= :j,sfzy= :n,kssj= :k where khkh= :c");
        q.bindMoney("ye", 0).bindPoints("j", 0).bind("n", "否").bindNull("k").bind("c", "C1").exec();
    }

    double stored(const char* column) {
        return number(QStringLiteral("select %1 as v from fkb where khkh= :k").arg(column), "C1");
    }
    // What the card's windows show of the column, read back as the operator would type it.
    double shown(const char* column) { return numberFromText(numberText(stored(column))); }

    void topUp(double amount) {
        TopUp t;
        t.khkh = "C1";
        t.khmc = "会员C1";
        t.klx = "贵宾卡";
        t.skfs = "现金";
        t.amount = t.cash = amount;
        topUpCard(db(), t);
    }

    ManualConsumptionResult charge(double amount) {
        ManualConsumptionInput in;
        in.khkh = "C1";
        in.amount = in.discounted = amount;
        in.paymentMethod = "会员卡";
        in.balanceShown = shown("ye");
        return saveManualConsumption(db(), in, *readManualCard(db(), "C1"), "收银员", clock.now());
    }

    // Points earned as every consumption books them: 10 % of the amount.
    void earn(double points) {
        bookPoints(db(), {"C1", "会员C1", "贵宾卡", points * 10, "收银员", clock.now().date(), "XH1", {}},
                   PointsIncrement::Exact);
    }

    void exchangePoints(double points) {
        pointsexchange::exchange(db(), {"C1", "会员C1", {}, {}, points, {}}, "收银员", clock.now().date());
    }

    MemberSettlementInput ride(double total) {
        MemberSettlementInput in;
        in.khkh = "C1";
        in.khmc = "会员C1";
        in.klx = "贵宾卡";
        in.sflb = "自行车";
        in.timeFee = in.discounted = in.total = total;
        in.balanceShown = shown("ye");
        in.shownStart = clock.now().addSecs(-3600);
        in.end = clock.now();
        Query q(db(), "update fkb set sfzy= :y,kssj= :s where khkh= :k");
        q.bind("y", "是").bindDateTime("s", in.shownStart).bind("k", "C1").exec();
        return in;
    }

    GoodsBill goodsBill(double total) {
        GoodsBill bill;
        bill.djh = "SP2612160001";
        bill.drq = clock.now().date();
        bill.card = {"C1", "会员C1", "是", "贵宾卡", shown("ye"), 10};
        bill.lines = {{0, "001", "矿泉水", "瓶", total, 1, total, 10, total}};
        return bill;
    }

    // Station A03 with one line of exactly `total`, paid by the card.
    checkout::Result payStation(double total) {
        Query price(db(), "update sfxmb set yhhdj= :p where xmmc= :x");
        price.bindMoney("p", total).bind("x", "套餐").exec();
        addLine("A03", "套餐", 1);
        pick("A03");
        checkout::Request r = request(paymentmodes::StoredValue);
        r.cardNumber = "C1";
        r.cardPassword = "1234";
        return checkout::checkoutBill(db(), r);
    }

    qint64 recordOf(const QString& djh) {
        Query q(db(), "select iid from js_jsmxb where djh= :d");
        q.bind("d", djh).exec();
        return q.next() ? q.integer("iid") : -1;
    }

    // 100 paid in, 12.12, 33.33 and 0.01 spent.
    void hundredSpentDown() {
        topUp(100);
        for (const double amount : {12.12, 33.33, 0.01})
            charge(amount);
    }
};

// Each history ends in spending everything the window shows: it succeeds, and nothing is left.
TEST_P(AmountsAtPlaces, EveryWayOfSpendingTakesExactlyWhatIsShown) {
    qint64 voided = -1;
    const struct {
        const char* what;
        const char* column;
        std::function<void()> history;
        double shows;
        std::function<void(double)> spend;
    } cases[] = {
        {"points 2.8 + 0.4, exchanged", "yjf",
         [&] {
             earn(2.8);
             earn(0.4);
         },
         3.2, [&](double all) { exchangePoints(all); }},
        {"0.7 - 0.4, charged by hand", "ye",
         [&] {
             topUp(0.7);
             charge(0.4);
         },
         0.3, [&](double all) { charge(all); }},
        {"100 - 12.12 - 33.33 - 0.01, a ride", "ye", [&] { hundredSpentDown(); }, 54.54,
         [&](double all) { settleMemberRide(db(), ride(all), "收银员", clock.now()); }},
        {"100 - 12.12 - 33.33 - 0.01, goods", "ye", [&] { hundredSpentDown(); }, 54.54,
         [&](double all) { goodsposting::checkout(db(), goodsBill(all), "收银员", clock.now()); }},
        {"100 - 12.12 - 33.33 - 0.01, a station", "ye", [&] { hundredSpentDown(); }, 54.54,
         [&](double all) { payStation(all); }},
        {"a void undone when the balance is its amount", "ye",
         [&] {
             topUp(0.7);
             voided = recordOf(charge(0.4).djh);
             voidConsumption(db(), voided);
             charge(0.3);
         },
         0.4, [&](double) { unvoidConsumption(db(), voided); }},
    };
    for (const auto& c : cases) {
        emptyCard();
        c.history();
        const double all = shown(c.column);
        EXPECT_EQ(all, c.shows) << c.what;
        try {
            c.spend(all);
        } catch (const UserError& e) {
            ADD_FAILURE() << c.what << ": " << e.text().toStdString();
        }
        EXPECT_EQ(stored(c.column), 0.0) << c.what;
    }
}

// Top-ups and charges of whole cents at random: after every step the card holds exactly the
// decimal sum, and now and then a charge takes everything the card shows.
TEST_P(AmountsAtPlaces, RandomHistoriesHoldTheDecimalSum) {
    emptyCard();
    std::mt19937 random(35);
    qint64 cents = 0;
    for (int step = 0; step < 300; ++step) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind < 5 || cents == 0) {
            const qint64 amount = std::uniform_int_distribution<qint64>(1, 9999)(random);
            topUp(double(amount) / 100);
            cents += amount;
        } else if (kind < 9) {
            const qint64 amount = std::uniform_int_distribution<qint64>(1, cents)(random);
            charge(double(amount) / 100);
            cents -= amount;
        } else {
            charge(shown("ye"));
            cents = 0;
        }
        ASSERT_EQ(stored("ye"), roundMoney(double(cents) / 100)) << "step " << step;
    }
}

// A card reported lost at another desk after it was looked up is refused by the save itself,
// which writes nothing.
TEST_P(AmountsAtPlaces, ACardLostSinceTheLookupIsRefusedBySaves) {
    const ManualCard looked = *readManualCard(db(), "C1");
    const GoodsBill bill = goodsBill(10);
    const MemberSettlementInput riding = ride(10);
    reportCardLost(db(), "C1");
    const struct {
        const char* what;
        std::function<void()> save;
        QString told;
    } cases[] = {
        {"top-up", [&] { topUp(10); }, kTopUpCardLostMessage},
        {"ride", [&] { settleMemberRide(db(), riding, "收银员", clock.now()); }, kCardLostMessage},
        {"goods", [&] { goodsposting::checkout(db(), bill, "收银员", clock.now()); }, kCardLostMessage},
        {"by hand",
         [&] {
             ManualConsumptionInput in;
             in.khkh = "C1";
             in.amount = in.discounted = 10;
             in.paymentMethod = "会员卡";
             in.balanceShown = 500;
             saveManualConsumption(db(), in, looked, "收银员", clock.now());
         },
         kCardLostMessage},
    };
    for (const auto& c : cases) {
        QString told;
        try {
            c.save();
        } catch (const UserError& e) {
            told = e.text();
        }
        EXPECT_EQ(told, c.told) << c.what;
    }
    EXPECT_EQ(stored("ye"), 500);
    EXPECT_EQ(rowCount("czpzb") + rowCount("js_jsmxb") + rowCount("js_spxhmxb") + rowCount("js_jfb"), 0);
}

// An amount that is 0 at its four places is refused as 0 is: no voucher, record, goods line or
// exchange of nothing.
TEST_P(AmountsAtPlaces, AnAmountBelowThePlacesIsRefusedLikeZero) {
    earn(1);
    const double tiny = 0.00001;
    const struct {
        const char* what;
        std::function<void()> save;
        QString told;
    } cases[] = {
        {"top-up", [&] { topUp(tiny); }, "本次充值金额必须大于零！"},
        {"by hand", [&] { charge(tiny); }, kManualAmountMessage},
        {"goods",
         [&] {
             GoodsBill bill = goodsBill(1);
             bill.lines[0].sl = tiny;
             goodsposting::checkout(db(), bill, "收银员", clock.now());
         },
         "数量必须大于零！"},
        {"points", [&] { exchangePoints(tiny); }, "准备兑换积分必须大于0！"},
    };
    for (const auto& c : cases) {
        QString told;
        try {
            c.save();
        } catch (const UserError& e) {
            told = e.text();
        }
        EXPECT_EQ(told, c.told) << c.what;
    }
    EXPECT_EQ(stored("ye"), 500);
    EXPECT_EQ(stored("yjf"), 1);
    EXPECT_EQ(rowCount("czpzb") + rowCount("js_jsmxb") + rowCount("js_spxhmxb") + rowCount("jfdhmxb"), 0);
}

VQ_DB_TESTS(AmountsAtPlaces);
