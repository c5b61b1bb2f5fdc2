/*
 * Plays the operator at two fee item windows, one that edits the items in a grid and one that
 * queries, exports and deletes them. Each test clicks buttons and types into cells, then compares
 * what the grid shows, what the dialogs said and what the tables hold: sfxmb for the items, cpkcb
 * for their stock rows. SetUp fills the tables before it opens the window, and rows written behind
 * an open grid need a reopen. Answers to dialogs are queued before the click that raises them, and
 * clearing the dialogs keeps one step's messages out of the next.
 */
#include "cashier/basedata.h"
#include "cashier/feeitems.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"
#include "tests/support/xlssheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

// "收费项目设置", opened from its outlook-bar button.
class FeeItemsWindow : public StationWindowTest {
protected:
    // The base may skip or fail fatally, which leaves only its own SetUp, so the check here must
    // stop this one before it uses a database or window that isn't there.
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The unit and the sub-category that typeItem types have to be on record, and are added
        // before the window opens.
        basedata::addValue(db(), basedata::units, "杯");
        basedata::addValue(db(), basedata::subCategories, "茶");
        ASSERT_NE(open("TFormsfxm", "TFormsfxm"), nullptr);
        grid = find<TableGrid>("DBGrid1");
    }

    // Types a new item's name, categories, unit and prices, as the operator does.
    void typeItem(const QString& name, const QString& unit, const QString& cost = "2",
                  const QString& sale = "5") {
        click("spSkinButton1");
        // Read after the click, because the click makes the new row the current one.
        const int row = grid->currentRecord();
        gridtest::type(*grid, row, "xmmc", name);
        gridtest::type(*grid, row, "dl", "饮品");
        gridtest::type(*grid, row, "xl", "茶");
        // An empty unit leaves the cell untouched, which is how a test gets an item that the save
        // refuses.
        if (!unit.isEmpty())
            gridtest::type(*grid, row, "dw", unit);
        gridtest::type(*grid, row, "cbdj", cost);
        gridtest::type(*grid, row, "yhhdj", sale);
    }

    // Sends a real mouse click to the middle of the cell. The rectangle is in viewport
    // coordinates, so the click goes to the viewport and the cell has to be scrolled into view.
    void clickBox(int row, const char* field) {
        const QModelIndex cell = grid->model()->index(row, grid->columnOf(field));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }

    // Borrowed from the open window and null until SetUp has found it.
    TableGrid* grid = nullptr;
};

// One item goes through refusal, completion and saving, then a second is refused for its name. The
// order matters, since the duplicate needs the first item already saved.
TEST_P(FeeItemsWindow, AddingItems) {
    EXPECT_EQ(form->windowTitle(), "收费项目设置");
    EXPECT_EQ(gridtest::titles(*grid),
              QStringList({"序号", "项目名称", "大类", "小类", "单位", "成本单价", "销售单价", "是否参与库存",
                           "是否参与积分", "是否参与折扣", "员工提成/元", "拼音检索码"}));
    typeItem("茶水", "");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"单位不能为空！"}) << "an item without its unit says why";
    dialogs.clear();
    EXPECT_EQ(grid->recordCount(), 1) << "and waits, with what was typed, for its unit";
    EXPECT_EQ(grid->currentField(), "dw");
    EXPECT_EQ(rowCount("sfxmb"), 0);

    gridtest::type(*grid, 0, "dw", "杯");
    click("spSkinButton3");
    // Nobody typed this code: the save derives it from the name, 茶水 (cha shui) giving CS. The
    // number in xh and the zero commission are filled in the same way.
    EXPECT_EQ(column("sfxmb", "pyjsm"), QStringList{"CS"});
    EXPECT_EQ(column("sfxmb", "xh"), QStringList{"1"});
    EXPECT_EQ(column("sfxmb", "ygtc").value(0).toDouble(), 0);
    EXPECT_EQ(grid->text("pyjsm"), "CS");

    // The trailing blank is deliberate: the name still counts as equal to 茶水.
    typeItem("茶水 ", "杯");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"项目名称相同不能保存！"});
    EXPECT_EQ(grid->currentField(), "xmmc");
    snapshot(form, "TFormsfxm");
    pressKey(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->recordCount(), 1) << "Esc drops the refused row";
}

// The operator's way: keys open the cells, a click opens a pick list (大类 lists the main
// categories), and a new item refused for its missing 小类 waits with what was typed, the
// cursor in 小类, for the operator to go on typing.
TEST_P(FeeItemsWindow, TypedAndPickedWithKeysAndMouse) {
    // Events are processed after the key so that work the grid has queued is done before the next
    // check.
    const auto enter = [this] {
        gridtest::typeKeys(*grid, "\r");
        QApplication::processEvents();
    };
    click("spSkinButton1");
    gridtest::clickCell(*grid, 0, "xmmc");
    gridtest::typeKeys(*grid, "茶水");
    enter();
    EXPECT_EQ(grid->currentField(), "dl");

    gridtest::clickCell(*grid, 0, "dl");
    // The cast doubles as a check that 大类 is edited with a combo box. The assertion is fatal
    // because the list is used right below.
    auto* box = qobject_cast<QComboBox*>(gridtest::openEditor(*grid));
    ASSERT_NE(box, nullptr);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "a click opens the list";
    const QStringList categories = column("dlb", "dllx");
    ASSERT_FALSE(categories.isEmpty());
    QStringList entries;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        entries << list->model()->index(i, 0).data().toString();
    EXPECT_EQ(entries, categories);
    snapshot(list->window(), "dl-list");
    // The index comes from the table's count, which fits the list because both were just compared.
    // The last entry is taken, and the same value is expected in the saved row.
    const QModelIndex last = list->model()->index(static_cast<int>(categories.size()) - 1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
    enter();
    EXPECT_EQ(grid->text("dl"), categories.last());

    // 小类 is passed over here, so the save below has something to refuse.
    gridtest::clickCell(*grid, 0, "dw");
    gridtest::typeKeys(*grid, "杯");
    enter();
    gridtest::clickCell(*grid, 0, "yhhdj");
    gridtest::typeKeys(*grid, "5.5");
    enter();
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"小类不能为空！"});
    EXPECT_EQ(grid->state(), TableGrid::State::Insert);
    EXPECT_EQ(grid->currentField(), "xl");
    EXPECT_EQ(grid->window()->focusWidget(), grid) << "the keys go there";
    EXPECT_EQ(grid->text("xmmc"), "茶水");
    EXPECT_EQ(grid->text("dw"), "杯");
    EXPECT_EQ(grid->text("yhhdj"), "5.5");
    snapshot(form, "refused");

    // Typed without clicking a cell first: the text reaches 小类 only if the refusal left both focus
    // and cursor there.
    gridtest::typeKeys(*grid, "茶");
    enter();
    click("spSkinButton3");
    EXPECT_EQ(column("sfxmb", "xmmc"), QStringList{"茶水"});
    EXPECT_EQ(column("sfxmb", "dl"), QStringList{categories.last()});
    EXPECT_EQ(column("sfxmb", "xl"), QStringList{"茶"});
    EXPECT_EQ(column("sfxmb", "yhhdj").value(0).toDouble(), 5.5);
}

// The stock row comes with the stock box, follows the item, and goes with the box only when
// it holds no stock.
TEST_P(FeeItemsWindow, StockRowFollowsTheItem) {
    // The cost of 2.5 is what the stock row must later carry as its dj.
    typeItem("茶水", "杯", "2.5");
    click("spSkinButton3");
    EXPECT_EQ(rowCount("cpkcb"), 0);
    // No save follows, so the click alone has to write the stock row.
    clickBox(0, "sfcykc");
    EXPECT_EQ(column("cpkcb", "xmmc"), QStringList{"茶水"});
    EXPECT_EQ(column("cpkcb", "dj").value(0).toDouble(), 2.5);
    EXPECT_EQ(stockOf("茶水"), 0);

    gridtest::type(*grid, 0, "cbdj", "3");
    click("spSkinButton3");
    EXPECT_EQ(column("cpkcb", "dj").value(0).toDouble(), 3) << "refreshed by the save";

    // Sets the stock directly in the table. The prepared statement is kept and bound again further
    // down to empty the stock under the item's new name.
    Query stock(db(), "update cpkcb set kcsl= :k where xmmc= :x");
    stock.bindNumber("k", 5).bind("x", "茶水").exec();
    gridtest::type(*grid, 0, "xmmc", "果汁");
    click("spSkinButton3");
    EXPECT_EQ(column("sfxmb", "pyjsm"), QStringList{"GZ"});
    EXPECT_EQ(column("cpkcb", "xmmc"), QStringList{"果汁"}) << "the stock row goes with the new name";
    EXPECT_EQ(column("cpkcb", "pyjsm"), QStringList{"GZ"});
    EXPECT_EQ(stockOf("果汁"), 5);

    clickBox(0, "sfcyjf");
    EXPECT_EQ(rowCount("cpkcb"), 1) << "another box leaves the stock row alone";
    // The box was ticked by the first click, so this one clears it. The next click ticks it again,
    // which lets the last one clear it once more with the stock at 0.
    clickBox(0, "sfcykc");
    EXPECT_EQ(stockOf("果汁"), 5) << "a stock row with stock stays";
    clickBox(0, "sfcykc");
    stock.bindNumber("k", 0).bind("x", "果汁").exec();
    clickBox(0, "sfcykc");
    EXPECT_EQ(rowCount("cpkcb"), 0) << "an empty one goes";
}

// A saved item renamed to a taken name gets its old name back, unlike a new item, whose row waits
// to be corrected or dropped with Esc.
TEST_P(FeeItemsWindow, ChangedNameStaysUnique) {
    addFeeItem("茶水", 5, 2, false);
    addFeeItem("茶叶", 9, 4, false);
    // The items went straight into the table, so the grid has to read them again before record 1
    // is 茶叶.
    grid->reopen();
    gridtest::type(*grid, 1, "xmmc", "茶水");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"项目名称相同不能保存！"});
    EXPECT_EQ(column("sfxmb", "xmmc"), QStringList({"茶水", "茶叶"}));
    EXPECT_EQ(grid->text("xmmc"), "茶叶") << "the change is dropped";
}

TEST_P(FeeItemsWindow, DeleteClearAndFind) {
    for (const char* name : {"茶水", "茶叶", "红茶"})
        addFeeItem(name, 5, 2, true);
    addStockRow("茶叶", 3);
    grid->reopen();
    grid->setCurrentRecord(1);
    // Queued before the click because the question is asked, and answered, while the click is
    // being handled.
    dialogs.answer(Answer::Yes);
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"您确定要删除项目名称为：茶叶的记录吗？"});
    EXPECT_EQ(column("sfxmb", "xmmc"), QStringList({"茶水", "红茶"}));
    // The remaining items had numbers 1 and 3; the delete closes the gap.
    EXPECT_EQ(column("sfxmb", "xh"), QStringList({"1", "2"}));
    EXPECT_EQ(stockOf("茶叶"), 3) << "the grid's delete keeps the stock row";

    // The checks below look at the first dialog shown, so the delete question has to be cleared
    // away.
    dialogs.clear();
    dialogs.input(QString("红茶"));
    click("spSkinButton4");
    EXPECT_EQ(dialogs.shown().first().caption, "提示");
    EXPECT_EQ(dialogs.shown().first().text, "  请输入项目名称  ");
    EXPECT_EQ(grid->text("xmmc"), "红茶");
    EXPECT_EQ(grid->currentField(), "xmmc");
    // A part of a name isn't enough: 红 doesn't find 红茶, since the search wants the whole name.
    dialogs.input(QString("红"));
    click("spSkinButton4");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到您需要的记录,请重新输入完整的项目名称");
    dialogs.clear();
    // A null string plays the operator cancelling the input, which must pass without a message.
    dialogs.input(QString());
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages(), QStringList{});

    dialogs.answer(Answer::No);
    click("spSkinButton6");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要清空所有项目记录吗？");
    EXPECT_EQ(rowCount("sfxmb"), 2);
    dialogs.answer(Answer::Yes);
    click("spSkinButton6");
    EXPECT_EQ(rowCount("sfxmb"), 0);
    EXPECT_EQ(grid->recordCount(), 0);
    // The row left is the stock of 茶叶: clearing the items leaves stock rows alone, as the single
    // delete did.
    EXPECT_EQ(rowCount("cpkcb"), 1);
}

TEST_P(FeeItemsWindow, EnterWalksTheColumnsAndStartsANewItem) {
    click("spSkinButton1");
    gridtest::type(*grid, 0, "xmmc", "茶水");
    EXPECT_EQ(grid->currentField(), "dl");
    gridtest::type(*grid, 0, "dl", "饮品");
    gridtest::type(*grid, 0, "xl", "茶");
    gridtest::type(*grid, 0, "dw", "杯");
    EXPECT_EQ(grid->currentField(), "cbdj");
    // Jumps to pyjsm, the last column. Enter there saves the item and opens a new one with the
    // cursor back in the name.
    grid->focusField("pyjsm");
    pressKey(grid, Qt::Key_Return);
    EXPECT_EQ(column("sfxmb", "xmmc"), QStringList{"茶水"});
    EXPECT_EQ(grid->state(), TableGrid::State::Insert);
    EXPECT_EQ(grid->currentField(), "xmmc");
}

// The TEST_P bodies above run only for a suite that has been instantiated.
VQ_DB_TESTS(FeeItemsWindow);

// "收费项目查询", opened from its menu item.
class FeeItemQuery : public StationWindowTest {
protected:
    // Puts four items in the table before the window opens. They differ in name, code,
    // sub-category and stock box, so that each filter can tell them apart.
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The sale price comes before the cost: 5 and 2 here are exported as cost 2 and sale price
        // 5.
        addFeeItem("茶水", 5, 2, true, "茶", "CS");
        addFeeItem("茶叶", 30, 12, false, "茶", "CY");
        addFeeItem("红茶", 8, 3, true, "茶", "HC");
        addFeeItem("可乐", 4, 2, true, "碳酸", "KL");
        ASSERT_NE(open("s_sfxmcx", "TFormxmcx"), nullptr);
        grid = find<QueryGrid>("DBGrid1");
    }

    // Sets all four filters, so nothing remains from an earlier case. The combo boxes get edited
    // text, which allows a category that isn't in their lists.
    void setFilters(const char* name, const char* code, const char* dl, const char* xl) {
        type("Edit1", name);
        type("Edit2", code);
        find<QComboBox>("ComboBox1")->setEditText(dl);
        find<QComboBox>("ComboBox2")->setEditText(xl);
    }

    QueryGrid* grid = nullptr;
};

// The name matches from its start, so 茶 finds 茶水 and 茶叶 but not 红茶. The code has to match whole:
// HC finds 红茶, H finds nothing. Filters that are filled in must all hold, and empty ones don't
// restrict.
TEST_P(FeeItemQuery, FiltersAsATable) {
    EXPECT_EQ(form->windowTitle(), "收费项目查询");
    const struct {
        const char* name;
        const char* code;
        const char* dl;
        const char* xl;
        QStringList found;
    } cases[] = {
        {"", "", "", "", {"茶水", "茶叶", "红茶", "可乐"}},
        {"茶", "", "", "", {"茶水", "茶叶"}},
        {"", "HC", "", "", {"红茶"}},
        {"", "H", "", "", {}},
        {"", "", "饮品", "碳酸", {"可乐"}},
        {"", "", "食品", "", {}},
        {"茶", "CY", "饮品", "茶", {"茶叶"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the message of an empty result would still be there for the next case.
        dialogs.clear();
        setFilters(c.name, c.code, c.dl, c.xl);
        click("spSkinButton5");
        EXPECT_EQ(gridtest::column(*grid, "xmmc"), c.found);
        EXPECT_EQ(dialogs.messages(),
                  c.found.isEmpty() ? QStringList{"没有查询到您需要的数据！"} : QStringList{});
    }
    setFilters("", "", "", "");
    click("spSkinButton5");
    snapshot(form, "TFormxmcx");
}

TEST_P(FeeItemQuery, ExportWritesTheFoundItems) {
    // The search button isn't pressed before the export, which therefore has to go by the filters
    // as they stand.
    setFilters("茶", "", "", "");
    // Given without an extension; the export adds .xls itself.
    const QString chosen = QDir(home()).filePath("items");
    dialogs.file(chosen);
    click("spSkinButton1");
    EXPECT_EQ(dialogs.shown().first().kind, "saveFile");
    EXPECT_EQ(dialogs.lastMessage(), "数据已经导出");
    EXPECT_TRUE(QFile::exists(chosen + ".xls"));
    // 序号, the costs, prices and commissions as numbers, the rest as text
    EXPECT_EQ(xlsKinds(xlsCells(chosen + ".xls").value(1)), "nttttnnttnt-");

    // Three rows are the heading and the two items whose names start with 茶.
    const TRowDatas rows = feeitems::exportRows(db(), {"茶", "", "", ""});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].mid(0, 11),
              QStringList({"序号", "项目名称", "大类", "小类", "单位", "成本单价", "销售单价", "是否参与库存",
                           "是否参与积分", "员工提成", "拼音检索码"}));
    EXPECT_EQ(rows[1],
              QStringList({"1", "茶水", "饮品", "茶", "瓶", "2", "5", "True", "True", "0", "CS", ""}));
    // Column 7 is 是否参与库存, and 茶叶 was added with its stock box off.
    EXPECT_EQ(rows[2][7], "False");

    dialogs.clear();
    dialogs.file(QString());
    click("spSkinButton1");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a cancelled choice writes nothing";
    // No file name is queued, because with nothing found the export stops at the message.
    setFilters("咖啡", "", "", "");
    click("spSkinButton1");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有查询到您需要的数据！"});
}

// The query's delete takes the stock row along, asking again when it holds stock.
TEST_P(FeeItemQuery, SingleDeleteWithItsStockRow) {
    addStockRow("茶水", 4);
    addStockRow("红茶", 0);
    // The filters are empty, so all four items are listed and 茶水 is the current record.
    click("spSkinButton5");
    // The answers are used in order: yes to deleting the item, no to losing its stock. The second
    // one alone is enough to keep everything.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList({"您确定要删除项目名称为： 茶水记录吗？",
                                               "项目名称为： 茶水还有库存数量，您确定要删除吗？"}));
    EXPECT_EQ(rowCount("sfxmb"), 4);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages().size(), 2);
    // The helper gives -1 when there is no stock row, as distinct from 0 for a row without stock.
    EXPECT_EQ(stockOf("茶水"), -1);
    EXPECT_EQ(gridtest::column(*grid, "xmmc"), QStringList({"茶叶", "红茶", "可乐"}));

    dialogs.clear();
    // With 茶水 gone, record 1 is 红茶.
    grid->setCurrentRecord(1);
    dialogs.answer(Answer::Yes);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"您确定要删除项目名称为： 红茶记录吗？"})
        << "no stock, one question";
    EXPECT_EQ(rowCount("cpkcb"), 0);
    EXPECT_EQ(column("sfxmb", "xh"), QStringList({"2", "4"})) << "this delete does not renumber";
}

VQ_DB_TESTS(FeeItemQuery);
