/*
 * Types rows into an editable grid and posts them, to check that the hooks attached by table or
 * list name do their work inside the grid's own save and display. On a post the save check runs
 * before the row is written: it fills in values, adds a stock row or refuses the item. Its writes
 * and the row's stand or fall together. The last test attaches calculated values to a read-only
 * query list instead.
 */
#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "shell/gridhooks.h"
#include "tests/support/dbfixture.h"
#include "tests/support/gridhelper.h"

// The fee-item list edited in a grid, with the data module's save check behind it.
class GridHooks : public DbTest {
protected:
    // The check is attached before the grid opens, so every row typed in a test goes through it.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        grid.setTable("sfxmb");
        grid.setColumns({{"xmmc", "项目名称"},
                         {"dl", "大类"},
                         {"xl", "小类"},
                         {"dw", "单位"},
                         {"cbdj", "成本价", 80, false, ColumnKind::Money},
                         {"sfcykc", "库存", 50, false, ColumnKind::Bool}});
        attachSaveCheck(grid, "sfxmb");
        grid.show();
        grid.open(db());
    }

    // Leaves the new row unposted, so the caller decides what the post must do. The name and price
    // vary; the other cells are the same for every item.
    void typeItem(const QString& name, const QString& price = "2.5") {
        grid.append();
        const int row = grid.currentRecord();
        gridtest::type(grid, row, "xmmc", name);
        gridtest::type(grid, row, "dl", "饮料");
        gridtest::type(grid, row, "xl", "碳酸");
        gridtest::type(grid, row, "dw", "瓶");
        gridtest::type(grid, row, "cbdj", price);
        gridtest::toggle(grid, row, "sfcykc");
    }

    TableGrid grid;
};

TEST_P(GridHooks, FeeItemPostRunsTheSaveCheckAndCreatesTheStockRow) {
    typeItem("可乐");
    ASSERT_TRUE(grid.post());
    // None of these three values was typed: they are filled in on the way to the table, "KL" from
    // the name 可乐.
    EXPECT_EQ(grid.integer("xh"), 1);
    EXPECT_EQ(grid.text("pyjsm"), "KL");
    EXPECT_DOUBLE_EQ(grid.number("yhhdj"), 0);
    Query stock(db(), "select * from cpkcb where xmmc= :xmmc");
    stock.bind("xmmc", "可乐").exec();
    ASSERT_TRUE(stock.next());
    // The stock row takes its price from the typed cost price and its category from the typed 小类.
    EXPECT_DOUBLE_EQ(stock.number("dj"), 2.5);
    EXPECT_EQ(stock.text("cplb"), "碳酸");

    // A second item of that name: refused with the check's message, nothing written.
    typeItem("可乐", "3");
    EXPECT_FALSE(grid.post());
    EXPECT_EQ(dialogs.lastMessage(), "项目名称相同不能保存！");
    EXPECT_EQ(rowCount("sfxmb"), 1);
    EXPECT_EQ(rowCount("cpkcb"), 1);
    // The refused row stays in insert state with its values, so the operator can correct the name
    // and post again.
    EXPECT_EQ(grid.state(), TableGrid::State::Insert);
}

TEST_P(GridHooks, AFailedRowWriteLeavesNoStockRowBehind) {
    // Fetched first because setPostCheck replaces it; the wrapper holds its own copy and calls it.
    const PostCheck check = grid.postCheck();
    ASSERT_TRUE(check);
    grid.setPostCheck([check](Database& db, RowValues& row, bool inserting) {
        const PostCheckResult verdict = check(db, row, inserting); // writes the stock row
        row.setValue("no_such_column", 1);                         // the row write then fails
        return verdict;
    });
    typeItem("雪碧");
    EXPECT_THROW(grid.post(), DbError);
    // The stock row was already written when the post failed, so a count of 0 in both tables shows
    // that it was rolled back.
    EXPECT_EQ(rowCount("sfxmb"), 0);
    EXPECT_EQ(rowCount("cpkcb"), 0);
}

TEST_P(GridHooks, StockListGetsItsCalculatedValue) {
    Query q(db(), "insert into cpkcb (xmmc, dj, kcsl) values (:xmmc, :dj, :kcsl)");
    q.bind("xmmc", "可乐").bindMoney("dj", 2.5).bindNumber("kcsl", 3);
    q.exec();
    QueryGrid list;
    list.setColumns({{"xmmc", "项目名称"}, {"kcje2", "库存金额", 80, false, ColumnKind::Money}});
    // Attached before the list opens. The query has no part in the amount: 2.5 times 3 in stock
    // gives 7.5.
    attachCalculatedFields(list, "kccx");
    list.open(db(), "select * from cpkcb");
    EXPECT_EQ(gridtest::column(list, "kcje2"), QStringList{"7.5"});
}

VQ_DB_TESTS(GridHooks);
