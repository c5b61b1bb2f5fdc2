/*
 * Drives the settlement windows through their widgets: a test opens a window by its form name,
 * sets dates and filters, presses a button and then reads the grid, the total panels, the messages
 * and the recorded reports. The bills come from the SettledBills fixture and centre on 16 December
 * 2026. State carries over from one click to the next within a test, so a step relies on the
 * filters, listed rows and messages left by the step before, and dialogs.clear() marks where the
 * messages start afresh. panels() returns captions and values in turn, so the values sit at the
 * odd indexes.
 */
#include "cashier/settlementgrid.h"
#include "tests/cashier/settledbills.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/xlssheet.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QTest>
#include <QTimeEdit>

// "每笔结帐明细查询", "日营业查询", "分类收入查询" and "结算方式统计" over the settled bills of
// tests/cashier/settledbills.h.
class SettlementWindows : public SettledBills {
protected:
    SettlementGrid* list() { return find<SettlementGrid>("DBGrid1"); }
    QStringList bills() { return gridtest::column(*list(), "reallsh"); }
    // Sets the two dates only. The times in dt1 and dt2 and the chosen settler stay as the test
    // left them, and nothing is listed again until spSkinButton2 is clicked.
    void range(const QString& from, const QString& to) {
        type("Edit1", from);
        type("Edit2", to);
    }

    // Constructed with the fixture, so it exists before a test opens a window. Tests read from
    // output.reports what was sent to print.
    RecordingOutput output;
};

TEST_P(SettlementWindows, CheckoutList) {
    addOperator("8", "收银员", "88", "008");
    ASSERT_NE(open("TFormjzmxcx", "TFormjzmxcx"), nullptr);
    EXPECT_EQ(form->windowTitle(), "每笔结帐明细查询");
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), "2026-12-16");
    EXPECT_EQ(find<QLineEdit>("Edit2")->text(), "2026-12-16");
    EXPECT_EQ(find<QTimeEdit>("dt1")->time(), QTime(0, 0, 1));
    EXPECT_EQ(find<QTimeEdit>("dt2")->time(), QTime(23, 59, 59));
    auto* settlers = find<QComboBox>("ComboBox1");
    EXPECT_EQ(settlers->currentIndex(), 0);
    EXPECT_EQ(settlers->itemText(0), "所有员工");
    EXPECT_EQ(settlers->itemText(1), "收银员") << "the operators after it, by code";
    click("spSkinButton1");
    EXPECT_TRUE(output.reports.isEmpty()) << "nothing listed, nothing printed";

    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(
        gridtest::titles(*list()),
        QStringList({"台号", "时间", "消费金额", "打折后金额", "吧台金额", "厨部金额", "其它金额", "结帐方式",
                     "结帐单号", "会员卡号/签单", "人数", "发票金额", "赠卷金额", "其它优惠", "手工单号"}))
        << "the amount paid apart from a short card balance stays hidden";
    EXPECT_EQ(bills(), QStringList({"XH1", "XH2", "XH3", "XH6", "XH7"}))
        << "in the order settled; the bill at midnight and yesterday's are outside the day";
    EXPECT_EQ(gridtest::column(*list(), "jzsj").first(), "2026-12-16 9:00:00");
    EXPECT_EQ(panels(10), QStringList({"消费金额合计", "242.5", "打折后合计", "206.25", "吧台金额合计",
                                       "120.5", "厨部金额合计", "90", "其它金额合计", "12"}));
    snapshot(form, "TFormjzmxcx");

    // Narrowing to one settler changes the rows and the panels together. mid(1, 10) skips the
    // first caption, so the joined text starts with a value.
    settlers->setCurrentIndex(settlers->findText("收银员"));
    click("spSkinButton2");
    EXPECT_EQ(bills(), QStringList({"XH1", "XH3"}));
    EXPECT_EQ(panels(10).mid(1, 10).join(' '),
              "145.5 打折后合计 115.25 吧台金额合计 95.5 厨部金额合计 30 其它金额合计 0");

    settlers->setCurrentIndex(0);
    find<QTimeEdit>("dt1")->setTime(QTime(0, 0, 0));
    click("spSkinButton2");
    EXPECT_EQ(bills().first(), "XH1");
    EXPECT_TRUE(bills().contains("XH5")) << "from midnight on";

    // An empty result closes the grid and blanks the values, and the two buttons after it must
    // then stay silent: the message count remains 1.
    range("2026-12-01", "2026-12-02");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有您需要查询的数据！"});
    EXPECT_FALSE(list()->isOpen());
    EXPECT_EQ(panels(10)[1] + panels(10)[3] + panels(10)[9], "") << "the value panels emptied";
    click("spSkinButton1");
    click("spSkinButton3");
    EXPECT_TRUE(output.reports.isEmpty());
    EXPECT_EQ(dialogs.messages().size(), 1) << "nothing listed: no details either";

    dialogs.clear();
    range("", "2026-12-16");
    click("spSkinButton2");
    // The test does not fill Edit1 again before this click, and yet it expects the message about
    // the settler, not the one about the date.
    settlers->setCurrentIndex(-1);
    click("spSkinButton2");
    // The settler is valid again here, so what remains wrong is the day 40; the message has to
    // quote the text as typed.
    range("2026-12-16", "2026-12-40");
    settlers->setCurrentIndex(0);
    click("spSkinButton2");
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages().mid(0, 2), QStringList({"日期不能为空！", "请先选择收银员"}));
    EXPECT_TRUE(dialogs.messages()[2].contains("2026-12-40")) << dialogs.messages()[2].toStdString();
}

// "查看明细" and a double click open the lines of the current bill; a bill whose lines are gone
// says so and opens nothing.
TEST_P(SettlementWindows, BillDetails) {
    ASSERT_NE(open("TFormjzmxcx", "TFormjzmxcx"), nullptr);
    click("spSkinButton2");
    QStringList seen;
    // The handler is registered before the click that opens the dialog, because a modal dialog
    // holds up the test until it is closed. It reads the grid first and presses the buttons
    // afterwards.
    dialogs.modal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "消费明细查询");
        auto* lines = d.findChild<SettlementGrid*>("DBGrid1");
        EXPECT_EQ(gridtest::titles(*lines), QStringList({"备注", "项目名称", "单位", "打几折", "数量", "单价",
                                                         "实收金额", "客户卡号/签单", "记帐时间", "操作员"}));
        seen = gridtest::column(*lines, "xmmcbz");
        EXPECT_EQ(gridtest::column(*lines, "zkhje"), QStringList({"20", "0", "-10", "20", "5.25"}));
        d.findChild<QAbstractButton*>("spSkinButton4")->click();
        d.findChild<QAbstractButton*>("spSkinButton1")->click();
    });
    // Records count from 0, so this is the third bill, XH3. Its five lines come to 20 + 0 - 10 +
    // 20 + 5.25 = 35.25.
    list()->setCurrentRecord(2);
    click("spSkinButton3");
    EXPECT_EQ(seen, QStringList({"茶水", "茶水(赠单)", "茶水(退单)", "香烟", "瓜子"}));
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports[0].report.title, "消费明细报表");
    EXPECT_EQ(output.reports[0].report.rows.size(), 5);

    dialogs.modal([&](QDialog& d) {
        seen = gridtest::column(*d.findChild<SettlementGrid*>("DBGrid1"), "xmmcbz");
        d.reject();
    });
    // The current record is still 2, so the lines of XH1 appear only if the mouse makes the first
    // row current before the details open.
    const QPoint first = list()->visualRect(list()->model()->index(0, 0)).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(seen, QStringList({"茶水", "果盘", "香烟"}));

    // The window is not queried again, so XH2 is still in the grid as record 1 while its lines are
    // gone.
    db().execute("delete from ftxhmxb where reallsh='XH2'");
    list()->setCurrentRecord(1);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有找到您需要的数据！"});
}

TEST_P(SettlementWindows, DailyBusiness) {
    ASSERT_NE(open("TFormmrcx", "TFormmrcx"), nullptr);
    EXPECT_EQ(form->windowTitle(), "日营业查询");
    click("spSkinButton2");
    EXPECT_EQ(
        gridtest::titles(*list()),
        QStringList({"日期", "销售金额", "折扣后金额", "吧台金额", "厨部金额", "其它金额", "人数", "发票金额",
                     "赠卷金额", "现金收取金额", "银行卡收取金额", "签单金额", "其它优惠", "结帐时间"}));
    EXPECT_EQ(bills(), QStringList({"XH2", "XH1", "XH3", "XH6", "XH7"}))
        << "one row a bill, by business day: last night's bill settled today first";
    EXPECT_EQ(gridtest::column(*list(), "djrq").first(), "2026-12-15");
    EXPECT_EQ(gridtest::column(*list(), "qdjer").first(), "54") << "signed bills count like any other";
    EXPECT_EQ(panels(12), QStringList({"销售合计", "242.5", "吧台合计", "120.5", "厨部合计", "90", "其它合计",
                                       "12", "人数合计", "9", "发票合计", "115.25"}));
    snapshot(form, "TFormmrcx");

    // The chosen name has no extension, and the file is then read with .xls added, so the window
    // has to append it.
    const QString chosen = QDir(home()).filePath("营业");
    dialogs.file(chosen);
    click("spSkinButton3");
    const QList<QStringList> sheet = xlsSheet(chosen + ".xls");
    ASSERT_EQ(sheet.size(), 6) << "the titles and one row a bill";
    EXPECT_EQ(sheet[0], gridtest::titles(*list()));
    EXPECT_EQ(sheet[1].mid(0, 3), QStringList({"2026-12-15", "60", "54"}));

    dialogs.clear();
    range("2026-12-17", "2026-12-17");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有您需要查询的数据！"});
    EXPECT_EQ(panels(12)[1] + panels(12)[3] + panels(12)[9] + panels(12)[11], "");
    // Cleared so that the check below sees only what these two clicks bring up, a file dialog
    // included.
    dialogs.clear();
    click("spSkinButton3");
    click("spSkinButton1");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "nothing listed: no export";
    EXPECT_TRUE(output.reports.isEmpty());
}

// Lines without a class form a group of their own; a range without lines shows 0 beside the
// empty list.
TEST_P(SettlementWindows, IncomeByClass) {
    ASSERT_NE(open("TFormflsrcx", "TFormflsrcx"), nullptr);
    EXPECT_EQ(form->windowTitle(), "分类收入查询");
    click("spSkinButton2");
    EXPECT_EQ(gridtest::titles(*list()), QStringList({"类别", "收入金额"}));
    EXPECT_EQ(gridtest::column(*list(), "xl"), QStringList({"", "小吃", "烟酒", "饮料"}));
    // The groups add up to the panel: 5.25 + 90 + 52 + 59 = 206.25, the same figure as the bills'
    // total after discount in the other windows.
    EXPECT_EQ(gridtest::column(*list(), "expr1001"), QStringList({"5.25", "90", "52", "59"}));
    EXPECT_EQ(panels(2), QStringList({"销售金额合计", "206.25"}));
    snapshot(form, "TFormflsrcx");

    range("2026-12-15", "2026-12-15");
    click("spSkinButton2");
    EXPECT_EQ(gridtest::column(*list(), "expr1001"), QStringList({"30"}));
    range("2026-12-17", "2026-12-18");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有找到您需要的数据！"});
    EXPECT_FALSE(list()->hasRecords());
    EXPECT_EQ(panels(2)[1], "0");
}

// Signed bills only in "签单"; what came back of them in "其中签单回款", never an arrears
// repayment; the range totals count every bill, one without a method too.
TEST_P(SettlementWindows, SettlementMethods) {
    ASSERT_NE(open("TFormjsfstj", "TFormjsfstj"), nullptr);
    EXPECT_EQ(form->windowTitle(), "结算方式统计");
    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(gridtest::titles(*list()), QStringList({"结算方式", "销售金额", "打折后金额"}));
    EXPECT_EQ(gridtest::column(*list(), "jsfs"),
              QStringList({"储值卡结帐", "其中签单回款", "现金", "签单", "银行卡"}));
    // The panel is the sum without the row "其中签单回款": 45.5 + 125 + 60 + 12 = 242.5, and likewise
    // 35.25 + 105 + 54 + 12 = 206.25. Adding its 25 would count that money twice.
    EXPECT_EQ(gridtest::column(*list(), "expr1001"), QStringList({"45.5", "25", "125", "60", "12"}));
    EXPECT_EQ(gridtest::column(*list(), "expr1002"), QStringList({"35.25", "25", "105", "54", "12"}));
    EXPECT_EQ(panels(6),
              QStringList({"销售金额合计", "242.5", "打折后金额合计", "206.25", "签单还应收款：", "54"}));
    snapshot(form, "TFormjsfstj");

    // A null method: the bill raises the totals by 8 and 7, to 250.5 and 213.25, but adds no row.
    addBill({"XH8", "C01", at(16, 11, 0), {2026, 12, 16}, "小李", nullptr, "", 8, 7, 0, 0, 8, 1, 0});
    click("spSkinButton2");
    EXPECT_EQ(gridtest::column(*list(), "jsfs").size(), 5) << "a bill without a method has no row";
    EXPECT_EQ(panels(6)[1] + " " + panels(6)[3], "250.5 213.25");

    range("2026-12-17", "2026-12-17");
    click("spSkinButton2");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "the two fixed rows are always there";
    EXPECT_EQ(gridtest::column(*list(), "jsfs"), QStringList({"其中签单回款", "签单"}));
    EXPECT_EQ(gridtest::column(*list(), "expr1001"), QStringList({"0", "0"}));
    // Three panels of "0" joined together. This window shows zeros for an empty period, where the
    // checkout list blanks its values.
    EXPECT_EQ(panels(6)[1] + panels(6)[3] + panels(6)[5], "000");
}

VQ_DB_TESTS(SettlementWindows);
