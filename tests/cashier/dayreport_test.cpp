#include "cashier/basedata.h"
#include "cashier/paymentmodes.h"
#include "cashier/settlementgrid.h"
#include "cashier/settlementqueries.h"
#include "platform/db/schema.h"
#include "shell/dbware.h"
#include "tests/cashier/billfixture.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/fourplaces.h"
#include "tests/support/gridhelper.h"

// 日营业查询 over bills the checkout wrote: the main categories a database holds are those the
// bill summaries sum by, and a bill paid by card shows 0 where it took no cash, bank card or
// signature.
class DayReport : public BillShop<StationWindowTest> {
protected:
    settlement::Range today() { return {clock.now().date().startOfDay(), clock.now().date().endOfDay()}; }
};

// A new database's main categories: a bill with an item of each, at a manual rate of 7.5, has
// every category column filled, and together they make its total after discount.
TEST_P(DayReport, NewDatabaseCategoriesAddUp) {
    const QStringList categories = basedata::values(db(), basedata::mainCategories);
    EXPECT_EQ(categories, QStringList({"吧台", "厨部", "其它"}));
    const struct {
        const char* item;
        double price, quantity;
    } items[] = {{"柠檬茶", 5.97, 3}, {"炒面", 12.3, 1}, {"纸巾", 0.7, 4}};
    ASSERT_EQ(categories.size(), 3);
    for (int i = 0; i < 3; ++i) {
        addItem(items[i].item, items[i].price, categories[i], "小类", true, false, false, 0);
        addLine("A02", items[i].item, items[i].quantity);
    }
    pick("A02");
    checkout::Request r = request(paymentmodes::Cash);
    r.manualRate = 7.5;
    checkout::checkoutBill(db(), r);

    const settlement::Listing days = settlement::dailyBusiness(db(), today());
    ASSERT_EQ(days.size(), 1);
    double categorySum = 0;
    for (const char* column : {"btje", "cbje", "qtje"}) {
        EXPECT_GT(days.value(0, column).toDouble(), 0) << column;
        categorySum += days.value(0, column).toDouble();
    }
    EXPECT_EQ(fourPlaces(categorySum), "24.7575"); // 13.4325 + 9.225 + 2.1
    EXPECT_EQ(fourPlaces(days.value(0, "zkhje").toDouble()), "24.7575");
}

// A database seeded with the earlier categories gains those the reports sum, once; the earlier
// ones go unless a fee item or a bill line carries them, and the shop's own stay.
TEST_P(DayReport, ExistingDatabaseGainsThemOnce) {
    Database old("category_probe");
    old.open(testdb::settings(GetParam(), home(), "_categories"));
    const QString step = QStringLiteral("cashier/schema/0280_reported_categories");
    QList<SchemaStep> earlier;
    for (const SchemaStep& s : mainSchemaSteps())
        if (s.id != step)
            earlier << s;
    SchemaRunner(earlier).apply(old);
    old.execute("delete from dlb");
    for (const char* category : {"饮品", "食品", "商品", "服务", "其它", "酒水"}) {
        Query q(old, "insert into dlb(dllx) values(:c)");
        q.bind("c", category).exec();
    }
    Query item(old, "insert into sfxmb(xh,xmmc,dl,xl,dw) values(:xh,:xmmc,:dl,:xl,:dw)");
    item.bindInt("xh", 1).bind("xmmc", "可乐").bind("dl", "饮品").bind("xl", "碳酸").bind("dw", "瓶").exec();
    Query line(old, "insert into ftxhmxb(iid,reallsh,xmmc,dl) values(:iid,:r,:x,:dl)");
    line.bindInt("iid", 1).bind("r", "XH1").bind("x", "毛巾").bind("dl", "商品").exec();

    EXPECT_EQ(SchemaRunner(mainSchemaSteps()).apply(old), 1);
    const QStringList gained = {"饮品", "商品", "其它", "酒水", "吧台", "厨部"};
    EXPECT_EQ(basedata::values(old, basedata::mainCategories), gained);
    EXPECT_EQ(SchemaRunner(mainSchemaSteps()).apply(old), 0);
    basedata::adoptReportedCategories(old);
    EXPECT_EQ(basedata::values(old, basedata::mainCategories), gained) << "nothing twice";
    if (GetParam() == Backend::PostgreSQL)
        old.execute("drop schema " + old.settings().schema + " cascade");
}

// A bill paid from a card's stored value books no cash, bank card or signed amount: the list
// shows 0 there, not an empty cell, as it does for the cash bill beside it.
TEST_P(DayReport, CardBillShowsZeros) {
    pick("A01");
    checkout::checkoutBill(db(), request(paymentmodes::Cash));
    addLine("A02", "茶水", 2);
    pick("A02");
    checkout::Request r = request(paymentmodes::StoredValue);
    r.cardNumber = "C1";
    r.cardPassword = "1234";
    checkout::checkoutBill(db(), r);

    ASSERT_NE(open("TFormmrcx", "TFormmrcx"), nullptr);
    click("spSkinButton2");
    auto* list = find<SettlementGrid>("DBGrid1");
    EXPECT_EQ(gridtest::column(*list, "xjjer"), QStringList({"70", "0"}));
    EXPECT_EQ(gridtest::column(*list, "yhkjer"), QStringList({"0", "0"}));
    EXPECT_EQ(gridtest::column(*list, "qdjer"), QStringList({"0", "0"}));
    snapshot(form, "TFormmrcx-card");
}

VQ_DB_TESTS(DayReport);
