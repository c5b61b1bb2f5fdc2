#include "platform/report/bandedreport.h"
#include "platform/report/reportoutput.h"
#include "tests/support/pdftext.h"

#include <QDateTime>
#include <QDir>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Bills of three payment methods, 30 each, the amounts 1.5, 2.5, ... by number.
BandedReport billsReport(int rows) {
    BandedReport r;
    r.title = "收款明细表";
    r.headerNotes = {"日期从 2026-12-01 到 2026-12-16"};
    r.columns = {{"djh", "单据号", 30},
                 {"khmc", "客户名称", 40},
                 {"skfs", "收款方式", 25},
                 {"je", "金额", 25, Qt::AlignRight, ValueFormat::number(2)},
                 {"rq", "日期", 30, Qt::AlignLeft, ValueFormat::date()}};
    r.groups = {{"skfs", "收款方式：%1", "小计：", {{"je"}, {"khmc", ReportTotal::Aggregate::Count}}}};
    r.summary = {"合计：", {{"je"}}, {"打印日期：2026-12-16 10:00:00"}};
    r.pageFooter = "第 %1 页，共 %2 页";
    const char* methods[] = {"现金", "微信", "支付宝"};
    for (int i = 0; i < rows; ++i)
        r.rows.append({{"djh", QStringLiteral("D%1").arg(i + 1, 3, 10, QChar(u'0'))},
                       {"khmc", QStringLiteral("客户%1").arg(i + 1)},
                       {"skfs", QString::fromUtf8(methods[i * 3 / rows])},
                       {"je", i + 1.5},
                       {"rq", "2026-12-16 00:00:00"}});
    return r;
}

int pageCount(const BandedReport& r) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("count.pdf"));
    return paintBandedReport(printer, r);
}

// The lines of a page that hold something, without the spacing of the layout.
QStringList lines(const QString& page) {
    QStringList out;
    for (const QString& l : page.split(u'\n'))
        if (!l.trimmed().isEmpty())
            out << l.simplified();
    return out;
}

} // namespace

TEST(BandedReport, ValueFormats) {
    const struct {
        QVariant value;
        ValueFormat format;
        const char* text;
    } cases[] = {
        {12.5, ValueFormat(), "12.5"},
        {3.0, ValueFormat::number(2), "3.00"},
        {"12.3400", ValueFormat::number(), "12.34"}, // a numeric column read as text
        {"不是数字", ValueFormat::number(), "不是数字"},
        {"2026-12-16 00:00:00", ValueFormat(), "2026-12-16"},
        {"2026-12-16 09:05:00", ValueFormat(), "2026-12-16 9:05:00"},
        {"2026-12-16 09:05:00", ValueFormat::date(), "2026-12-16"},
        {QDateTime(QDate(2026, 12, 16), QTime(9, 5)), ValueFormat::dateTime(), "2026-12-16 9:05:00"},
        {"00012", ValueFormat(), "00012"},
        {"00012", ValueFormat::text(), "00012"},
        {QVariant(), ValueFormat::number(2), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format.apply(c.value), QString::fromUtf8(c.text)) << c.text;
}

// Every page has its header and its number; every row is printed once, in its group, with the
// group's subtotal and count after it, and the summary ends the last page.
TEST(BandedReport, PagesGroupsAndSummaryAsPrinted) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not available";
    const BandedReport r = billsReport(150);
    const QStringList pages = reportPages(r);
    ASSERT_GE(pages.size(), 3) << "150 lines take more than two A4 pages";
    EXPECT_EQ(pageCount(r), pages.size());

    QMap<QString, int> printed;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList l = lines(pages[p]);
        ASSERT_GE(l.size(), 4);
        EXPECT_EQ(l[0], "收款明细表");
        EXPECT_EQ(l[1], "日期从 2026-12-01 到 2026-12-16");
        EXPECT_EQ(l[2], "单据号 客户名称 收款方式 金额 日期");
        EXPECT_EQ(l.last(), QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(pages.size()));
        // A group's header never ends a page: its first line follows it on the same page.
        for (int i = 3; i < l.size(); ++i) {
            if (l[i].startsWith("收款方式：")) {
                EXPECT_TRUE(i + 1 < l.size() - 1 && l[i + 1].startsWith("D")) << "page " << p + 1;
            }
        }
        static const QRegularExpression detail("^(D\\d{3}) 客户(\\d+) \\S+ (\\d+\\.\\d{2}) 2026-12-16$");
        for (const QString& line : l)
            if (const auto m = detail.match(line); m.hasMatch()) {
                ++printed[m.captured(1)];
                EXPECT_EQ(m.captured(3).toDouble(), m.captured(2).toInt() + 0.5) << line.toStdString();
            }
    }
    EXPECT_EQ(printed.size(), 150);
    for (auto it = printed.begin(); it != printed.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();

    const QString all = pages.join(u'\n');
    const QStringList flat = lines(all);
    // Rows 1-50 cash: 1.5 + ... + 50.5 = 1300; 51-100: 3800; 101-150: 6300; in all 11400.
    for (const char* expected : {"收款方式：现金", "收款方式：微信", "收款方式：支付宝", "小计： 50 1300.00",
                                 "小计： 50 3800.00", "小计： 50 6300.00"})
        EXPECT_EQ(flat.count(QString::fromUtf8(expected)), 1) << expected;
    EXPECT_LT(flat.indexOf("小计： 50 1300.00"), flat.indexOf("收款方式：微信"));
    const QStringList last = lines(pages.last());
    EXPECT_EQ(last[last.size() - 3], "合计： 11400.00");
    EXPECT_EQ(last[last.size() - 2], "打印日期：2026-12-16 10:00:00");
}

// A landscape page holds fewer lines; columns wider than the paper are narrowed to fit and a
// value too long for its cell is cut short.
TEST(BandedReport, PaperOrientationAndWidths) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not available";
    BandedReport r = billsReport(150);
    const int portrait = pageCount(r);
    r.orientation = QPageLayout::Landscape;
    EXPECT_GT(pageCount(r), portrait);

    BandedReport wide;
    wide.title = "宽表";
    for (int c = 0; c < 8; ++c)
        wide.columns.append({QStringLiteral("c%1").arg(c), QStringLiteral("第%1列").arg(c), 50});
    ReportRow row;
    for (int c = 0; c < 8; ++c)
        row.insert(QStringLiteral("c%1").arg(c), c == 7 ? QStringLiteral("末列") : QString(40, u'长'));
    wide.rows = {row};
    const QStringList pages = reportPages(wide);
    ASSERT_EQ(pages.size(), 1);
    for (int c = 0; c < 8; ++c)
        EXPECT_TRUE(pages[0].contains(QStringLiteral("第%1列").arg(c))) << c;
    EXPECT_TRUE(pages[0].contains("末列")) << "the last column still on the paper";
    EXPECT_TRUE(pages[0].contains(u'…'));
    EXPECT_FALSE(pages[0].contains(QString(40, u'长')));
}

// Two columns per page: the left one fills first, the captions stand over both, and the
// summary goes across the page under them.
TEST(BandedReport, TwoColumnsPerPage) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not available";
    BandedReport r;
    r.title = "分类表";
    r.columnsPerPage = 2;
    r.columns = {{"xl", "类别", 40}, {"je", "金额", 30, Qt::AlignRight, ValueFormat::number()}};
    r.summary = {"合计栏：", {{"je"}}, {}};
    r.pageFooter = "当前页数：%1";
    const auto rowsOf = [](int n) {
        QList<ReportRow> rows;
        for (int i = 1; i <= n; ++i)
            rows.append({{"xl", QStringLiteral("类%1").arg(i, 3, 10, QChar(u'0'))}, {"je", double(i)}});
        return rows;
    };

    r.rows = rowsOf(3);
    QList<QStringList> pages = reportPageLines(r);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], QStringList({"分类表", "类别 金额 类别 金额", "类001 1", "类002 2", "类003 3",
                                     "合计栏： 6", "当前页数：1"}))
        << "a short list stays in the left column";

    // More lines than a column holds: the right column continues where the left one ends.
    r.rows = rowsOf(200);
    pages = reportPageLines(r);
    ASSERT_GE(pages.size(), 2);
    static const QRegularExpression pair("^类(\\d{3}) (\\d+) 类(\\d{3}) (\\d+)$");
    int perColumn = 0;
    for (const QString& line : pages[0])
        perColumn += pair.match(line).hasMatch();
    ASSERT_GT(perColumn, 20);
    EXPECT_EQ(pages[0][2],
              QStringLiteral("类001 1 类%1 %2").arg(perColumn + 1, 3, 10, QChar(u'0')).arg(perColumn + 1));
    QSet<int> printed;
    for (const QStringList& page : pages)
        for (const QString& line : page)
            for (const QString& part : QString(line).replace(QRegularExpression(" (?=类)"), "|").split(u'|'))
                if (const auto m = QRegularExpression("^类(\\d{3}) (\\d+)$").match(part); m.hasMatch())
                    printed.insert(m.captured(1).toInt());
    EXPECT_EQ(printed.size(), 200) << "every row once";
    EXPECT_EQ(pages.last()[pages.last().size() - 2], "合计栏： 20100");
}

// A figure the caller gives stands in place of the sum; an "of which" row follows the totals
// in the columns and counts in none of them.
TEST(BandedReport, GivenFiguresAndOfWhichRows) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not available";
    BandedReport r;
    r.title = "方式表";
    r.columns = {{"jsfs", "结算方式", 40}, {"je", "金额", 30, Qt::AlignRight, ValueFormat::number()}};
    r.rows = {{{"jsfs", "现金"}, {"je", 10.0}}, {{"jsfs", "签单"}, {"je", 5.0}}};
    r.summary = {
        "合计栏：", {{"je", ReportTotal::Aggregate::Sum, 17.5}}, {}, {{{"jsfs", "其中回款"}, {"je", 2.0}}}};
    const QList<QStringList> pages = reportPageLines(r);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0],
              QStringList({"方式表", "结算方式 金额", "现金 10", "签单 5", "合计栏： 17.5", "其中回款 2"}));
}

// A report without rows still prints its header, summary and page number.
TEST(BandedReport, EmptyReportIsOnePage) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not available";
    const QStringList pages = reportPages(billsReport(0));
    ASSERT_EQ(pages.size(), 1);
    const QStringList l = lines(pages[0]);
    EXPECT_TRUE(l.contains("合计： 0.00"));
    EXPECT_EQ(l.last(), "第 1 页，共 1 页");
}

// Printed without a printer, the report is a PDF file in the print folder.
TEST(BandedReport, PrintedIntoThePrintFolder) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not available";
    QTemporaryDir dir;
    setPrintTarget({QString(), dir.path()});
    reportOutput().printReport(billsReport(3), "收款明细表");
    setPrintTarget({});
    const QStringList pdfs = QDir(dir.path()).entryList({"收款明细表-*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const QStringList pages = pdfPages(QDir(dir.path()).filePath(pdfs.first()));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("D003")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("第 1 页，共 1 页"));
}
