/*
 * Works the stock query and history windows through their buttons and checks the grids, the
 * messages, the exported file and the stock left in the database. A window opens with an empty
 * list, and a query click fills it; voiding then acts on the selected row and reloads the list.
 * Answers and file choices are queued in dialogs before the click that asks for them, and the
 * messages collect there until cleared, so the order of these calls matters.
 */
#include "cashier/stockhistoryform.h"
#include "cashier/stocksheets.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "tests/cashier/stationdesk.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/failingwrites.h"
#include "tests/support/gridhelper.h"
#include "tests/support/xlssheet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>

// "库存查询", "产品入库查询" and "产品出库查询".
class StockQueryWindows : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both codes begin with AB, so a search for AB finds both items and XYZ finds neither. The
        // quantities 2.5 and 1 are the starting stock that the later sums build on.
        stockrows::addItem(db(), "冰红茶", "饮料");
        stockrows::addItem(db(), "矮包", "零食");
        stockrows::addStock(db(), "冰红茶", 2.5, 4, "饮料", "ABC");
        stockrows::addStock(db(), "矮包", 1, 2, "零食", "AB");
    }
};

TEST_P(StockQueryWindows, StockQuery) {
    ASSERT_NE(open("s_kccx", "TFormkccx"), nullptr);
    auto* list = find<QueryGrid>("DBGrid1");
    EXPECT_EQ(form->windowTitle(), "库存查询");
    EXPECT_EQ(list->recordCount(), 0) << "empty until 查询";
    type("Edit1", "XYZ");
    click("spSkinButton5");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有查询到您需要的数据！"});
    EXPECT_FALSE(list->isOpen());
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "没有查询到您需要的数据！") << "the export finds nothing either";

    dialogs.clear();
    type("Edit1", "AB");
    click("spSkinButton5");
    EXPECT_EQ(gridtest::titles(*list),
              QStringList({"产品类别", "项目名称", "单位", "单价", "库存数量", "库存金额"}));
    // 零食 sorts before 饮料. The amounts are 1 × 2 and 2.5 × 4, worked out by the query, since the
    // stored amount is 0.
    EXPECT_EQ(gridtest::column(*list, "xmmc"), QStringList({"矮包", "冰红茶"}));
    EXPECT_EQ(gridtest::column(*list, "kcje2"), QStringList({"2", "10"}));
    snapshot(form, "TFormkccx");

    const QString chosen = QDir(home()).filePath("库存");
    dialogs.file(chosen);
    click("spSkinButton2");
    // The file dialog is the last but one shown, because the message that the export is done comes
    // after it.
    EXPECT_EQ(QFileInfo(dialogs.shown().value(dialogs.shown().size() - 2).text).fileName(), "库存报表");
    EXPECT_TRUE(QFile::exists(chosen + ".xls"));
    EXPECT_EQ(dialogs.messages(), QStringList{"数据已经导出"});
    EXPECT_EQ(xlsKinds(xlsCells(chosen + ".xls").value(1)), "tttnnn-") << "the price, quantity and amount";
    dialogs.clear();
    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a cancelled file choice writes nothing";
}

TEST_P(StockQueryWindows, StockInHistory) {
    // Two lines are added before the first save and so share one document; the third gets its own.
    // Stock becomes 2.5 + 3 + 2 = 7.5 for 冰红茶 and 1 + 4 = 5 for 矮包.
    stocksheets::addLine(db(), stock::Direction::In, stockrows::line("冰红茶", "3"));
    stocksheets::addLine(db(), stock::Direction::In, stockrows::line("冰红茶", "2"));
    const QString djh = stocksheets::saveSheet(db(), stock::Direction::In).djh;
    stocksheets::addLine(db(), stock::Direction::In, stockrows::line("矮包", "4", "1.5"));
    stocksheets::saveSheet(db(), stock::Direction::In);
    ASSERT_NE(open("s_cprkcx", "TFormcprkcx"), nullptr);
    auto* history = qobject_cast<StockHistoryForm*>(form);
    EXPECT_EQ(form->windowTitle(), "产品入库查询");
    EXPECT_EQ(history->Edit2->text(), "2026-12-16");
    EXPECT_EQ(history->Edit3->text(), "2026-12-16");
    EXPECT_TRUE(history->rb1->isChecked());
    EXPECT_EQ(history->rb1->text(), "正常入库");
    EXPECT_EQ(history->DBGrid1->recordCount(), 0);

    // This sets the text without choosing an entry, and a part of a category name is not accepted
    // as a filter.
    history->ComboBox1->setEditText("饮");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"请选择产品类别！"}) << "typed text is no category";
    history->ComboBox1->setEditText("所有类别");
    dialogs.clear();
    click("spSkinButton3");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(gridtest::titles(*history->DBGrid1),
              QStringList({"单据号", "产品类别", "项目名称", "单位", "入库数量", "进货单价", "入库金额",
                           "供应商名称", "入库日期", "操作员", "状态"}));
    EXPECT_EQ(gridtest::column(*history->DBGrid1, "rksl"), QStringList({"3", "2", "4"}));
    // The first two lines take the helper's default price of 0; the third is 4 × 1.5 = 6.
    EXPECT_EQ(gridtest::column(*history->DBGrid1, "rkje"), QStringList({"0", "0", "6"}));
    snapshot(form, "TFormcprkcx");

    dialogs.answer(Answer::No);
    click("spSkinButton4");
    EXPECT_EQ(dialogs.shown().last().text, "您确定要整张作废入库单号为:" + djh + " 单据吗？");
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_DOUBLE_EQ(stockOf("冰红茶"), 7.5);
    {
        // With updates of the archive failing, the void must leave the stock at 7.5: marking the
        // document and correcting the stock succeed or fail together. The block ends the failure
        // before the next attempt, which has to work.
        FailingWrites broken(db(), "cprkbbak", FailingWrites::Write::Update);
        dialogs.answer(Answer::Yes);
        click("spSkinButton4");
    }
    EXPECT_EQ(dialogs.lastMessage(), "作废失败！");
    EXPECT_DOUBLE_EQ(stockOf("冰红茶"), 7.5);
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages().size(), 1) << "the question only";
    EXPECT_DOUBLE_EQ(stockOf("冰红茶"), 2.5) << "3 and 2 taken off";
    EXPECT_EQ(gridtest::column(*history->DBGrid1, "xmmc"), QStringList{"矮包"})
        << "reloaded: the void is gone";

    // The choice of voided documents takes effect with the next query click.
    history->rb2->setChecked(true);
    click("spSkinButton3");
    EXPECT_EQ(gridtest::column(*history->DBGrid1, "zt"), QStringList({"作废", "作废"}));
    dialogs.clear();
    // Neither the whole document nor a single line can be voided twice; no question is asked, and
    // the stock is not lowered by another 5.
    click("spSkinButton4");
    click("spSkinButton5");
    EXPECT_EQ(dialogs.messages(), QStringList({"此单据号已是作废状态！", "此单据号已是作废状态！"}));
    EXPECT_DOUBLE_EQ(stockOf("冰红茶"), 2.5);

    history->rb1->setChecked(true);
    click("spSkinButton3");
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    // Button 5 voids the selected line, where button 4 takes the whole document: 5 - 4 = 1.
    click("spSkinButton5");
    EXPECT_EQ(dialogs.shown().first().text, "您确定要删除项目名称:矮包 的一条选中记录吗？");
    EXPECT_DOUBLE_EQ(stockOf("矮包"), 1);
    EXPECT_EQ(history->DBGrid1->recordCount(), 0);
    EXPECT_EQ(dialogs.messages().size(), 1) << "the reload after a change is not told it is empty";
}

TEST_P(StockQueryWindows, StockOutHistory) {
    for (const char* item : {"冰红茶", "矮包"}) {
        stocksheets::NewLine l = stockrows::line(item, "4");
        // The helper gives 饮料 to any line, so 矮包 needs its own category for the order checked
        // below.
        l.cplb = QString(item) == "矮包" ? "零食" : "饮料";
        stocksheets::addLine(db(), stock::Direction::Out, l);
        stocksheets::saveSheet(db(), stock::Direction::Out);
    }
    ASSERT_NE(open("s_cpckcx", "TFormcpckcx"), nullptr);
    auto* history = qobject_cast<StockHistoryForm*>(form);
    EXPECT_EQ(form->windowTitle(), "产品出库查询");
    EXPECT_EQ(history->rb2->text(), "出库作废");
    EXPECT_EQ(find<QAbstractButton>("spSkinButton4")->text(), "出库单整张作废");
    click("spSkinButton3");
    EXPECT_EQ(gridtest::column(*history->DBGrid1, "xmmc"), QStringList({"矮包", "冰红茶"})) << "by category";
    dialogs.answer(Answer::Yes);
    // The stock-outs left 1 - 4 = -3 and 2.5 - 4 = -1.5. This click voids 矮包, the first row, and
    // gives its 4 back; the reload leaves 冰红茶 for the next click, which brings it to 2.5 again.
    click("spSkinButton5");
    EXPECT_DOUBLE_EQ(stockOf("矮包"), 1) << "4 out and 4 back";
    dialogs.answer(Answer::Yes);
    click("spSkinButton4");
    EXPECT_DOUBLE_EQ(stockOf("冰红茶"), 2.5);
    history->rb2->setChecked(true);
    click("spSkinButton3");
    dialogs.clear();
    click("spSkinButton5");
    EXPECT_EQ(dialogs.messages(), QStringList{"此条记录已是作废状态！"});
    snapshot(form, "TFormcpckcx");

    // The form of the date is right but February has no 30th, so the day itself is checked too.
    history->Edit2->setText("2026-02-30");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.lastMessage(), "“2026-02-30”不是有效的日期！");
}

// Every stock window opens from its item of 库存管理 when the installation shows the station
// cashier, and leaves swipes alone.
TEST_P(StockQueryWindows, EveryWindowOpensFromItsMenuItem) {
    // The setting comes before the new window and the login, so that the menu is set up with it.
    installation().stationCashier = "shown";
    freshWindow();
    loginAsSuperUser();
    const struct {
        const char* item;
        const char* formClass;
        const char* title;
    } windows[] = {
        {"s_cprk", "TFormcprk", "产品入库"},         {"s_cpck", "TFormcpck", "产品出库"},
        {"s_cppd", "TFormcppd", "库存盘点"},         {"s_kccx", "TFormkccx", "库存查询"},
        {"s_cprkcx", "TFormcprkcx", "产品入库查询"}, {"s_cpckcx", "TFormcpckcx", "产品出库查询"},
        {"s_pdcx", "TFormpdcx", "盘点查询"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.item);
        ASSERT_TRUE(item(w.item)->isVisible());
        ASSERT_TRUE(item(w.item)->isEnabled());
        // Set again for each window, so one that changed it is caught and cannot affect the check
        // of the next.
        shared.swipeEnabled = 1;
        item(w.item)->trigger();
        QWidget* opened = openWindow(w.formClass);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->windowTitle(), w.title);
        EXPECT_EQ(shared.swipeEnabled, 1);
    }
}

VQ_DB_TESTS(StockQueryWindows);
