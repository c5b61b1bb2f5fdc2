/*
 * Tests the waiter registration window by typing into its grid and clicking its buttons, then
 * reading fwydjb and the dialogs. The fixture seeds a post and a department, opens the window and
 * keeps its grid; typeWaiter fills a new row but leaves it unsaved, so each test decides whether
 * to save, drop or keep editing it.
 */
#include "cashier/basedata.h"
#include "platform/grid/tablegrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"

#include <QTest>

// "服务员登记", opened from its menu item.
class WaitersWindow : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // These are the values typeWaiter enters for gw and bmmc, added before the window opens.
        basedata::addValue(db(), basedata::posts, "服务员");
        basedata::addValue(db(), basedata::departments, "前厅");
        ASSERT_NE(open("s_fwydj", "TFormfwydj"), nullptr);
        grid = find<TableGrid>("DBGrid1");
    }

    // Leaves the row in insert state; nothing reaches the table until spSkinButton3 is clicked.
    void typeWaiter(const QString& name) {
        click("spSkinButton1");
        const int row = grid->currentRecord();
        gridtest::type(*grid, row, "ygxm", name);
        gridtest::type(*grid, row, "ygxb", "女");
        gridtest::type(*grid, row, "gw", "服务员");
        gridtest::type(*grid, row, "bmmc", "前厅");
    }

    TableGrid* grid = nullptr;
};

TEST_P(WaitersWindow, AddChangeAndDelete) {
    EXPECT_EQ(form->windowTitle(), "服务员登记");
    EXPECT_EQ(gridtest::titles(*grid), QStringList({"序号", "姓名", "性别", "年龄", "岗位", "部门名称",
                                                    "联系方式", "身份证号", "拼音检索码", "家庭住址"}));
    EXPECT_FALSE(find<QWidget>("spSkinButton5")->isVisibleTo(form));
    typeWaiter("王芳");
    click("spSkinButton3");
    typeWaiter("李明");
    click("spSkinButton3");
    EXPECT_EQ(column("fwydjb", "ygxm"), QStringList({"王芳", "李明"}));
    // The codes were never typed: saving derives them from the names, WF for 王芳 and LM for 李明.
    EXPECT_EQ(column("fwydjb", "pyjsm"), QStringList({"WF", "LM"}));
    EXPECT_EQ(column("fwydjb", "nl"), QStringList({"0", "0"}));
    EXPECT_EQ(column("fwydjb", "gw"), QStringList({"服务员", "服务员"}));
    snapshot(form, "TFormfwydj");

    typeWaiter("王芳");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"服务员姓名相同不能保存！"});
    EXPECT_EQ(grid->currentField(), "ygxm") << "the refused row waits, the cursor on the name";
    EXPECT_EQ(grid->text("bmmc"), "前厅");
    pressKey(grid, Qt::Key_Escape);
    EXPECT_EQ(grid->recordCount(), 2) << "Esc drops it";

    dialogs.clear();
    // Row 1 is 李明, so this renames a saved waiter to a name already taken. The next rename goes
    // over the refused edit and saves.
    gridtest::type(*grid, 1, "ygxm", "王芳");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"服务员姓名相同不能保存！"}) << "a change is checked too";
    gridtest::type(*grid, 1, "ygxm", "赵丽");
    click("spSkinButton3");
    EXPECT_EQ(column("fwydjb", "pyjsm"), QStringList({"WF", "ZL"})) << "the code follows the name";

    // Puts 王芳 on an occupied station, to show that deleting the waiter neither is blocked by it
    // nor clears the name there.
    Query bill(db(), "insert into ftb(fjh,fjmc,fjzt,fwy) values(:h,:m,:z,:w)");
    bill.bind("h", "A01").bind("m", "A01 大厅").bind("z", "占用").bind("w", "王芳").exec();
    grid->setCurrentRecord(0);
    dialogs.answer(Answer::Yes);
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要删除服务员姓名为：王芳的记录吗？");
    EXPECT_EQ(column("fwydjb", "ygxm"), QStringList({"赵丽"}));
    // The remaining waiter was added second but now has number 1, so the rows are renumbered after
    // a delete.
    EXPECT_EQ(column("fwydjb", "xh"), QStringList({"1"}));
    EXPECT_EQ(column("ftb", "fwy"), QStringList({"王芳"})) << "the station keeps the name";
}

// Enter goes to the right up to the address and no further: no new row.
TEST_P(WaitersWindow, EnterStopsAtTheAddress) {
    typeWaiter("王芳");
    EXPECT_EQ(grid->currentField(), "lxfs");
    grid->focusField("jtzz");
    pressKey(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentField(), "jtzz");
    EXPECT_EQ(grid->recordCount(), 1);
    // The row is still being inserted: Enter on the last field neither posted it nor dropped it.
    EXPECT_EQ(grid->state(), TableGrid::State::Insert);
}

VQ_DB_TESTS(WaitersWindow);
