/*
 * Drives the timing-mode list as an operator would: tests type into its filter, press its buttons
 * and compare the grid with the rows in the database. The fixture stores two modes, opens the
 * window and keeps pointers to its grid and filter box. Handlers and answers for dialogs are
 * handed to `dialogs` before the click that needs them, because the dialog is opened and closed
 * within that click. Messages pile up until `dialogs.clear()`, so a test clears them before it
 * compares the next list.
 */
#include "cards/chargingitems.h"
#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "rental/timingmode.h"
#include "tests/support/gridhelper.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/snapshot.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

// Step i costs i times the first: a first price of 5 gives xs[1] = 5, xs[4] = 20 and xs[8] = 40.
// Steps above 8 are not set here.
TimingMode ladder(const QString& item, double first) {
    TimingMode m;
    m.sflb = item;
    for (int i = 1; i <= 8; ++i)
        m.xs[i] = first * i;
    m.qyf = QStringLiteral("否");
    return m;
}

// The number in the box's name is the index of the price it edits: box 8 holds xs[8].
QLineEdit* box(QDialog& d, int n) {
    return d.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
}

} // namespace

// The timing-mode list opened from its menu entry, over three charging items of which two
// have a mode.
class TimingModeList : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A return in the base SetUp leaves only that function, so a skip or failure there has to
        // be looked at again before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* item : {"双人车", "单车", "三人车"})
            addChargingItem(db(), item, "0");
        // Stored in the opposite order to the one the list is expected to show, so that insertion
        // order cannot pass for sorting.
        writeTimingMode(db(), ladder("双人车", 10));
        writeTimingMode(db(), ladder("单车", 5));
        form = openAsSuperUser("s_ctsz", "TFormjgsz");
        ASSERT_NE(form, nullptr);
        grid = form->findChild<QueryGrid*>("DBGrid1");
        filter = form->findChild<QComboBox*>("ComboBox1");
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them.
        ASSERT_TRUE(grid && filter);
    }

    void click(const char* button) { form->findChild<QPushButton*>(button)->click(); }
    // The item must be listed: indexOf gives -1 for one that is not.
    void select(const QString& item) {
        gridtest::click(*grid, gridtest::column(*grid, "sflb").indexOf(item));
    }

    QWidget* form = nullptr;
    QueryGrid* grid = nullptr;
    QComboBox* filter = nullptr;
};

TEST_P(TimingModeList, ListsEveryModeByItemAndFiltersByPrefix) {
    EXPECT_EQ(form->windowTitle(), "计时方法管理");
    EXPECT_EQ(gridtest::column(*grid, "sflb"), QStringList({"单车", "双人车"}));
    const QStringList titles = gridtest::titles(*grid);
    // Fatal, because the checks below index into the titles; mid(47) then covers the last four, 47
    // to 50.
    ASSERT_EQ(titles.size(), 51) << "the 2.5-hour price is not shown";
    EXPECT_EQ(titles.mid(0, 10),
              QStringList({"收费项目名称", "半小时价", "一小时价", "一个半小时价", "二小时价", "三小时价",
                           "三个半小时价", "四小时价格", "超过不计费时间", "四个半小时价格"}));
    EXPECT_EQ(titles[24], "十二小时价格");
    EXPECT_EQ(titles[25], "十二个半小时");
    EXPECT_EQ(titles.mid(47),
              QStringList({"二十三个半小时", "二四小时", "启用过半小时按分收费", "每分钟金额"}));
    EXPECT_EQ(gridtest::column(*grid, "xs4"), QStringList({"20", "40"}));
    EXPECT_EQ(gridtest::column(*grid, "qyf"), QStringList({"否", "否"}));

    // The filter offers the charging items and starts empty.
    QStringList offered;
    for (int i = 0; i < filter->count(); ++i)
        offered << filter->itemText(i);
    EXPECT_EQ(offered, QStringList({"三人车", "单车", "双人车"}));
    EXPECT_EQ(filter->currentText(), "");

    filter->setEditText("双");
    click("spSkinButton2");
    EXPECT_EQ(gridtest::column(*grid, "sflb"), QStringList({"双人车"}));
    // 三人车 is a charging item without a mode, so its prefix is offered by the filter yet finds no
    // row.
    filter->setEditText("三");
    click("spSkinButton2");
    EXPECT_EQ(grid->recordCount(), 0);
    filter->setEditText("");
    click("spSkinButton2");
    EXPECT_EQ(grid->recordCount(), 2);
    snapshot(form, "TFormjgsz");
}

// "新增" and "修改" go through the editor; the list shows what it saved.
TEST_P(TimingModeList, AddAndModifyThroughTheEditor) {
    dialogs.modal([&](QDialog& d) {
        auto* item = d.findChild<QComboBox*>("ComboBox2");
        EXPECT_EQ(item->count(), 3);
        EXPECT_EQ(item->currentIndex(), -1);
        EXPECT_EQ(box(d, 1)->text(), "");
        item->setCurrentIndex(item->findText("三人车"));
        for (int n = 1; n <= 8; ++n)
            box(d, n)->setText(QString::number(n * 3));
        d.findChild<QPushButton*>("BitBtn1")->click();
        // BitBtn1 saves and leaves the editor open, so the new row must be listed before BitBtn2
        // closes it.
        EXPECT_EQ(gridtest::column(*grid, "sflb"), QStringList({"三人车", "单车", "双人车"}))
            << "the list reopens behind the editor";
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton*>("BitBtn2")->click();
    });
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"新增成功！"});
    EXPECT_EQ(readTimingMode(db(), "三人车").xs[8], 24);

    // Modify opens the selected row and saves into it.
    select("单车");
    dialogs.clear();
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBox2")->currentText(), "单车");
        EXPECT_EQ(box(d, 1)->text(), "5");
        EXPECT_EQ(box(d, 8)->text(), "40");
        // The ladder stops at step 8, so the ninth price is shown as 0 and not as an empty box.
        EXPECT_EQ(box(d, 9)->text(), "0");
        box(d, 1)->setText("4.5");
        d.findChild<QPushButton*>("BitBtn1")->click();
    });
    click("spSkinButton6");
    EXPECT_EQ(dialogs.messages(), QStringList{"修改成功！"});
    EXPECT_EQ(readTimingMode(db(), "单车").xs[1], 4.5);
    EXPECT_EQ(grid->text("sflb"), "单车");
    EXPECT_EQ(grid->text("xs1"), "4.5");
    // Two modes from SetUp and the one added: the modification changed its row and inserted none.
    EXPECT_EQ(rowCount("js_jsb"), 3);
}

TEST_P(TimingModeList, DeleteRefusesAModeACardStillNamesAndAsksOtherwise) {
    // The card names its mode by the item name in cx, which is what blocks the deletion.
    Query card(db(), "insert into fkb(khkh,cx) values(:khkh,:cx)");
    card.bind("khkh", "001").bind("cx", "单车");
    card.exec();

    select("单车");
    click("spSkinButton1");
    // The refusal is the only message: the operator is not asked to confirm first.
    EXPECT_EQ(dialogs.messages(), QStringList{"您在发新卡时已经设置了此计时收费方法，不能删除此计时方法！"});
    EXPECT_EQ(rowCount("js_jsb"), 2);

    select("双人车");
    dialogs.clear();
    dialogs.answer(Answer::No);
    click("spSkinButton1");
    EXPECT_EQ(dialogs.messages(), QStringList{"您确定要删除此条记录吗？"});
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(rowCount("js_jsb"), 2);

    dialogs.answer(Answer::Yes);
    // Nothing is selected again after the No, so the row must still be current for this click to
    // delete it.
    click("spSkinButton1");
    EXPECT_EQ(gridtest::column(*grid, "sflb"), QStringList({"单车"}));
    EXPECT_EQ(rowCount("js_jsb"), 1);
}

TEST_P(TimingModeList, ExportToExcel) {
    const QString path = QDir(home()).filePath("计时方式.xls");
    dialogs.file(path);
    click("spSkinButton5");
    EXPECT_GT(QFileInfo(path).size(), 0);
    // The exported file is also opened once it is written.
    EXPECT_EQ(dialogs.opened(), QStringList{path});

    // An empty list exports nothing and asks nothing.
    dialogs.clear();
    filter->setEditText("无");
    click("spSkinButton2");
    click("spSkinButton5");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

VQ_DB_TESTS(TimingModeList);
