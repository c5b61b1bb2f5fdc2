/*
 * Goes through the count window and the count history window as an operator would, with keys,
 * buttons and answered questions. The first test carries one count from start to finish, including
 * a closed window, a refused restart, a failed save and the export, so each stage relies on the
 * sheet and stock the stage before it left behind. The second fills the history table itself and
 * checks search and export. Answers and file names for dialogs are set before the click that
 * brings the dialog up.
 */
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/failingwrites.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"
#include "tests/support/xlssheet.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

// "库存盘点" and "盘点查询".
class StockCountWindows : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Only two of the three items get an addItem call; the count must list the third as well,
        // from its stock row.
        stockrows::addItem(db(), "可乐", "饮料");
        stockrows::addItem(db(), "薯片", "零食");
        stockrows::addStock(db(), "可乐", 10, 3, "饮料", "KL");
        stockrows::addStock(db(), "雪碧", 4, 3, "饮料", "XB");
        stockrows::addStock(db(), "薯片", 3, 2, "零食", "SP");
    }
};

TEST_P(StockCountWindows, CountingTheStock) {
    ASSERT_NE(open("s_cppd", "TFormcppd"), nullptr);
    auto* sheet = find<TableGrid>("DBGrid1");
    EXPECT_EQ(form->windowTitle(), "库存盘点");
    // isVisibleTo asks whether the button would show if the form did, so the check does not depend
    // on the form being on screen.
    EXPECT_FALSE(find<QWidget>("spSkinButton3")->isVisibleTo(form));
    EXPECT_FALSE(find<QWidget>("spSkinButton4")->isVisibleTo(form));
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), "所有类别");
    EXPECT_EQ(sheet->recordCount(), 0);

    click("spSkinButton1");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(gridtest::titles(*sheet),
              QStringList({"产品类别", "拼音检索码", "项目名称", "单位", "库存数量", "盘点实际数量"}));
    EXPECT_EQ(gridtest::column(*sheet, "xmmc"), QStringList({"薯片", "可乐", "雪碧"}));
    EXPECT_EQ(gridtest::column(*sheet, "pdsl"), QStringList({"3", "10", "4"}));

    // Enter in a counted quantity keeps it and moves down to the next line's.
    gridtest::type(*sheet, 1, "pdsl", "7");
    EXPECT_EQ(sheet->currentRecord(), 2);
    EXPECT_EQ(sheet->currentField(), "pdsl");
    // Ordered by category and iid, the table's rows come in the order of the grid's, so index 1 is
    // the line just typed.
    EXPECT_EQ(column("cppdb", "pdsl", "cplb, iid"), QStringList({"3", "7", "4"}));
    // This line was not counted before, so its book quantity 4 comes back instead of an empty
    // value.
    gridtest::type(*sheet, 2, "pdsl", "");
    EXPECT_EQ(column("cppdb", "pdsl", "cplb, iid"), QStringList({"3", "7", "4"}))
        << "an emptied count is the book quantity again";
    // The letter is refused with a beep and the other keys go through, which leaves 2.5.
    gridtest::type(*sheet, 0, "pdsl", "2a.5");
    EXPECT_EQ(column("cppdb", "pdsl", "cplb, iid"), QStringList({"2.5", "7", "4"}))
        << "only number keys reach the cell";
    EXPECT_GT(dialogs.beeps(), 0);
    // No editor is open here, unlike in the typing above, so this checks the key on the grid
    // itself.
    sheet->setCurrentRecord(0);
    sheet->focusField("pdsl");
    pressKey(sheet, Qt::Key_Return);
    EXPECT_EQ(sheet->currentRecord(), 1) << "Enter on the grid moves down too";
    EXPECT_EQ(sheet->currentField(), "pdsl");
    gridtest::typeKeys(*sheet, "6.5"); // keys typed on the cell open it, as the operator counts
    ASSERT_NE(gridtest::openEditor(*sheet), nullptr);
    pressKey(gridtest::openEditor(*sheet), Qt::Key_Return);
    // Lets events queued by the closing editor run before the table and the current line are
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(column("cppdb", "pdsl", "cplb, iid"), QStringList({"2.5", "6.5", "4"}));
    EXPECT_EQ(sheet->currentRecord(), 2);
    snapshot(form, "TFormcppd");

    // Another category is chosen but the question is answered No, so all three lines must stay,
    // not just the one of 零食.
    find<QComboBox>("ComboBox1")->setCurrentText("零食");
    dialogs.answer(Answer::No);
    click("spSkinButton1");
    EXPECT_EQ(dialogs.shown().last().text, "上次盘点还没有保存，你确定要清除上次的盘点数据吗？");
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(sheet->recordCount(), 3) << "the pending count stays";

    // Closed and opened again, the pending count is still there; finishing it books it.
    form->close();
    ASSERT_NE(open("s_cppd", "TFormcppd"), nullptr);
    // The old grid went with the closed window, so the pointer has to be fetched from the new one.
    sheet = find<TableGrid>("DBGrid1");
    EXPECT_EQ(gridtest::column(*sheet, "pdsl"), QStringList({"2.5", "6.5", "4"}));
    dialogs.clear();
    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a finished count says nothing";
    EXPECT_EQ(sheet->recordCount(), 0);
    // The stock takes the counted values: 10 becomes 6.5 and 3 becomes 2.5, while the line left at
    // its book quantity keeps 4.
    EXPECT_DOUBLE_EQ(stockOf("可乐"), 6.5);
    EXPECT_DOUBLE_EQ(stockOf("薯片"), 2.5);
    EXPECT_DOUBLE_EQ(stockOf("雪碧"), 4);
    EXPECT_EQ(rowCount("cppdbbak"), 3);

    find<QComboBox>("ComboBox1")->setCurrentText("零食");
    click("spSkinButton1");
    EXPECT_EQ(gridtest::column(*sheet, "xmmc"), QStringList({"薯片"}));
    // Starts over a pending count again, this time with Yes: the 零食 line goes and the two 饮料 lines
    // take its place.
    dialogs.answer(Answer::Yes);
    find<QComboBox>("ComboBox1")->setCurrentText("饮料");
    click("spSkinButton1");
    EXPECT_EQ(gridtest::column(*sheet, "xmmc"), QStringList({"可乐", "雪碧"}));
    {
        // The failure is limited to this block. Finishing has to write to cppdbbak, and when it
        // cannot, the sheet must keep its two lines and the history its three, so that nothing
        // counted is lost.
        FailingWrites broken(db(), "cppdbbak");
        click("spSkinButton2");
    }
    EXPECT_EQ(dialogs.lastMessage(), "数据保存失败！");
    EXPECT_EQ(sheet->recordCount(), 2) << "the count stays on the sheet";
    EXPECT_EQ(rowCount("cppdbbak"), 3);

    const QString chosen = QDir(home()).filePath("盘点");
    // The name is given without an ending; the export adds .xls, whereas CountHistory gives a name
    // that already has it.
    dialogs.file(chosen);
    click("spSkinButton4");
    EXPECT_TRUE(QFile::exists(chosen + ".xls"));
    EXPECT_EQ(dialogs.lastMessage(), "数据已经导出");
    // Row 1 is the first line below the header, with one letter per cell: three texts, three
    // quantities as numbers, the date as text and five empty cells.
    EXPECT_EQ(xlsKinds(xlsCells(chosen + ".xls").value(1)), "tttnnnt-----") << "the three quantities";
}

TEST_P(StockCountWindows, CountHistory) {
    ASSERT_NE(open("s_pdcx", "TFormpdcx"), nullptr);
    auto* list = find<QueryGrid>("DBGrid1");
    EXPECT_EQ(form->windowTitle(), "盘点查询");
    // Exporting an empty list does nothing and says nothing, while a search without a result does
    // give a message.
    click("spSkinButton4");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "nothing listed, nothing exported";
    click("spSkinButton1");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有找到您需要的数据！"});

    Query count(db(), "insert into cppdbbak(iid,cplb,xmmc,pyjsm,dw,dj,kcsl,pdsl,czy,pdrq) "
                      "values(:i,:l,:x,:p,:d,:dj,:k,:pd,:c,:r)");
    count.bindInt("i", 1)
        .bind("l", "饮料")
        .bind("x", "可乐")
        .bind("p", "KL")
        .bind("d", "瓶")
        .bindMoney("dj", 3);
    count.bindNumber("k", 10).bindNumber("pd", 7).bind("c", "小王").bindDate("r", QDate(2026, 12, 10)).exec();
    // This second line has the code SP, so the search for k below has something to leave out.
    count.bindInt("i", 2)
        .bind("l", "零食")
        .bind("x", "薯片")
        .bind("p", "SP")
        .bindNumber("k", 3)
        .bindNumber("pd", 3);
    count.exec();
    // A lower-case k must find the code KL.
    find<QLineEdit>("Edit1")->setText("k");
    dialogs.clear();
    click("spSkinButton1");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(gridtest::titles(*list), QStringList({"产品类别", "产品检索码", "项目名称", "单位", "库存数量",
                                                    "盘点实际数量", "盈亏数量", "盘点日期"}));
    // The difference is not among the inserted columns; the window works it out as 7 less 10.
    EXPECT_EQ(gridtest::column(*list, "yksl"), QStringList{"-3"});
    EXPECT_EQ(gridtest::column(*list, "pdrq"), QStringList{"2026-12-10"});
    snapshot(form, "TFormpdcx");

    const QString chosen = QDir(home()).filePath("盘点报表.xls");
    dialogs.file(chosen);
    click("spSkinButton4");
    EXPECT_TRUE(QFile::exists(chosen)) << "the name is not given a second .xls";
    EXPECT_EQ(dialogs.messages(), QStringList{"数据已经导出"});
}

VQ_DB_TESTS(StockCountWindows);
