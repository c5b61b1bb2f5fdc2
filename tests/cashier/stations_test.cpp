/*
 * Works the station settings window by its boxes, buttons and grid, and checks what ends up in
 * ftb, in the grid and in the recorded dialogs. SetUp stores two station types before it opens the
 * window, because the window offers them as choices. Tests then fill ftb in three ways: a batch
 * through generate, a row typed into the grid, or addStation, which writes to the table directly
 * and reopens the grid. The form and grid pointers belong to the window now open, so a test that
 * closes it has to fetch both again.
 */
#include "cashier/basedata.h"
#include "cashier/stations.h"
#include "platform/grid/tablegrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"

#include <QTest>

// "餐台设置", opened from its outlook-bar button, with the types 大厅 and 包厢.
class StationsWindow : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the database or the window is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        basedata::addValue(db(), basedata::stationTypes, "大厅");
        basedata::addValue(db(), basedata::stationTypes, "包厢");
        // A fatal failure here ends SetUp with grid still null; GoogleTest then does not run the
        // test body, so no test uses the null pointer.
        ASSERT_NE(open("TFormftsz", "TFormftsz"), nullptr);
        grid = find<TableGrid>("DBGrid1");
    }

    // Fills the batch boxes and presses the button that creates the stations. The dialogs are
    // cleared first, so afterwards messages() holds just what this batch said and can be compared
    // as a whole list.
    void generate(const QString& from, const QString& to, const QString& letter,
                  const QString& type = "大厅") {
        dialogs.clear();
        type_("Edit1", from);
        type_("Edit2", to);
        find<QComboBox>("ComboBox1")->setCurrentText(type);
        // findText gives -1 for a text that is not in the list, and index -1 clears the selection.
        // An empty letter thus also undoes the letter left by an earlier batch.
        find<QComboBox>("cb2")->setCurrentIndex(find<QComboBox>("cb2")->findText(letter));
        click("spSkinButton2");
    }
    // Inside generate the parameter named type hides the function of that name, so the boxes are
    // filled through this wrapper.
    void type_(const char* box, const QString& text) { type(box, text); }

    // Inserts behind the window's back, so its checks for equal numbers and names do not run. The
    // row number is the row count plus one, which continues the numbering only while it has no
    // gaps. The type is 大厅 whatever the name says, and columns not listed, such as edrs, are left
    // to the table.
    void addStation(const char* number, const char* name, const char* state = "空闲") {
        Query q(db(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx) values(:xh,:fjh,:fjmc,:fjzt,:ftlx)");
        q.bindInt("xh", rowCount("ftb") + 1).bind("fjh", number).bind("fjmc", name).bind("fjzt", state);
        q.bind("ftlx", "大厅").exec();
        // The row was inserted without the grid, which shows it only after reading the table
        // again.
        grid->reopen();
    }

    TableGrid* grid = nullptr;
};

TEST_P(StationsWindow, Opens) {
    EXPECT_EQ(form->windowTitle(), "餐台设置");
    EXPECT_EQ(gridtest::titles(*grid), QStringList({"序号", "餐台号", "名称", "状态", "餐台类型", "额定人数",
                                                    "是否收费", "每小时包厢费"}));
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), "大厅");
    EXPECT_EQ(find<QComboBox>("cb2")->count(), 25);
    EXPECT_EQ(find<QComboBox>("cb2")->findText("L"), -1);
    EXPECT_EQ(find<QComboBox>("cb2")->currentIndex(), -1);
    generate("1", "3", "A");
    snapshot(form, "TFormftsz");
}

// The cases share one database and run in order, so each list of numbers includes what earlier
// batches left, and a refused batch repeats the list before it. Without a letter leading zeros go:
// 00001 to 00003 gives 1, 2, 3. With a letter the typed width stays: 01 to 03 gives A01 to A03,
// while 8 to 12 gives B8 to B12. Numbers already there are skipped, so 02 to 04 adds only 4.
TEST_P(StationsWindow, BatchesAsATable) {
    const struct {
        const char* from;
        const char* to;
        const char* letter;
        const char* message;
        QStringList numbers; // the stations there afterwards
    } cases[] = {
        {"", "5", "", "请填写完整的信息！", {}},
        {"5", "", "A", "请填写完整的信息！", {}},
        {"5", "3", "", "开始房台号不能大于结束房台号！", {}},
        {"00001", "00003", "A", "当餐台号有字母标识时,餐台号数字最长为4位", {}},
        {"1", "20000", "", "一次最多生成10000个餐台！", {}},
        {"1.5", "3", "", "“1.5”不是有效的整数！", {}},
        {"00001", "00003", "", "设置成功！", {"1", "2", "3"}},
        {"8", "12", "B", "设置成功！", {"1", "2", "3", "B8", "B9", "B10", "B11", "B12"}},
        {"02", "04", "", "设置成功！", {"1", "2", "3", "B8", "B9", "B10", "B11", "B12", "4"}},
        {"01",
         "03",
         "A",
         "设置成功！",
         {"1", "2", "3", "B8", "B9", "B10", "B11", "B12", "4", "A01", "A02", "A03"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        generate(c.from, c.to, c.letter);
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
        EXPECT_EQ(column("ftb", "fjh"), c.numbers);
    }
    // The four accepted batches add 3, 5, 1 and 3 stations, and the row number runs on across them
    // to 12.
    EXPECT_EQ(column("ftb", "xh"),
              QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    // The first nine rows come from the earlier batches; the name is the number, a space and the
    // type.
    EXPECT_EQ(column("ftb", "fjmc").mid(9), QStringList({"A01 大厅", "A02 大厅", "A03 大厅"}));
    EXPECT_EQ(grid->recordCount(), 12) << "the grid shows them";
    Query q(db(), "select * from ftb where fjh= :fjh");
    q.bind("fjh", "A01").exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("fjzt"), "空闲");
    EXPECT_EQ(q.text("ftlx"), "大厅");
    // Defaults of a batch differ from those of a row added in the grid: 8 persons and a fee of 6
    // here, 4 persons and a fee of 20 in AddingOneStation.
    EXPECT_EQ(q.integer("edrs"), 8);
    EXPECT_FALSE(q.flag("sfjf"));
    EXPECT_EQ(q.integer("xybxs"), 30);
    EXPECT_EQ(q.integer("dybxs"), 60);
    EXPECT_EQ(q.number("bxfy"), 6);
}

TEST_P(StationsWindow, LongBatchesAndNamesTakenElsewhere) {
    // The start is typed with three digits, so numbers below 100 are padded to that width.
    generate("001", "120", "B");
    QStringList numbers = column("ftb", "fjh");
    ASSERT_EQ(numbers.size(), 120);
    EXPECT_EQ(numbers.first(), "B001");
    EXPECT_EQ(numbers.last(), "B120");
    // A station already called "A02 包厢" keeps its name to itself: the batch skips A02.
    addStation("X9", "A02 包厢");
    generate("01", "03", "A", "包厢");
    EXPECT_EQ(dialogs.messages(), QStringList{"设置成功！"});
    // The 120 stations of the first batch and X9 fill the first 121 rows, so the new ones start at
    // index 121.
    EXPECT_EQ(column("ftb", "fjh").mid(121), QStringList({"A01", "A03"}));
}

// A station added in the grid: free, of the chosen type, room fee 20; the data module's
// check decides when it is saved.
TEST_P(StationsWindow, AddingOneStation) {
    addStation("A01", "A01 大厅");
    find<QComboBox>("ComboBox1")->setCurrentText("包厢");
    click("spSkinButton1");
    ASSERT_EQ(grid->state(), TableGrid::State::Insert);
    EXPECT_EQ(grid->currentField(), "fjh");
    EXPECT_EQ(grid->text("fjzt"), "空闲");
    EXPECT_EQ(grid->text("ftlx"), "包厢");
    EXPECT_EQ(grid->text("bxfy"), "20");
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages(), QStringList{"餐台号不能为空！"}) << "a station without its number says so";
    EXPECT_EQ(grid->state(), TableGrid::State::Insert) << "and stays, unsaved";
    EXPECT_EQ(rowCount("ftb"), 1);
    // A refused row stays the current one, so this index is good for all the typing that follows.
    const int row = grid->currentRecord();
    gridtest::type(*grid, row, "fjmc", "B01 包厢");
    gridtest::type(*grid, row, "fjzt", "预订");
    click("spSkinButton1"); // 新增 posts the row first
    // The dialogs were not cleared after the first refusal, so the second one makes two.
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(grid->recordCount(), 2) << "no new row after a refused one";
    EXPECT_EQ(grid->currentField(), "fjh");
    EXPECT_EQ(grid->text("fjzt"), "预订") << "what was typed stays";
    dialogs.clear();

    // Numbers are compared without regard to case: a01 is refused because A01 exists.
    gridtest::type(*grid, row, "fjh", "a01");
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages(), QStringList{"餐台号相同不能保存！"});
    EXPECT_EQ(grid->currentField(), "fjh");
    gridtest::type(*grid, row, "fjh", "B01");
    click("spSkinButton4");
    EXPECT_EQ(grid->state(), TableGrid::State::Browse);
    EXPECT_EQ(column("ftb", "fjh"), QStringList({"A01", "B01"}));
    EXPECT_EQ(column("ftb", "fjzt"), QStringList({"空闲", "预订"}));
    // The first row came from addStation, which sets no edrs; the 4 is what the grid gave the new
    // row.
    EXPECT_EQ(column("ftb", "edrs"), QStringList({"", "4"}));
    EXPECT_EQ(column("ftb", "xh"), QStringList({"1", "2"}));
    EXPECT_EQ(column("ftb", "bxfy").last().toDouble(), 20);
}

TEST_P(StationsWindow, EnterWalksTheRowAndStartsANewOne) {
    click("spSkinButton1");
    gridtest::type(*grid, 0, "fjh", "C1");
    EXPECT_EQ(grid->currentField(), "fjmc");
    gridtest::type(*grid, 0, "fjmc", "C1 大厅");
    EXPECT_EQ(grid->currentField(), "fjzt");
    // bxfy is the last column, where Enter has no next field to go to: it saves the row and starts
    // another at index 1.
    grid->focusField("bxfy");
    pressKey(grid, Qt::Key_Return);
    EXPECT_EQ(column("ftb", "fjh"), QStringList({"C1"}));
    EXPECT_EQ(grid->state(), TableGrid::State::Insert);
    EXPECT_EQ(grid->currentRecord(), 1);
}

TEST_P(StationsWindow, ChangesKeepNumbersAndNamesUnique) {
    addStation("A01", "A01 大厅");
    addStation("A02", "A02 大厅");
    gridtest::type(*grid, 1, "fjmc", "A01 大厅");
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages(), QStringList{"餐台名称相同不能保存！"});
    EXPECT_EQ(column("ftb", "fjmc"), QStringList({"A01 大厅", "A02 大厅"}));
    // The refused edit is still open in the row; Escape gives it up before the row is edited
    // afresh.
    pressKey(grid, Qt::Key_Escape);
    dialogs.clear();
    // Number and name change together and are saved as one row, so the check sees both new values
    // at once.
    gridtest::type(*grid, 1, "fjh", "A09");
    gridtest::type(*grid, 1, "fjmc", "A09 包厢");
    click("spSkinButton4");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(column("ftb", "fjh"), QStringList({"A01", "A09"}));
}

TEST_P(StationsWindow, CheckBoxIsWrittenAtOnce) {
    addStation("A01", "A01 大厅");
    const QModelIndex charge = grid->model()->index(0, grid->columnOf("sfjf"));
    // Cells are drawn on the viewport and visualRect is in its coordinates, so the click goes
    // there and not to the grid itself. No save button follows; the click alone must store the
    // flag.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(charge).center());
    Query q(db(), "select sfjf from ftb");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.flag("sfjf"));
    EXPECT_EQ(grid->state(), TableGrid::State::Browse);
}

TEST_P(StationsWindow, DeleteRenumbersAndSparesBusyStations) {
    for (const char* n : {"1", "2", "3", "4", "5"})
        addStation(n, (QString(n) + " 大厅").toUtf8().constData());
    grid->setCurrentRecord(2);
    // The answer has to be set before the click, because the question comes up while the click is
    // handled.
    dialogs.answer(Answer::No);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"您确定要删除餐台名称为：3 大厅吗？"});
    EXPECT_EQ(rowCount("ftb"), 5);
    dialogs.answer(Answer::Yes);
    click("spSkinButton3");
    EXPECT_EQ(column("ftb", "fjh"), QStringList({"1", "2", "4", "5"}));
    // Deleting closes the gap in the row numbers, while the station numbers stay 1, 2, 4, 5.
    EXPECT_EQ(column("ftb", "xh"), QStringList({"1", "2", "3", "4"}));

    Query busy(db(), "update ftb set fjzt= :s where fjh= :n");
    busy.bind("s", "占用").bind("n", "4").exec();
    busy.bind("s", "预订").bind("n", "5").exec();
    grid->reopen();
    // After the deletion, rows 2 and 3 counted from zero are stations 4 and 5, one occupied and
    // one reserved. Both are answered Yes, so it is their state that keeps them.
    for (int row : {2, 3}) {
        dialogs.clear();
        grid->setCurrentRecord(row);
        dialogs.answer(Answer::Yes);
        click("spSkinButton3");
        EXPECT_EQ(dialogs.lastMessage(), "该餐台正在使用或已预订，不能删除！");
    }
    EXPECT_EQ(rowCount("ftb"), 4);

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click("spSkinButton6");
    EXPECT_EQ(dialogs.messages(),
              QStringList({"您确定要清除所有桌台数据吗？", "有餐台正在使用或已预订，不能清空餐台！"}));
    EXPECT_EQ(rowCount("ftb"), 4) << "nothing is cleared";
    // Both stations are set free in the table and the grid is not reopened; the clearing below has
    // to work all the same.
    busy.bind("s", "空闲").bind("n", "4").exec();
    busy.bind("s", "空闲").bind("n", "5").exec();
    dialogs.answer(Answer::No);
    click("spSkinButton6");
    EXPECT_EQ(rowCount("ftb"), 4);
    dialogs.answer(Answer::Yes);
    click("spSkinButton6");
    EXPECT_EQ(rowCount("ftb"), 0);
    EXPECT_EQ(grid->recordCount(), 0);
}

TEST_P(StationsWindow, NoTypeNoNewStation) {
    // SetUp opened the window while both types existed. They are deleted and the window is opened
    // again, so that its list of types is built without them.
    Query q(db(), "delete from ftlxb");
    q.exec();
    form->close();
    openEntry("TFormftsz");
    form = openWindow("TFormftsz");
    grid = find<TableGrid>("DBGrid1");
    click("spSkinButton1");
    EXPECT_EQ(dialogs.messages(), QStringList{"请先在其它参数设置中设置餐台类型！"});
    EXPECT_EQ(grid->recordCount(), 0);
    // Both numbers are filled in, but with no type to choose the batch still counts as incomplete.
    generate("1", "2", "");
    EXPECT_EQ(dialogs.messages(), QStringList{"请填写完整的信息！"});
}

VQ_DB_TESTS(StationsWindow);
