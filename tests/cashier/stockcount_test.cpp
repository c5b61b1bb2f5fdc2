/*
 * Tests the stock count on the database, with no window. startCount copies the stock of a
 * category, or of all of them, to the sheet cppdb; typeCounted then plays the operator, and
 * finishCount writes the counted quantities to the stock, empties the sheet and leaves the lines
 * to the history. A sheet that still holds lines refuses a new start unless the caller asks for it
 * to be cleared, so the order of start and finish matters in these tests.
 */
#include "cashier/stockcount.h"
#include "cashier/stocksheets.h"
#include "shell/savechecks.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/dbfixture.h"

#include <QVariantMap>

// The count sheet and its history.
class StockCount : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        stockrows::addStock(db(), "可乐", 10, 3, "饮料", "KL");
        stockrows::addStock(db(), "薯片", 3, 2, "零食", "SP");
        stockrows::addStock(db(), "茶水", 5, 1, "饮料", "CS");
    }

    // The column name is put into the statement as text, since a placeholder can only stand for a
    // value; pass column names written in the code. The fixed order by category and iid makes the
    // lists of separate calls match index by index, with 零食 ahead of 饮料.
    QStringList sheet(const QString& column) {
        Query q(db(), QStringLiteral("select %1 from cppdb order by cplb, iid").arg(column));
        q.exec();
        QStringList values;
        while (q.next())
            values << q.text(column);
        return values;
    }

    // Changes the sheet line by item name, so it would change several lines if an item stood on
    // the sheet twice.
    void typeCounted(const QString& item, double counted) {
        Query q(db(), "update cppdb set pdsl= :p where xmmc= :x");
        q.bindNumber("p", counted).bind("x", item).exec();
    }

    stockcount::Start start(const QString& category, bool clear = false) {
        return stockcount::startCount(db(), category, clear, "小王", QDate(2026, 12, 16));
    }
};

TEST_P(StockCount, StartingACount) {
    EXPECT_EQ(start(""), stockcount::Start::Started);
    EXPECT_EQ(sheet("xmmc"), QStringList({"薯片", "可乐", "茶水"}));
    EXPECT_EQ(sheet("kcsl"), QStringList({"3", "10", "5"}));
    EXPECT_EQ(sheet("pdsl"), sheet("kcsl")) << "the counted quantity starts at the book quantity";
    EXPECT_EQ(sheet("czy"), QStringList({"小王", "小王", "小王"}));
    Query day(db(), "select pdrq, dj, pyjsm from cppdb where xmmc= :x");
    day.bind("x", "可乐").exec();
    ASSERT_TRUE(day.next());
    EXPECT_EQ(day.dateTime("pdrq"), QDate(2026, 12, 16).startOfDay());
    EXPECT_DOUBLE_EQ(day.number("dj"), 3);
    EXPECT_EQ(day.text("pyjsm"), "KL");

    typeCounted("可乐", 8);
    // The refusal does not depend on the category: 零食 is asked for while the sheet still holds
    // lines of both.
    EXPECT_EQ(start("零食"), stockcount::Start::PendingCount);
    EXPECT_EQ(sheet("pdsl"), QStringList({"3", "8", "5"})) << "the pending count stays as it was";
    // Clearing drops the whole pending count, the typed 8 included, and the new sheet holds the
    // one 零食 item.
    EXPECT_EQ(start("零食", true), stockcount::Start::Started);
    EXPECT_EQ(sheet("xmmc"), QStringList({"薯片"}));
}

// Finishing sets the counted quantities, whatever was booked since the start; the history
// keeps the count with its differences.
TEST_P(StockCount, FinishingACount) {
    EXPECT_EQ(stockcount::finishCount(db()), 0) << "an empty sheet finishes nothing";
    start("饮料");
    typeCounted("可乐", 7);
    // Books 2 of the 5 out while the count is open, so the stock is 3, but the sheet still says 5
    // and finishing writes that 5 back.
    stocksheets::addLine(db(), stock::Direction::Out, stockrows::line("茶水", "2"));
    stocksheets::saveSheet(db(), stock::Direction::Out);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "茶水"), 3);
    // The result is the number of lines finished, here the two items of 饮料.
    EXPECT_EQ(stockcount::finishCount(db()), 2);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), 7);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "茶水"), 5)
        << "the count overwrites the stock-out booked meanwhile";
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "薯片"), 3) << "not counted";
    EXPECT_EQ(stockrows::count(db(), "cppdb"), 0);

    const stock::Listing listing = stockcount::history("", "");
    Query q(db(), listing.statement);
    listing.bind(q);
    q.exec();
    ASSERT_TRUE(q.next());
    RowValues row;
    for (const char* f : {"xmmc", "kcsl", "pdsl"})
        row.setValue(f, q.value(f));
    // yksl is worked out from the other fields: counted 7 less book 10 gives -3.
    computeCalculatedFields("pdcx", row);
    EXPECT_EQ(row.text("xmmc"), "可乐");
    EXPECT_DOUBLE_EQ(row.number("yksl"), -3);

    const TRowDatas rows = stockcount::historyExportRows(db());
    // One header row and two counted lines. The header has 8 cells and a line has 12, the surplus
    // ones empty.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0],
              TColDatas({"产品类别", "项目名称", "单位", "库存数量", "盘点数量", "盈亏数量", "日期", ""}));
    EXPECT_EQ(rows[1], TColDatas({"饮料", "可乐", "瓶", "10", "7", "-3", "2026-12-16", "", "", "", "", ""}));
}

// The sheet's export: the caption of the date differs from the history's.
TEST_P(StockCount, SheetExport) {
    // An empty sheet still exports its header row.
    EXPECT_EQ(stockcount::sheetExportRows(db()).size(), 1);
    start("零食");
    // 4.5 counted against 3 in the book gives the difference 1.5 in the exported line.
    typeCounted("薯片", 4.5);
    const TRowDatas rows = stockcount::sheetExportRows(db());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][6], "盘点日期");
    EXPECT_EQ(rows[1],
              TColDatas({"零食", "薯片", "瓶", "3", "4.5", "1.5", "2026-12-16", "", "", "", "", ""}));
}

// The history over every count, by the search code's start, by category and line.
TEST_P(StockCount, History) {
    // With this item two codes start with K, so K finds both and kq, in either case, just this
    // one.
    stockrows::addStock(db(), "矿泉水", 1, 1, "饮料", "KQS");
    for (int i = 0; i < 2; ++i) {
        // Two full rounds put each item in the history twice, which is why the expected names
        // repeat.
        start("", true);
        stockcount::finishCount(db());
    }
    const struct {
        const char* category;
        const char* code;
        QStringList items;
    } cases[] = {
        {"", "K", {"可乐", "矿泉水", "可乐", "矿泉水"}},
        {"", "kq", {"矿泉水", "矿泉水"}},
        {"零食", "", {"薯片", "薯片"}},
        {"零食", "K", {}},
    };
    // Category and code must both fit: 零食 with K finds nothing, as its only item has the code SP.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const stock::Listing listing = stockcount::history(c.category, c.code);
        Query q(db(), listing.statement);
        listing.bind(q);
        q.exec();
        QStringList items;
        while (q.next())
            items << q.text("xmmc");
        EXPECT_EQ(items, c.items);
    }
}

VQ_DB_TESTS(StockCount);
