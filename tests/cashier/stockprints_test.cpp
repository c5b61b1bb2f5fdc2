/*
 * Puts stock data into the database, opens a stock window, clicks its buttons by name and compares
 * the resulting report with exact lines of text. A click leaves the report in output, and
 * previewedPages takes the last one there as page lines. Reports pile up in output during a test,
 * so pages have to be read after the click that made them and before the next preview.
 */
#include "cashier/stocksheets.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/gridhelper.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingoutput.h"

#include <QComboBox>
#include <QRadioButton>
#include <QRegularExpression>

// The stock printouts as a reader of the paper sees them, read from the PDF they make.
class StockPrints : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it is
        // asked for here.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!pdfTextAvailable())
            GTEST_SKIP() << "pdftotext is not available";
    }

    // The report previewed last (A4 portrait), as its pages read; none when nothing was.
    QList<QStringList> previewedPages() {
        // last() must not be called on an empty list; with no pages returned, the caller's size
        // check fails instead.
        if (output.reports.isEmpty())
            return {};
        const RecordingOutput::Report& last = output.reports.last();
        EXPECT_EQ(last.kind, "preview");
        EXPECT_EQ(last.report.paper, QPageSize::A4);
        EXPECT_EQ(last.report.orientation, QPageLayout::Portrait);
        return reportPageLines(last.report);
    }

    // The helper line comes with the category 饮料 and no date of its own, so both are set here
    // before it is added.
    void addLine(stock::Direction d, const QString& item, const QString& category, const QString& quantity,
                 const QString& price, const QString& date = "2026-12-16") {
        stocksheets::NewLine l = stockrows::line(item, quantity, price);
        l.cplb = category;
        l.date = date;
        stocksheets::addLine(db(), d, l);
    }

    RecordingOutput output;
};

// 60 stock rows: two pages, each with its title, captions and page number.
TEST_P(StockPrints, StockReport) {
    // Quantity is n / 2 and cost 4: item 31 prints 15.5 and 62, item 05 prints 2.5 and 10. The
    // two-digit padding is what the pattern further down matches.
    for (int n = 1; n <= 60; ++n)
        stockrows::addStock(db(), QStringLiteral("商品%1").arg(n, 2, 10, QChar(u'0')), n / 2.0, 4,
                            n <= 30 ? "饮料" : "零食", QStringLiteral("SP%1").arg(n));
    ASSERT_NE(open("s_kccx", "TFormkccx"), nullptr);
    click("spSkinButton1");
    EXPECT_TRUE(output.reports.isEmpty()) << "nothing listed, nothing printed";
    click("spSkinButton5");
    click("spSkinButton1");
    const QList<QStringList> pages = previewedPages();
    ASSERT_EQ(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p][0], "产品库存报表");
        EXPECT_EQ(pages[p][1], "产品类别 项目名称 单位 库存数量 单价 库存金额");
        EXPECT_EQ(pages[p].last(), QStringLiteral("当前页数：%1").arg(p + 1));
    }
    // 零食 sorts before 饮料, so item 31, the first of its category, heads page one.
    EXPECT_EQ(pages[0][2], "零食 商品31 瓶 15.5 4 62") << "by category, as listed";
    QStringList items;
    for (const QStringList& page : pages)
        for (const QString& line : page)
            if (const auto m = QRegularExpression("^\\S+ (商品\\d\\d) ").match(line); m.hasMatch())
                items << m.captured(1);
    EXPECT_EQ(items.size(), 60) << "every row once";
    // addStock stores an amount of 0, so the 10 printed here has to be worked out from 2.5 × 4.
    EXPECT_TRUE((pages[0] + pages[1]).contains("饮料 商品05 瓶 2.5 4 10")) << "the amount, quantity × cost";
}

// A count's differences, from the history and from the sheet of a pending count.
TEST_P(StockPrints, CountReport) {
    stockrows::addStock(db(), "可乐", 10, 3, "饮料", "KL");
    stockrows::addStock(db(), "薯片", 3, 2, "零食", "SP");
    ASSERT_NE(open("s_cppd", "TFormcppd"), nullptr);
    click("spSkinButton1");
    Query counted(db(), "update cppdb set pdsl= :p where xmmc= :x");
    counted.bindNumber("p", 7).bind("x", "可乐").exec();
    // The update went past the grid, which has to read the table again to show the 7.
    find<TableGrid>("DBGrid1")->reopen();
    click("spSkinButton3");
    QList<QStringList> pages = previewedPages();
    ASSERT_EQ(pages.size(), 1);
    // The difference is counted minus stock: 7 - 10 = -3. 薯片 was left alone and shows its stock of
    // 3 as counted, hence 0.
    EXPECT_EQ(
        pages[0],
        QStringList({"产品盘点报表", "产品类别 项目名称 单位 库存数量 盘点实际数量 盈亏数量 日期",
                     "零食 薯片 瓶 3 3 0 2026-12-16", "饮料 可乐 瓶 10 7 -3 2026-12-16", "当前页数：1"}));
    click("spSkinButton2");
    form->close();

    ASSERT_NE(open("s_pdcx", "TFormpdcx"), nullptr);
    click("spSkinButton3");
    EXPECT_EQ(output.reports.size(), 1) << "nothing listed, nothing printed";
    click("spSkinButton1");
    click("spSkinButton3");
    pages = previewedPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].mid(2, 2),
              QStringList({"零食 薯片 瓶 3 3 0 2026-12-16", "饮料 可乐 瓶 10 7 -3 2026-12-16"}));
}

// Two stock-in documents: each under its number and date with its sums, the totals at the end.
TEST_P(StockPrints, StockInDetailReport) {
    addLine(stock::Direction::In, "可乐", "饮料", "3", "2.5");
    addLine(stock::Direction::In, "薯片", "零食", "2", "4");
    stocksheets::saveSheet(db(), stock::Direction::In);
    addLine(stock::Direction::In, "雪碧", "饮料", "10", "1.5");
    stocksheets::saveSheet(db(), stock::Direction::In);
    // The lines were added without a supplier, so one is written into the archive; an empty one
    // leaves no gap in the printed text.
    Query supplier(db(), "update cprkbbak set gysmc= :g where xmmc= :x");
    supplier.bind("g", "甲供应商").bind("x", "雪碧").exec();
    ASSERT_NE(open("s_cprkcx", "TFormcprkcx"), nullptr);
    click("spSkinButton3");
    click("spSkinButton1");
    const QList<QStringList> pages = previewedPages();
    ASSERT_EQ(pages.size(), 1);
    // The first document sums to 3 + 2 = 5 and 7.5 + 8 = 15.5, the second to 10 and 15; together
    // 15 and 30.5.
    EXPECT_EQ(pages[0],
              QStringList({"产品入库明细报表", "产品类别 项目名称 单位 入库数量 单价 金额 供应商名称 状态",
                           "凭证号：RK26121600100001 日期：2026-12-16", "饮料 可乐 瓶 3 2.5 7.5 正常",
                           "零食 薯片 瓶 2 4 8 正常", "合计栏： 5 15.5",
                           "凭证号：RK26121600100002 日期：2026-12-16",
                           "饮料 雪碧 瓶 10 1.5 15 甲供应商 正常", "合计栏： 10 15", "总计栏 15 30.5"}));
}

// The stock-out list over every category is by category: a document's lines apart from each
// other each open a group of their own.
TEST_P(StockPrints, StockOutDetailReportByCategory) {
    addLine(stock::Direction::Out, "可乐", "饮料", "3", "2");
    addLine(stock::Direction::Out, "薯片", "零食", "1", "5");
    stocksheets::saveSheet(db(), stock::Direction::Out);
    // Dated a day earlier, yet its document is numbered CK261216 and so on: the number does not
    // follow the line's date.
    addLine(stock::Direction::Out, "雪碧", "饮料", "2", "3", "2026-12-15");
    stocksheets::saveSheet(db(), stock::Direction::Out);
    ASSERT_NE(open("s_cpckcx", "TFormcpckcx"), nullptr);
    // The start date is moved back so that the line of the 15th is in the range.
    type("Edit2", "2026-12-01");
    click("spSkinButton3");
    click("spSkinButton1");
    const QList<QStringList> pages = previewedPages();
    ASSERT_EQ(pages.size(), 1);
    // By category 薯片 comes first, then 可乐 and 雪碧. The first document's two lines stay neighbours
    // and share one group: 1 + 3 = 4 and 5 + 6 = 11.
    EXPECT_EQ(pages[0],
              QStringList({"产品出库明细报表", "产品类别 项目名称 单位 出库数量 单价 金额",
                           "凭证号：CK26121600100001 日期：2026-12-16", "零食 薯片 瓶 1 5 5",
                           "饮料 可乐 瓶 3 2 6", "合计栏： 4 11", "凭证号：CK26121600100002 日期：2026-12-15",
                           "饮料 雪碧 瓶 2 3 6", "合计栏： 2 6", "总计栏 6 17"}));
}

VQ_DB_TESTS(StockPrints);
