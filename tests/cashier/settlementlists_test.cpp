/*
 * Drives the settled-bill query windows through their own controls and checks what their grids,
 * status panels and messages show. The tests open a window, set its boxes and dates, click the
 * query button and read the grid back by field name. The rows come from the fixture's bills,
 * lines, commissions and vouchers, so every expected sum can be added up from those tables.
 * Several queries follow one another in the same window, so a filter set in one step still holds
 * in the next. Messages pile up in the dialog recorder until a test clears it, which is why some
 * checks expect several at once.
 */
#include "cashier/settlementgrid.h"
#include "tests/cashier/settledbills.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/xlssheet.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

// "服务员提成查询", "收费项目销售分析", "商品退单赠单查询", "签单挂帐查询" and "会员消费查询" over the
// settled bills of tests/cashier/settledbills.h.
class SettlementQueryWindows : public SettledBills {
protected:
    SettlementGrid* list(const char* name = "DBGrid1") { return find<SettlementGrid>(name); }
    // Reads by database field, not by title, so the row checks do not depend on a column's caption
    // or place; titles are compared separately.
    QStringList column(const char* field, const char* grid = "DBGrid1") {
        return gridtest::column(*list(grid), QString::fromLatin1(field));
    }
    // Only fills the two date boxes; the caller still has to click the window's query button,
    // whose name differs between windows.
    void range(const QString& from, const QString& to) {
        type("Edit1", from);
        type("Edit2", to);
    }

    // Holds the reports that printing makes; FeeItemSales needs it to show that printing an empty
    // list makes none.
    RecordingOutput output;
};

TEST_P(SettlementQueryWindows, WaiterCommission) {
    ASSERT_NE(open("s_ygtc", "TFormygtc"), nullptr);
    EXPECT_EQ(form->windowTitle(), "服务员提成查询");
    EXPECT_EQ(form->findChild<QWidget*>("dt1"), nullptr) << "business days, no times";
    auto* waiters = find<QComboBox>("ComboBox1");
    EXPECT_EQ(waiters->currentIndex(), 0);
    EXPECT_EQ(waiters->itemText(0), "所有员工");
    EXPECT_EQ(waiters->itemText(1) + waiters->itemText(2), "王芳李强") << "by department";

    click("spSkinButton2");
    EXPECT_EQ(gridtest::titles(*list()), QStringList({"项目名称", "销售单价", "销售数量", "单个提成金额",
                                                      "总提成金额", "员工姓名", "日期"}));
    EXPECT_EQ(column("ygxm"), QStringList({"李强", "王芳", "王芳"}))
        << "the same day in both boxes: that day's";
    EXPECT_EQ(column("ztcje"), QStringList({"2", "3", "1"}));
    // Quantities 2 + 3 + 2 = 7 and commissions 2 + 3 + 1 = 6; the 茶水 line of 12-15 is outside the
    // range.
    EXPECT_EQ(panels(4), QStringList({"数量合计", "7", "总提成金额合计", "6"}));
    snapshot(form, "TFormygtc");

    // Index 0 stands for everyone, so 1 is 王芳. Her two days give 3 + 2 + 1 = 6 pieces and 3 + 1 +
    // 1 = 5 in commission.
    waiters->setCurrentIndex(1);
    range("2026-12-15", "2026-12-16");
    click("spSkinButton2");
    EXPECT_EQ(column("xmmc"), QStringList({"茶水", "香烟", "茶水"}));
    EXPECT_EQ(panels(4)[1] + " " + panels(4)[3], "6 5");

    // Three queries that must fail, each with its own message. No waiter is chosen at the third
    // click either, so the expected message also fixes the order of the checks: date first, then
    // waiter.
    range("2026-12-01", "2026-12-01");
    click("spSkinButton2");
    waiters->setCurrentIndex(-1);
    click("spSkinButton2");
    range("", "2026-12-01");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(),
              QStringList({"没有查询到您需要的数据！", "请选择员工！", "日期不能为空！"}));
    EXPECT_FALSE(list()->isOpen());
    // After a failed query the totals are blank, not 0, so nothing of the earlier 6 and 5 may
    // remain.
    EXPECT_EQ(panels(4)[1] + panels(4)[3], "");
}

TEST_P(SettlementQueryWindows, FeeItemSales) {
    ASSERT_NE(open("s_sfxmfs", "TFormsffx"), nullptr);
    EXPECT_EQ(form->windowTitle(), "收费项目销售分析");
    EXPECT_EQ(form->findChild<QWidget*>("sb1"), nullptr) << "no totals";
    EXPECT_TRUE(find<QRadioButton>("rb1")->isChecked());
    click("spSkinButton2");
    EXPECT_EQ(gridtest::titles(*list()),
              QStringList({"项目名称", "总消费数量", "总销售金额", "打折后总金额"}));
    EXPECT_EQ(column("xmmc"), QStringList({"茶水", "果盘", "香烟", "瓜子"})) << "most sold first";
    // 茶水 is 3 from XH1, 2 + 1 − 1 from XH3 and 2.5 from XH6, together 7.5: a given line adds to
    // the quantity and a returned one takes away. 果盘 is 1 + 2 + 0.4 = 3.4.
    EXPECT_EQ(column("sl"), QStringList({"7.5", "3.4", "3", "1"}));
    EXPECT_EQ(column("xsje"), QStringList({"75", "102", "60", "5.5"}));
    // A given line counts in the amount but brings in nothing here: 茶水 sells for 7.5 × 10 = 75,
    // yet takes 24 + 20 + 0 − 10 + 25 = 59.
    EXPECT_EQ(column("zkhje"), QStringList({"59", "90", "52", "5.25"}));
    snapshot(form, "TFormsffx");

    find<QRadioButton>("rb2")->setChecked(true);
    EXPECT_EQ(column("xmmc").first(), "茶水") << "the order changes at the next query";
    click("spSkinButton2");
    // Now sorted by money: 果盘 leads with 102 against 75, although only 3.4 were sold against 7.5.
    EXPECT_EQ(column("xmmc"), QStringList({"果盘", "茶水", "香烟", "瓜子"}));

    // The class filter drops 果盘, which is 厨部, and also 瓜子, whose class is null.
    find<QComboBox>("ComboBox1")->setEditText("吧台");
    click("spSkinButton2");
    EXPECT_EQ(column("xmmc"), QStringList({"茶水", "香烟"}));
    find<QComboBox>("ComboBox2")->setEditText("烟酒");
    click("spSkinButton2");
    EXPECT_EQ(column("xmmc"), QStringList({"香烟"}));

    find<QComboBox>("ComboBox1")->setEditText("不存在");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有查询到您需要的数据！"});
    EXPECT_FALSE(list()->hasRecords());
    // The list is empty after the failed query, so the print button must not produce a report.
    click("spSkinButton1");
    EXPECT_TRUE(output.reports.isEmpty());
}

// Returned or given lines of the day, at one station where typed; a station with lines but none
// marked lists nothing and says nothing; one without lines says so.
TEST_P(SettlementQueryWindows, ReturnedAndGivenLines) {
    ASSERT_NE(open("s_sptdcx", "TFormtdcx"), nullptr);
    EXPECT_EQ(form->windowTitle(), "商品退单赠单查询");
    auto* kind = find<QComboBox>("ComboBox1");
    EXPECT_EQ(kind->itemText(0), "退单查询 ");
    EXPECT_EQ(kind->currentIndex(), 0);
    click("spSkinButton2");
    EXPECT_EQ(gridtest::titles(*list()), QStringList({"台号", "项目名称", "单价", "退单数量", "金额",
                                                      "手工单号", "结帐单号", "退单原因", "时间"}));
    EXPECT_EQ(column("xmmc"), QStringList({"茶水(退单)"}));
    EXPECT_EQ(column("je"), QStringList({"-10"}));
    EXPECT_EQ(column("bz"), QStringList({"上错"}));
    // XH3 was settled at 20:15 and the fixture opens each station an hour before settlement, hence
    // 19:15.
    EXPECT_EQ(column("djsj"), QStringList({"2026-12-16 19:15:00"})) << "when the station was opened";
    EXPECT_EQ(panels(4), QStringList({"数量合计", "-1", "金额合计", "-10"}));

    kind->setCurrentIndex(1);
    EXPECT_EQ(gridtest::titles(*list())[3] + gridtest::titles(*list())[7], "赠单数量赠单原因")
        << "the titles follow the kind at once";
    EXPECT_EQ(column("xmmc"), QStringList({"茶水(退单)"})) << "the rows at the next query";
    click("spSkinButton2");
    EXPECT_EQ(column("xmmc"), QStringList({"茶水(赠单)"})) << "the free line at midnight is outside the day";
    // The amount is price times quantity, 10 × 1 = 10, not the 0 left after the discount.
    EXPECT_EQ(panels(4)[1] + " " + panels(4)[3], "1 10");
    snapshot(form, "TFormtdcx");

    // A02 has only XH2's unmarked 果盘 line, so the query succeeds with sums of 0; Z99 has no lines
    // at all, which gives the message and blank sums.
    type("Edit3", "A02");
    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(list()->recordCount(), 0);
    EXPECT_EQ(panels(4)[1] + " " + panels(4)[3], "0 0");
    type("Edit3", "Z99");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有您需要查询的数据！"});
    EXPECT_EQ(panels(4)[1] + panels(4)[3], "");

    kind->setCurrentIndex(-1);
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "请先选择查询类型");

    // A click on the free area of the query panel closes the window; one on a control does not.
    QTest::mouseClick(find<QComboBox>("ComboBox1"), Qt::LeftButton);
    // A close that the click had merely queued must get its chance to run, or the visible window
    // would prove nothing.
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    auto* panel = find<QGroupBox>("Panel1");
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 3, panel->height() - 3));
    EXPECT_FALSE(form->isVisible());
}

// Signed bills of units that exist, of all units or one; the repaid lines of signed bills and
// arrears whatever the unit; both grids over the one list.
TEST_P(SettlementQueryWindows, SignedBillsOnAccount) {
    // U9 is not among the signing units, so XH11 must stay out of the list. XH12 and XH13 are
    // earlier than the fixture's day and test the longer default range.
    addBill({"XH11", "A05", at(16, 11, 0), {2026, 12, 16}, "小李", "签单", "U9", 40, 40, 0, 40, 0, 2, 0});
    addBill({"XH12", "A04", at(10, 11, 0), {2026, 12, 10}, "小李", "签单", "U2", 70, 63, 70, 0, 0, 3, 0});
    addBill({"XH13", "A06", at(1, 11, 0), {2026, 12, 1}, "小李", "签单", "U1", 10, 10, 10, 0, 0, 1, 0});
    ASSERT_NE(open("s_gdcx", "TFormqdcx"), nullptr);
    EXPECT_EQ(form->windowTitle(), "签单挂帐查询");
    // The range starts a month before the clock's 2026-12-16, which is what brings in the bills of
    // 12-01 and 12-10.
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), "2026-11-16");
    auto* units = find<QComboBox>("ComboBox1");
    EXPECT_EQ(units->itemText(0), "所有");
    EXPECT_EQ(units->itemText(1) + "|" + units->itemText(2), "U1 星光公司|U2 月亮公司");
    EXPECT_TRUE(find<QRadioButton>("rb1")->isChecked());
    EXPECT_TRUE(list("DBGrid1")->isVisibleTo(form));
    EXPECT_FALSE(list("DBGrid2")->isVisibleTo(form));
    click("spSkinButton3");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "nothing to export before a query";

    click("spSkinButton4");
    EXPECT_EQ(gridtest::titles(*list()),
              QStringList({"挂帐单位", "餐台号", "就餐时间", "挂帐时间", "消费金额", "打折后金额", "吧台金额",
                           "厨部金额", "其它金额", "人数", "发票金额", "结帐单号", "手工单号"}));
    // Stations A02, A04, A06 run against the dates 12-16, 12-10, 12-01, so a list sorted by
    // ascending date would fail here.
    EXPECT_EQ(column("reallsh"), QStringList({"XH2", "XH12", "XH13"}))
        << "by station; a bill of a unit that is gone is not listed";
    snapshot(form, "TFormqdcx");
    units->setCurrentIndex(2);
    click("spSkinButton4");
    EXPECT_EQ(column("reallsh"), QStringList{"XH12"});

    find<QRadioButton>("rb2")->setChecked(true);
    EXPECT_TRUE(list("DBGrid2")->isVisibleTo(form));
    EXPECT_FALSE(list("DBGrid1")->isVisibleTo(form));
    // Still the one row of XH12: a bill has no item name to show, so the cell is empty until the
    // next query fetches lines.
    EXPECT_EQ(column("xmmcbz", "DBGrid2"), QStringList{""}) << "the other grid over the same rows";
    click("spSkinButton4");
    EXPECT_EQ(gridtest::titles(*list("DBGrid2")),
              QStringList({"备注", "房间号", "房间名称", "项目名称", "单位", "打几折", "数量", "单价",
                           "实收金额", "客户卡号/签单", "记帐时间", "操作员"}));
    // U2 is still chosen, while XH6 and XH7 carry no unit at all; filtering by unit would leave
    // this list empty.
    EXPECT_EQ(column("bz", "DBGrid2"), QStringList({"签单转现金", "欠款结帐转银行卡"}))
        << "by station, whatever the unit chosen";

    // The name is given without an extension and the sheet is read back with ".xls", so the export
    // has to add it. The answer must be set before the click that asks for it.
    const QString chosen = QDir(home()).filePath("挂帐");
    dialogs.file(chosen);
    click("spSkinButton3");
    const QList<QStringList> sheet = xlsSheet(chosen + ".xls");
    // One row of titles and the two repaid lines.
    ASSERT_EQ(sheet.size(), 3) << "the lines' grid, as shown";
    EXPECT_EQ(sheet[0], gridtest::titles(*list("DBGrid2")));
    EXPECT_EQ(sheet[1].mid(0, 4), QStringList({"签单转现金", "B01", "B01 大厅", "茶水"}));

    dialogs.clear();
    range("2026-12-17", "2026-12-18");
    click("spSkinButton4");
    range("", "2026-12-18");
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages(), QStringList({"没有查询到您需要的数据！", "请输入日期！"}));
    EXPECT_FALSE(list("DBGrid1")->hasRecords());
    EXPECT_FALSE(list("DBGrid2")->hasRecords());
}

TEST_P(SettlementQueryWindows, MemberVouchers) {
    ASSERT_NE(open("s_fyxhcx", "TFormfyxhcx"), nullptr);
    EXPECT_EQ(form->windowTitle(), "会员消费查询") << "its menu item's caption, not its class name";
    EXPECT_EQ(form->findChild<QWidget*>("dt1"), nullptr);
    click("spSkinButton2");
    EXPECT_EQ(gridtest::titles(*list()),
              QStringList({"自动流水号", "会员卡号", "会员名称", "消费金额", "打几折", "折扣后金额",
                           "会员现余额", "会员原余额", "是否储值卡", "消费日期", "操作员"}));
    // The numbers sort as text, so XH10 comes before XH3.
    EXPECT_EQ(column("xhpzh"), QStringList({"XH10", "XH3"})) << "by voucher number";
    EXPECT_EQ(column("jsr"), QStringList({"收银员", "收银员"}));
    // 30 + 45.5 = 75.5 before discount and 27 + 35.25 = 62.25 after; XH9 belongs to the day
    // before.
    EXPECT_EQ(panels(4), QStringList({"消费金额合计：", "75.5", "折扣后金额合计：", "62.25"}));
    snapshot(form, "TFormfyxhcx");

    QStringList seen;
    // The handler must be in place before the click, because the details dialog is modal and holds
    // the click up until reject() closes it.
    dialogs.modal([&](QDialog& d) {
        seen = gridtest::column(*d.findChild<SettlementGrid*>("DBGrid1"), "xmmcbz");
        d.reject();
    });
    // Records count from 0, so 1 is XH3, with its given and returned lines among the five.
    list()->setCurrentRecord(1);
    click("spSkinButton3");
    EXPECT_EQ(seen.size(), 5) << "the lines of XH3";
    list()->setCurrentRecord(0);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有找到您需要的数据！"}) << "XH10's lines are gone";

    dialogs.clear();
    type("Edit3", "C1");
    range("2026-12-15", "2026-12-16");
    click("spSkinButton2");
    EXPECT_EQ(column("xhpzh"), QStringList({"XH3", "XH9"}));
    // XH3 and XH9 together: 45.5 + 20 = 65.5 and 35.25 + 16 = 51.25.
    EXPECT_EQ(panels(4)[1] + " " + panels(4)[3], "65.5 51.25");
    type("Edit3", "C2");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有查询到您需要的数据！"});
    EXPECT_EQ(panels(4)[1] + panels(4)[3], "") << "whatever the previous query showed";

    dialogs.clear();
    // The vouchers themselves stay, only the cards go, so a voucher is listed only while its card
    // exists. The card box is emptied so that the unknown C2 cannot be the reason for the empty
    // result.
    db().execute("delete from fkb");
    type("Edit3", "");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有查询到您需要的数据！"})
        << "no card at all: nothing listed";
}

// A date picked with the end box's ">>>" goes into that box and moves the focus on where the
// window has a field after it.
TEST_P(SettlementQueryWindows, PickedEndDateMovesOn) {
    const struct {
        const char* entry;
        const char* formClass;
        const char* next;
    } windows[] = {{"s_ygtc", "TFormygtc", "ComboBox1"},
                   {"s_sfxmfs", "TFormsffx", "ComboBox1"},
                   {"s_sptdcx", "TFormtdcx", "ComboBox1"},
                   {"s_gdcx", "TFormqdcx", "ComboBox1"},
                   {"s_fyxhcx", "TFormfyxhcx", "Edit3"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.formClass);
        ASSERT_NE(open(w.entry, w.formClass), nullptr);
        // Set anew for each window, since each opens its own date dialog.
        dialogs.modal([](QDialog& d) {
            d.findChild<QAbstractButton*>("BitBtn4")->click(); // a month on
            d.findChild<QAbstractButton*>("BitBtn5")->click();
        });
        find<QAbstractButton>("BitBtn2")->click();
        // A month on from 2026-12-16 also carries the year over.
        EXPECT_EQ(find<QLineEdit>("Edit2")->text(), "2027-01-16");
        EXPECT_EQ(window->focusWidget(), find<QWidget>(w.next));
        form->close();
    }
}

VQ_DB_TESTS(SettlementQueryWindows);
