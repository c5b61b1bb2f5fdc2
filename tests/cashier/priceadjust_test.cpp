/*
 * Checks the bulk price change by listing the fee items, choosing price type, direction,
 * percentage and rounding, and reading the results back from the database. Most cases go through
 * adjust, which lists the items anew before each run, so the grid holds current prices. Sale and
 * cost prices are tested apart, because a cost change also reaches the stock rows. Refused input
 * must leave the stored prices as they were.
 */
#include "cashier/priceadjust.h"
#include "platform/grid/querygrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"

#include <QCheckBox>
#include <QRadioButton>

// "收费项目价格批量调整", opened from its menu item.
class PriceAdjustWindow : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(open("s_sfxmtz", "TFormsfxmdjxg"), nullptr);
        grid = find<QueryGrid>("DBGrid1");
    }

    double price(const char* name, const char* column) {
        // A column name cannot be bound as a parameter, so it is put into the text. A missing item
        // gives -1, which no expected price equals.
        Query q(db(), QStringLiteral("select %1 from sfxmb where xmmc= :x").arg(column));
        q.bind("x", name).exec();
        return q.next() ? q.number(column) : -1;
    }

    // Lists every item, then adjusts them.
    void adjust(const char* type, bool up, const char* percent, bool whole) {
        // Earlier messages are dropped first, so that a caller sees only those of this run.
        dialogs.clear();
        click("spSkinButton5");
        find<QComboBox>("ComboBox3")->setCurrentIndex(find<QComboBox>("ComboBox3")->findText(type));
        // The direction comes before the percentage, since choosing one empties both boxes and
        // enables only its own.
        find<QRadioButton>(up ? "rb1" : "rb2")->click();
        type_(up ? "Edit3" : "Edit4", percent);
        find<QCheckBox>("cb1")->setChecked(whole);
        click("spSkinButton3");
    }
    // Inside adjust the parameter named type hides the inherited function type, so the call goes
    // through this name.
    void type_(const char* box, const char* text) { type(box, text); }

    QueryGrid* grid = nullptr;
};

TEST_P(PriceAdjustWindow, Opens) {
    EXPECT_EQ(form->windowTitle(), "收费项目价格批量调整");
    EXPECT_EQ(find<QComboBox>("ComboBox3")->currentText(), "销售价");
    EXPECT_TRUE(find<QRadioButton>("rb1")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("cb1")->isChecked());
    EXPECT_TRUE(find<QLineEdit>("Edit3")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("Edit4")->isEnabled());
    type("Edit3", "5");
    find<QRadioButton>("rb2")->click();
    EXPECT_EQ(find<QLineEdit>("Edit3")->text(), "") << "choosing a direction empties both boxes";
    EXPECT_FALSE(find<QLineEdit>("Edit3")->isEnabled());
    EXPECT_TRUE(find<QLineEdit>("Edit4")->isEnabled());
    click("spSkinButton5");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有查询到您需要的数据！"});
    addFeeItem("绿茶", 12.5, 4, false);
    click("spSkinButton5");
    snapshot(form, "TFormsfxmdjxg");
}

TEST_P(PriceAdjustWindow, SalePricesAsATable) {
    // Whole prices round a half to the even neighbour: 10 less 15% is 8.5 and becomes 8, 11 less
    // 50% is 5.5 and becomes 6. A negative percentage reverses the direction, and a price of
    // exactly 0 is accepted.
    const struct {
        double before;
        bool up;
        const char* percent;
        bool whole;
        double after;
    } cases[] = {
        {12.5, true, "10", true, 14}, {12.5, true, "10", false, 13.75}, {10, false, "15", true, 8},
        {11, false, "50", true, 6},   {10, true, "-20", false, 8},      {9, false, "100", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        // With one item at a time, the grid's current record is the one just adjusted.
        Query clear(db(), "delete from sfxmb");
        clear.exec();
        addFeeItem("绿茶", c.before, 4, false);
        adjust("销售价", c.up, c.percent, c.whole);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_DOUBLE_EQ(price("绿茶", "yhhdj"), c.after);
        EXPECT_DOUBLE_EQ(price("绿茶", "cbdj"), 4);
        EXPECT_DOUBLE_EQ(grid->number("yhhdj"), c.after) << "the grid shows the new price";
    }
}

TEST_P(PriceAdjustWindow, CostPricesReachTheStockRows) {
    addFeeItem("绿茶", 12, 4, true);
    addFeeItem("茶水", 5, 2, false);
    addStockRow("绿茶", 7, 4);
    // Costs 4 and 2 become 6 and 3; the stock row's price follows to 6 while its quantity stays 7.
    adjust("成本价", true, "50", true);
    EXPECT_DOUBLE_EQ(price("绿茶", "cbdj"), 6);
    EXPECT_DOUBLE_EQ(price("茶水", "cbdj"), 3);
    EXPECT_DOUBLE_EQ(price("绿茶", "yhhdj"), 12);
    EXPECT_EQ(column("cpkcb", "dj").value(0).toDouble(), 6);
    EXPECT_EQ(rowCount("cpkcb"), 1) << "the item without stock rows gets none";
    EXPECT_EQ(stockOf("绿茶"), 7);

    // Run again, it builds on the prices the first run left.
    adjust("成本价", true, "50", true);
    EXPECT_DOUBLE_EQ(price("绿茶", "cbdj"), 9);
    EXPECT_DOUBLE_EQ(price("茶水", "cbdj"), 4) << "4.5 goes to the even neighbour";
}

TEST_P(PriceAdjustWindow, RefusalsChangeNothing) {
    addFeeItem("绿茶", 12, 4, false);
    addFeeItem("茶水", 5, 2, false);
    // 150% down, or -150% up, would take 12 to -6. 茶水 would turn negative too, yet one message is
    // expected, naming 绿茶.
    const struct {
        bool up;
        const char* percent;
        const char* message;
    } cases[] = {
        {true, "", "上调百分比不能为空！"},
        {false, "", "下调百分比不能为空！"},
        {false, "150", "调整后“绿茶”的价格为负数，不能调整！"},
        {true, "-150", "调整后“绿茶”的价格为负数，不能调整！"},
        {true, "1-0", "“1-0”不是有效的数字！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        adjust("销售价", c.up, c.percent, true);
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
        EXPECT_DOUBLE_EQ(price("绿茶", "yhhdj"), 12);
        // The second item is checked as well, so that a run refused at one item cannot leave
        // another changed.
        EXPECT_DOUBLE_EQ(price("茶水", "yhhdj"), 5);
    }
    find<QComboBox>("ComboBox3")->setCurrentIndex(-1);
    dialogs.clear();
    // Edit3 is enabled here because the table's last case chose the upward direction.
    type("Edit3", "10");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"请选择调整类型！"});
    // The price type is still unchosen, so the silence also shows that a closed list ends the run
    // before the type is asked for.
    grid->close();
    dialogs.clear();
    click("spSkinButton3");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "nothing listed, nothing done";
}

VQ_DB_TESTS(PriceAdjustWindow);
