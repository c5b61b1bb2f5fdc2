/*
 * Templates are parsed from text and rendered against a row of named values, so the first tests
 * compare the finished HTML as a string. The later ones follow the rest of the path: a template
 * that fails to load by file name must reach the dialogs and not the output, and rendered HTML
 * handed to the output with the template's page must become a readable PDF.
 */
#include "platform/report/reportdata.h"
#include "platform/report/reportoutput.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/scripteddialogs.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ReportTemplate, FillsFieldsEscapedAndFormatted) {
    const auto t = ReportTemplate::fromText(
        "<p>{{sydw}}</p><p>卡号:{{ khkh }} 余额:{{ye}} 时间:{{kssj}} 日期:{{drq}} {{missing}}.</p>");
    // A time of exactly midnight prints as a date alone (drq), while one with a time of day keeps
    // it to the second (kssj). A field the row lacks, as {{missing}}, leaves nothing.
    const ReportRow row = {{"sydw", "Torvan<软件>"},
                           {"khkh", "0001"},
                           {"ye", 12.5},
                           {"kssj", QDateTime(QDate(2026, 12, 16), QTime(9, 5, 0))},
                           {"drq", QDateTime(QDate(2026, 12, 16), QTime(0, 0))}};
    EXPECT_EQ(t.render(row), "<p>Torvan&lt;软件&gt;</p><p>卡号:0001 余额:12.5 时间:2026-12-16 09:05:00 "
                             "日期:2026-12-16 .</p>");
}

TEST(ReportTemplate, NumbersWithoutTrailingZeros) {
    // Four decimals survive, so -0.00001 rounds to zero and must lose its sign as well, and seven
    // digits before the point do not switch to an exponent.
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {{0.0, "0"}, {12.0, "12"}, {12.3400, "12.34"}, {-0.00001, "0"}, {1234567.8912, "1234567.8912"},
                 {QVariant(), ""}, {QVariant(7), "7"}, {"文本", "文本"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReportTemplate::formatValue(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(ReportTemplate, RepeatsTheLinesSectionForEachDetailRow) {
    const auto t = ReportTemplate::fromText(
        "<meta name=\"page-width-mm\" content=\"58\"><h1>{{djh}}</h1>{{#lines}}[{{spmc}}×{{sl}}]{{/lines}}合计{{zje}}");
    EXPECT_EQ(t.page().widthMm, 58);
    EXPECT_EQ(t.page().heightMm, 0);
    // Fields inside the section come from each detail row in turn, those outside it from the first
    // argument.
    EXPECT_EQ(t.render({{"djh", "SP2612160010001"}, {"zje", 9.0}}, {{{"spmc", "可乐"}, {"sl", 2.0}}, {{"spmc", "水"}, {"sl", 1.0}}}),
              "<meta name=\"page-width-mm\" content=\"58\"><h1>SP2612160010001</h1>[可乐×2][水×1]合计9");
}

// A template that cannot be read is told, for a print as for a preview, and nothing prints.
TEST(ReportTemplate, MissingFileIsToldAndPrintsNothing) {
    // Neither object is passed to the calls below, yet both see their effects, so they must exist
    // before the first call.
    RecordingOutput out;
    ScriptedDialogs dialogs;
    EXPECT_FALSE(printTemplate("/no/such/report/fyksbb.rmf", {}, {}, "x"));
    EXPECT_FALSE(previewTemplate("/no/such/report/cwbb.rmf", {}, {}, "cwbb"));
    EXPECT_TRUE(out.pages.isEmpty());
    EXPECT_EQ(dialogs.messages(), QStringList({"找不到打印模板“/no/such/report/fyksbb.rmf”，没有打印。",
                                               "找不到打印模板“/no/such/report/cwbb.rmf”，没有打印。"}));
}

TEST(ReportOutput, WritesAReadablePdfWhenNoPrinterIsNamed) {
    QTemporaryDir dir;
    setPrintTarget({QString(), dir.path()});
    const auto t = ReportTemplate::fromText("<h3>Torvan软件</h3><p>卡号：{{khkh}}</p>");
    reportOutput().print(t.render({{"khkh", "880001"}}), t.page(), "fyksbb");
    // The output picks the file name, so the PDF is found by its ending.
    const QStringList pdfs = QDir(dir.path()).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    QProcess text;
    text.start("pdftotext", {dir.filePath(pdfs.first()), "-"});
    if (!text.waitForFinished() || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is not available";
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(content.contains("Torvan软件")) << content.toStdString();
    EXPECT_TRUE(content.contains("880001"));
    setPrintTarget({});
}
