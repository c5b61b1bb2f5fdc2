/*
 * Prints the settlement windows' lists and compares the text of the resulting PDF with the
 * expected lines, page by page. printed() opens the window if needed and runs its query;
 * previewed() then clicks the print button, checks that exactly one new A4 preview came out and
 * returns its text. An empty cell leaves no trace in that text, so a line simply has fewer words
 * where a bill has no card or invoice column entry. Since an open window is reused, dates and
 * choices set between two calls stay in force for the second.
 */
#include "cashier/settlementgrid.h"
#include "tests/cashier/settledbills.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingoutput.h"

#include <QComboBox>
#include <QDialog>
#include <QRegularExpression>

// The settlement printouts as a reader of the paper sees them, read from the PDF they make:
// the rows and totals the window lists.
class SettlementPrints : public SettledBills {
protected:
    void SetUp() override {
        SettledBills::SetUp();
        // A skip or failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!pdfTextAvailable())
            GTEST_SKIP() << "pdftotext is not available";
    }

    // Opens the window, lists with "查询" and previews with "打印预览"; the report's pages.
    QList<QStringList> printed(const QString& entry, const QString& formClass,
                               QPageLayout::Orientation orientation = QPageLayout::Portrait,
                               const char* query = "spSkinButton2", const char* print = "spSkinButton1") {
        // Reopens only when another window, or none, is showing. SettlementMethods relies on this:
        // the dates it types must survive into its second call.
        if (!form || form->objectName() != formClass)
            open(entry, formClass);
        click(query);
        return previewed(print, orientation);
    }
    QList<QStringList> previewed(const char* print, QPageLayout::Orientation orientation) {
        // Counting first makes sure the report read below is a new one; a print button that does
        // nothing would otherwise pass with the previous report, or fail on an empty list.
        const qsizetype before = output.reports.size();
        click(print);
        if (output.reports.size() != before + 1) {
            ADD_FAILURE() << "nothing previewed";
            return {};
        }
        const RecordingOutput::Report& last = output.reports.last();
        EXPECT_EQ(last.kind, "preview");
        EXPECT_EQ(last.report.paper, QPageSize::A4);
        EXPECT_EQ(last.report.orientation, orientation);
        return reportPageLines(last.report);
    }

    RecordingOutput output;
};

const auto landscape = QPageLayout::Landscape;

// Wraps the lines as the only page, so the comparison also fails when a report runs to a second
// page.
QList<QStringList> onePage(const QStringList& lines) {
    return {lines};
}

// The checkout list, and a bill's lines from its details dialog.
TEST_P(SettlementPrints, CheckoutsAndBillLines) {
    // The rows do not follow the settlement time: XH2 at 1:30 stands after XH1 at 9:00. XH1 has no
    // card, so its line goes from 现金 straight to the 4 guests.
    EXPECT_EQ(printed("TFormjzmxcx", "TFormjzmxcx", landscape),
              onePage({"结帐汇总表",
                       "台号 结帐时间 消费金额 打折后金额 吧台金额 厨部金额 其它金额 结帐方式 会员卡号/签单 "
                       "人数 发票金额 赠卷金额 其它优惠 结帐单号",
                       "A01 2026-12-16 9:00:00 100 80 50 30 0 现金 4 80 0 0 XH1",
                       "A02 2026-12-16 1:30:00 60 54 0 60 0 签单 U1 2 0 0 0 XH2",
                       "A01 2026-12-16 20:15:00 45.5 35.25 45.5 0 0 储值卡结帐 C1 1 35.25 5 0.25 XH3",
                       "B01 2026-12-16 15:00:00 25 25 25 0 0 现金 1 0 0 0 XH6",
                       "B02 2026-12-16 16:00:00 12 12 0 0 12 银行卡 1 0 0 0 XH7",
                       "合计栏： 242.5 206.25 120.5 90 12 9 115.25 5 0.25", "当前页数：1"}));

    QList<QStringList> lines;
    // Runs while the click on spSkinButton3 below is still waiting for the modal dialog, so the
    // lines are filled in by the time that click returns.
    dialogs.modal([&](QDialog& d) {
        d.findChild<QAbstractButton*>("spSkinButton4")->click();
        lines = reportPageLines(output.reports.last().report);
        EXPECT_EQ(output.reports.last().report.orientation, QPageLayout::Portrait);
        d.reject();
    });
    // Record 1 is XH2, a bill with a single line: 2 × 30 at a 10 percent discount, 54.
    find<SettlementGrid>("DBGrid1")->setCurrentRecord(1);
    click("spSkinButton3");
    EXPECT_EQ(lines, onePage({"消费明细报表",
                              "项目名称 单位 打几折 数量 单价 实收金额 记帐时间 会员卡号/签单 操作员",
                              "果盘 份 10 2 30 54 2026-12-16 1:30:00 U1 小李", "当前页数：1"}));
}

// More bills than a page holds: every page has its header and number, every bill is printed
// once, and the totals under the last one are the window's.
TEST_P(SettlementPrints, CheckoutsOverPages) {
    // The bill is built inside the call because it keeps only a pointer to the text from
    // qPrintable, which lives until the end of that statement; a Bill stored in a variable first
    // would point to freed memory.
    for (int n = 0; n < 40; ++n)
        addBill({qPrintable(QStringLiteral("XJ%1").arg(n, 2, 10, QChar(u'0'))),
                 "C01",
                 at(16, 11, n),
                 {2026, 12, 16},
                 "小李",
                 "现金",
                 "",
                 10,
                 9.5,
                 10,
                 0,
                 0,
                 1,
                 9.5});
    const QList<QStringList> pages = printed("TFormjzmxcx", "TFormjzmxcx", landscape);
    ASSERT_EQ(pages.size(), 2);
    int bills = 0;
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p][0], "结帐汇总表");
        EXPECT_TRUE(pages[p][1].startsWith("台号 结帐时间"));
        EXPECT_EQ(pages[p].last(), QStringLiteral("当前页数：%1").arg(p + 1));
        // Bill lines are known by the bill number at their end, XH for the fixture's five and XJ
        // for the forty added here; headers, totals and page numbers do not match.
        for (const QString& line : pages[p])
            bills += line.contains(QRegularExpression(" X[HJ]\\d+$"));
    }
    EXPECT_EQ(bills, 45);
    // The totals stand just above the page number. The forty bills add 400 to 242.5, 380 to 206.25
    // and 40 to the 9 guests.
    EXPECT_EQ(pages[1][pages[1].size() - 2], "合计栏： 642.5 586.25 520.5 90 12 49 495.25 5 0.25");
    EXPECT_EQ(find<StatusPanels>("sb1")->text(1) + " " + find<StatusPanels>("sb1")->text(3), "642.5 586.25");
}

// Bills are picked by settlement time but dated by business day: XH2, settled on 12-16 at 1:30,
// prints under 12-15, while XH5 of midnight stays out. XH3 was paid by stored-value card and has 0
// in all three payment columns, so 105 + 12 + 54 = 171 falls short of the 206.25 taken by its
// 35.25.
TEST_P(SettlementPrints, Business) {
    EXPECT_EQ(
        printed("TFormmrcx", "TFormmrcx"),
        onePage({"营业报表",
                 "日期 销售金额 吧台金额 厨部金额 其它金额 人数 发票金额 赠卷金额 其它优惠 现金收取金额 "
                 "银行卡收取金额 签单金额",
                 "2026-12-15 60 0 60 0 2 0 0 0 0 0 54", "2026-12-16 100 50 30 0 4 80 0 0 80 0 0",
                 "2026-12-16 45.5 45.5 0 0 1 35.25 5 0.25 0 0 0", "2026-12-16 25 25 0 0 1 0 0 0 25 0 0",
                 "2026-12-16 12 0 0 12 1 0 0 0 0 12 0",
                 "合计栏： 242.5 120.5 90 12 9 115.25 5 0.25 105 12 54", "当前页数：1"}));
}

// Two columns to a page: a short list stays in the left one.
TEST_P(SettlementPrints, ClassIncome) {
    const QList<QStringList> pages = printed("TFormflsrcx", "TFormflsrcx");
    // The amounts are after discount. The line with 5.25 alone is 瓜子, which has no class to print;
    // 烟酒 is 32 + 20 = 52, and the four classes add up to 206.25.
    EXPECT_EQ(pages, onePage({"分类收入报表", "类别 收入金额 类别 收入金额", "5.25", "小吃 90", "烟酒 52",
                              "饮料 59", "合计栏： 206.25", "当前页数：1"}));
    EXPECT_EQ(output.reports.last().report.columnsPerPage, 2);
}

// The methods and "签单" add up to the window's totals, a bill without a method included;
// "其中签单回款", part of what the methods took, stands under them outside the sums.
TEST_P(SettlementPrints, SettlementMethods) {
    // XH8 has no method and so gets no row, but its 8 and 7 are in the totals: the rows add up to
    // 242.5 and 206.25, the totals line says 250.5 and 213.25. The 25 repaid is XH6, already part
    // of the cash.
    addBill({"XH8", "C01", at(16, 11, 0), {2026, 12, 16}, "小李", nullptr, "", 8, 7, 0, 0, 8, 1, 0});
    const QList<QStringList> pages = printed("TFormjsfstj", "TFormjsfstj");
    EXPECT_EQ(pages, onePage({"结算方式统计报表", "结算方式 销售金额 打折后金额 结算方式 销售金额 打折后金额",
                              "储值卡结帐 45.5 35.25", "现金 125 105", "签单 60 54", "银行卡 12 12",
                              "合计栏： 250.5 213.25", "其中签单回款 25 25", "当前页数：1"}));
    EXPECT_EQ(find<StatusPanels>("sb1")->text(1) + " " + find<StatusPanels>("sb1")->text(3), "250.5 213.25");

    type("Edit1", "2026-12-17");
    type("Edit2", "2026-12-17");
    // Without the title and the header, what remains for a day without bills is the 签单 row and the
    // sums, all at 0.
    EXPECT_EQ(printed("TFormjsfstj", "TFormjsfstj")[0].mid(2),
              QStringList({"签单 0 0", "合计栏： 0 0", "其中签单回款 0 0", "当前页数：1"}));
}

// By waiter, each with its subtotal, the totals at the end; no page number.
TEST_P(SettlementPrints, Commission) {
    // The waiter's name moves from a column into a heading over the group. 王芳 has 3 + 2 = 5 pieces
    // and 3 + 1 = 4 in commission, and with 李强's 2 and 2 the end totals are 7 and 6.
    EXPECT_EQ(
        printed("s_ygtc", "TFormygtc"),
        onePage({"员工提成报表", "项目名称 数量 单价 单位提成金额 总提成金额 日期", "员工姓名：李强",
                 "茶水 2 10 1 2 2026-12-16", "小计栏： 2 2", "员工姓名：王芳", "茶水 3 10 1 3 2026-12-16",
                 "香烟 2 20 0.5 1 2026-12-16", "小计栏： 5 4", "总计栏： 7 6"}));
}

TEST_P(SettlementPrints, FeeItemSales) {
    EXPECT_EQ(printed("s_sfxmfs", "TFormsffx"),
              onePage({"收费项目销售分析", "项目名称 总消费数量 总销售金额 打折后总金额", "茶水 7.5 75 59",
                       "果盘 3.4 102 90", "香烟 3 60 52", "瓜子 1 5.5 5.25", "当前页数：1"}));
}

// Titled and headed by the kind of the lines listed, also when the box was changed since.
TEST_P(SettlementPrints, ReturnedAndGivenLines) {
    const QStringList returned{"退单查询报表", "房间号 项目名称 单价 退单数量 金额 手工单号 退单原因 时间",
                               "A01 茶水(退单) 10 -1 -10 SXH3 上错 2026-12-16 19:15:00", "合计栏： -1 -10",
                               "当前页数：1"};
    EXPECT_EQ(printed("s_sptdcx", "TFormtdcx"), onePage(returned));
    find<QComboBox>("ComboBox1")->setCurrentIndex(1);
    // Calls previewed() directly, because printed() would run the query again and list the given
    // lines.
    EXPECT_EQ(previewed("spSkinButton1", QPageLayout::Portrait), onePage(returned));
    EXPECT_EQ(
        printed("s_sptdcx", "TFormtdcx"),
        onePage({"赠单查询报表", "房间号 项目名称 单价 赠单数量 金额 手工单号 赠单原因 时间",
                 "A01 茶水(赠单) 10 1 10 SXH3 老客户 2026-12-16 19:15:00", "合计栏： 1 10", "当前页数：1"}));
}

TEST_P(SettlementPrints, MemberVouchers) {
    // The voucher's time of day is not printed, only its date. The 8 is the rate stored with the
    // voucher, not worked out from the two amounts beside it.
    EXPECT_EQ(printed("s_fyxhcx", "TFormfyxhcx", landscape),
              onePage({"会员消息汇总表",
                       "自动流水号 会员卡号 会员名称 消费金额 打几折 折扣后金额 现余额 原余额 是否储值卡 "
                       "消费日期 操作员",
                       "XH10 N1 会员N1 30 8 27 0 0 否 2026-12-16 收银员",
                       "XH3 C1 会员C1 45.5 8 35.25 464.75 500 是 2026-12-16 收银员", "合计栏： 75.5 62.25",
                       "当前页数：1"}));
}

VQ_DB_TESTS(SettlementPrints);
