/*
 * Drives the stock-in and stock-out windows through their own boxes, grids and buttons, then
 * compares the widgets and dialogs with the rows in the database. Lines that are added wait in
 * cprkb (in) or cpckb (out). A save moves them to cprkbbak or cpckbbak under one document number,
 * changes the stock and empties the sheet. The fixture seeds items and stock, and a test must call
 * openSheet before addItem, which works through the sheet pointer set there. Steps within a test
 * build on the rows, messages and numbers left by earlier steps.
 */
#include "cashier/stocksheetform.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "shell/datebox.h"
#include "tests/cashier/stationdesk.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/failingwrites.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>

// "产品入库" and "产品出库", opened from their menu items.
class StockSheetWindows : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* item : {"可乐", "雪碧", "薯片"})
            stockrows::addItem(db(), item, QString(item) == "薯片" ? "零食" : "饮料");
        // The opening quantities 2, 0 and 1 are the base of the later stock sums, and the codes
        // KL, XB and SP are what the search box is tested with.
        stockrows::addStock(db(), "可乐", 2, 4, "饮料", "KL");
        stockrows::addStock(db(), "雪碧", 0, 3, "饮料", "XB");
        stockrows::addStock(db(), "薯片", 1, 2, "零食", "SP");
    }

    // The cast gives null when the opened window is not a StockSheetForm, so callers assert on the
    // result before touching the sheet.
    StockSheetForm* openSheet(const char* entry, const char* formClass) {
        open(entry, formClass);
        sheet = qobject_cast<StockSheetForm*>(form);
        return sheet;
    }

    // Picks the item in the list and adds it with the quantity and price typed, Enter in the
    // price box adding it.
    void addItem(const QString& item, const QString& quantity, const QString& price) {
        sheet->Edit1->setText(item);
        // Setting the text has already filtered the list. With no match nothing is selected, which
        // is how a test reaches the refusal for a missing item.
        if (sheet->DBGrid2->recordCount() > 0)
            sheet->DBGrid2->setCurrentRecord(0);
        sheet->Edit2->setText(quantity);
        sheet->Edit6->setText(price);
        pressKey(sheet->Edit6, Qt::Key_Return);
    }

    StockSheetForm* sheet = nullptr;
};

TEST_P(StockSheetWindows, StockInWindow) {
    // Neither name is added as an item, so both are stock rows without one. They must exist before
    // the window opens, since opening it removes the row with quantity 0 and keeps the one with 5.
    stockrows::addStock(db(), "删除的项目", 0);
    stockrows::addStock(db(), "删除的有库存", 5);
    ASSERT_NE(openSheet("s_cprk", "TFormcprk"), nullptr);
    EXPECT_EQ(form->windowTitle(), "产品入库");
    EXPECT_EQ(column("cpkcb", "xmmc"), QStringList({"可乐", "雪碧", "薯片", "删除的有库存"}))
        << "an item's empty stock row goes with it; stock on hand stays";
    // The number is RK, the date 2026-12-16 as 261216, then 00100001; the next saved sheet ends in
    // 00100002.
    EXPECT_EQ(sheet->Edit3->text(), "RK26121600100001");
    EXPECT_TRUE(sheet->Edit3->isReadOnly());
    EXPECT_EQ(sheet->Edit4->text(), shared.operatorName);
    EXPECT_TRUE(sheet->Edit4->isReadOnly());
    EXPECT_EQ(sheet->Edit5->text(), "2026-12-16");
    EXPECT_EQ(sheet->Edit2->text(), "1");
    EXPECT_EQ(sheet->Edit6->text(), "0");
    EXPECT_EQ(sheet->ComboBox1->currentText(), "所有类别");
    EXPECT_EQ(gridtest::column(*sheet->DBGrid2, "xmmc"),
              QStringList({"删除的有库存", "可乐", "薯片", "雪碧"}));
    EXPECT_EQ(gridtest::titles(*sheet->DBGrid1),
              QStringList({"检索码", "项目名称", "单位", "产品类别", "进货单价", "入库数量", "供应商名称"}));

    // A lower-case x finds 雪碧 through its code XB, so the search ignores case.
    sheet->Edit1->setText("x");
    EXPECT_EQ(gridtest::column(*sheet->DBGrid2, "xmmc"), QStringList({"雪碧"}));
    // The x typed before does not narrow this list: 薯片 has the code SP and is still shown. Only
    // typing again combines the text with the chosen category.
    sheet->ComboBox1->setCurrentText("零食");
    EXPECT_EQ(gridtest::column(*sheet->DBGrid2, "xmmc"), QStringList({"薯片"})) << "by the category alone";
    sheet->Edit1->setText("s");
    EXPECT_EQ(gridtest::column(*sheet->DBGrid2, "xmmc"), QStringList({"薯片"}));
    sheet->Edit1->setText("x");
    EXPECT_EQ(gridtest::column(*sheet->DBGrid2, "xmmc"), QStringList{}) << "text and category";
    // Goes back to the first category entry; under 零食 the search for 可乐 in the next steps would
    // find nothing.
    sheet->ComboBox1->setCurrentIndex(0);

    addItem("可乐", "0", "1");
    EXPECT_EQ(dialogs.messages(), QStringList{"入库数量不能为空或零！"});
    EXPECT_EQ(form->focusWidget(), sheet->Edit2);
    // The text 0 is refused by the first message, while 0.0 gets past that check and is refused
    // for its value, with a different message. The messages pile up until dialogs.clear(), so the
    // list below holds all four refusals in order.
    addItem("可乐", "0.0", "1");
    addItem("可乐", "2", "1-2");
    addItem("没有的", "2", "1");
    EXPECT_EQ(dialogs.messages(), QStringList({"入库数量不能为空或零！", "入库数量不能为0",
                                               "“1-2”不是有效的数字！", "项目名称不能为空！"}))
        << "every refusal is told";
    EXPECT_EQ(sheet->DBGrid1->recordCount(), 0);

    dialogs.clear();
    addItem("可乐", "2.5", "3.333");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // 2.5 × 3.333 = 8.3325: the amount keeps all four decimals and is not rounded to cents.
    EXPECT_EQ(column("cprkb", "rkje"), QStringList{"8.3325"});
    EXPECT_EQ(sheet->Edit1->text(), "");
    EXPECT_EQ(sheet->Edit2->text(), "1");
    EXPECT_EQ(sheet->Edit6->text(), "0");
    EXPECT_EQ(form->focusWidget(), sheet->Edit1);
    // The second way to add a line: find the item by its code and double-click it in the list. The
    // price stays at the 0 that the previous add put back.
    sheet->Edit1->setText("XB");
    sheet->Edit2->setText("4");
    emit sheet->DBGrid2->recordDoubleClicked(0);
    EXPECT_EQ(gridtest::column(*sheet->DBGrid1, "xmmc"), QStringList({"可乐", "雪碧"}));

    // The supplier of a line, picked from the suppliers' list.
    for (const char* supplier : {"甲供应商", "乙供应商"}) {
        Query q(db(), "insert into gysmcb(gysmc) values(:g)");
        q.bind("g", supplier).exec();
    }
    // The handler is set before the double-click because the supplier list is modal and has to be
    // answered while it is open.
    dialogs.modal([](QDialog& d) {
        auto* suppliers = d.findChild<QueryGrid*>("DBGrid1");
        EXPECT_EQ(d.windowTitle(), "Formgysmc");
        EXPECT_EQ(gridtest::column(*suppliers, "gysmc"), QStringList({"甲供应商", "乙供应商"}));
        suppliers->setCurrentRecord(1);
        d.findChild<QAbstractButton*>("BitBtn1")->click();
    });
    sheet->DBGrid1->setCurrentRecord(1);
    const QModelIndex cell = sheet->DBGrid1->model()->index(1, sheet->DBGrid1->columnOf("gysmc"));
    emit sheet->DBGrid1->doubleClicked(cell);
    // Only the line that was double-clicked gets the supplier; the first line stays empty.
    EXPECT_EQ(column("cprkb", "gysmc"), QStringList({"", "乙供应商"}));
    snapshot(form, "TFormcprk");

    // The question names the current line, and answering No leaves both lines in the sheet.
    dialogs.answer(Answer::No);
    click("spSkinButton4");
    EXPECT_EQ(dialogs.shown().last().text, "您确定要删除项目名称：雪碧此条记录吗？");
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(sheet->DBGrid1->recordCount(), 2);

    dialogs.clear();
    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a save says nothing";
    EXPECT_EQ(sheet->DBGrid1->recordCount(), 0);
    // Stock on hand plus the booked quantity: 2 + 2.5 = 4.5 for 可乐 and 0 + 4 = 4 for 雪碧.
    EXPECT_DOUBLE_EQ(stockOf("可乐"), 4.5);
    EXPECT_DOUBLE_EQ(stockOf("雪碧"), 4);
    // Both lines of the sheet share one number, and the number box moves on only after the save.
    EXPECT_EQ(column("cprkbbak", "djh"), QStringList({"RK26121600100001", "RK26121600100001"}));
    EXPECT_EQ(column("cprkbbak", "gysmc"), QStringList({"", "乙供应商"}));
    EXPECT_EQ(sheet->Edit3->text(), "RK26121600100002");
    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "an empty sheet saves nothing";

    addItem("可乐", "1", "2");
    dialogs.answer(Answer::Yes);
    click("spSkinButton4");
    EXPECT_EQ(sheet->DBGrid1->recordCount(), 0);
    EXPECT_EQ(rowCount("cprkb"), 0);
}

// The quantity and price boxes take the editing shortcuts: Ctrl+A and a number replace the
// proposed one. A pasted text is not filtered; adding the line judges it, as it does any text.
TEST_P(StockSheetWindows, NumberBoxesTakeTheEditingShortcuts) {
    ASSERT_NE(openSheet("s_cprk", "TFormcprk"), nullptr);
    sheet->Edit1->setText("可乐");
    sheet->DBGrid2->setCurrentRecord(0);
    // Ctrl+A selects the proposed 1, so the typed text replaces it instead of being appended. The
    // dropped x accounts for the single beep.
    pressKey(sheet->Edit2, Qt::Key_A, Qt::ControlModifier);
    typeText(sheet->Edit2, "2x.5");
    EXPECT_EQ(sheet->Edit2->text(), "2.5") << "a letter is still dropped";
    EXPECT_EQ(dialogs.beeps(), 1);
    // Removes the proposed 0 by hand, the other way to clear the box before typing a price.
    pressKey(sheet->Edit6, Qt::Key_End);
    pressKey(sheet->Edit6, Qt::Key_Backspace);
    typeText(sheet->Edit6, "0.7");
    pressKey(sheet->Edit6, Qt::Key_Return);
    EXPECT_EQ(column("cprkb", "rksl"), QStringList{"2.5"});
    EXPECT_EQ(column("cprkb", "jhdj"), QStringList{"0.7"});

    dialogs.clear();
    sheet->Edit1->setText("雪碧");
    sheet->DBGrid2->setCurrentRecord(0);
    QGuiApplication::clipboard()->setText("两箱");
    pressKey(sheet->Edit2, Qt::Key_A, Qt::ControlModifier);
    pressKey(sheet->Edit2, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(sheet->Edit2->text(), "两箱");
    pressKey(sheet->Edit6, Qt::Key_Return);
    EXPECT_EQ(dialogs.messages(), QStringList{"“两箱”不是有效的数字！"});
    // The one row is the 可乐 line added earlier; the refused line wrote nothing.
    EXPECT_EQ(rowCount("cprkb"), 1);
}

// A save that fails keeps the sheet, the stock and the archive as they were.
TEST_P(StockSheetWindows, FailingSave) {
    ASSERT_NE(openSheet("s_cpck", "TFormcpck"), nullptr);
    addItem("可乐", "3", "1.5");
    {
        // Writes to the archive fail while this object lives. The inner block ends it before the
        // second save, which then has to succeed.
        FailingWrites broken(db(), "cpckbbak");
        click("spSkinButton2");
    }
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存失败！"});
    // The line is still in the sheet, the stock is still 2 and the number has not moved, so
    // nothing of the failed save remains and the same click can be repeated.
    EXPECT_EQ(rowCount("cpckb"), 1);
    EXPECT_DOUBLE_EQ(stockOf("可乐"), 2);
    EXPECT_EQ(sheet->Edit3->text(), "CK26121600100001");
    dialogs.clear();
    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(column("cpckbbak", "djh"), QStringList{"CK26121600100001"})
        << "the number failed with its save";
}

TEST_P(StockSheetWindows, StockOutWindow) {
    ASSERT_NE(openSheet("s_cpck", "TFormcpck"), nullptr);
    EXPECT_EQ(form->windowTitle(), "产品出库");
    EXPECT_EQ(sheet->Edit3->text(), "CK26121600100001");
    EXPECT_EQ(gridtest::titles(*sheet->DBGrid1),
              QStringList({"检索码", "项目名称", "单位", "产品类别", "出货单价", "出库数量", "出库金额"}));
    sheet->Edit1->setText("可乐");
    pressKey(sheet->Edit1, Qt::Key_Return);
    EXPECT_NE(form->focusWidget(), sheet->Edit2) << "Enter in the search box does nothing";

    addItem("可乐", "", "1");
    EXPECT_EQ(dialogs.messages(), QStringList{"出库数量不能为空或零！"});
    addItem("可乐", "3", "1.5");
    // An empty price is accepted and counts as 0, giving an amount of 10 × 0 = 0 beside 3 × 1.5 =
    // 4.5. An empty quantity, as above, is refused.
    addItem("雪碧", "10", "");
    EXPECT_EQ(gridtest::column(*sheet->DBGrid1, "ckje"), QStringList({"4.5", "0"}));
    snapshot(form, "TFormcpck");
    click("spSkinButton2");
    // 2 - 3 = -1 and 0 - 10 = -10: stock may go below zero.
    EXPECT_DOUBLE_EQ(stockOf("可乐"), -1);
    EXPECT_DOUBLE_EQ(stockOf("雪碧"), -10) << "nothing refuses a stock-out beyond the stock";
    EXPECT_EQ(sheet->Edit3->text(), "CK26121600100002");
    EXPECT_EQ(column("cprkbbak", "djh"), QStringList{}) << "the stock-in archive is another";
}

VQ_DB_TESTS(StockSheetWindows);
