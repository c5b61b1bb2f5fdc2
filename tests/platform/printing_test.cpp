#include "platform/report/bandedreport.h"
#include "platform/report/printing.h"
#include "platform/report/reportdata.h"
#include "platform/report/reportoutput.h"
#include "tests/support/pdftext.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/scriptedprintsystem.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString printer = QStringLiteral("receipt80");

// The Qt output with the print system behind its seam: a receipt template on disk, a print
// folder, and the installation's printer named receipt80.
class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        templatePath = dir.filePath("fyksbb.rmf");
        QFile t(templatePath);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("<head><title>会员卡开始计时单</title></head>"
                "<p>快乐车行</p><p>会员卡开始计时单</p><p>卡号：{{khkh}} 余额：{{ye}}</p>");
        t.close();
        setPrintTarget({printer, folder()});
    }
    void TearDown() override { setPrintTarget({}); }

    QString folder() const { return dir.filePath("print"); }
    QStringList kept() const { return QDir(folder()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }

    bool printReceipt() { return printTemplate(templatePath, {{"khkh", "880001"}, {"ye", 88.5}}, {}, {}); }

    // The receipt as pdftotext reads it out of a PDF file.
    void expectReceipt(const QString& pdf) {
        const std::optional<QString> text = pdfText(pdf);
        ASSERT_TRUE(text) << "pdftotext cannot read " << pdf.toStdString();
        for (const char* part : {"快乐车行", "会员卡开始计时单", "880001", "88.5"})
            EXPECT_TRUE(text->contains(QString::fromUtf8(part))) << part << " in " << text->toStdString();
    }

    QTemporaryDir dir;
    QString templatePath;
    ScriptedDialogs dialogs;
    ScriptedPrintSystem cups;
};

} // namespace

// Whatever keeps the receipt off the printer, the operator is told which printer and why, and
// the same pages are in the print folder under the name the message gives. A printer that is
// not there is never replaced by another one.
TEST_F(Printing, FailingPrinterIsToldAndThePagesKeptInThePrintFolder) {
    const struct {
        const char* situation;
        std::optional<PrinterState> state; // none: the print system does not know the name
        JobOutcome job;
        const char* why;
    } cases[] = {
        {"missing", std::nullopt, {}, "找不到打印机“receipt80”，没有打印。"},
        {"stopped", PrinterState::Stopped, {}, "打印机“receipt80”已停止，没有打印。"},
        {"server down", PrinterState::NoServer, {}, "打印服务（CUPS）没有响应，打印机“receipt80”没有打印。"},
        {"painter",
         PrinterState::Ready,
         {JobOutcome::NotBegun, {}},
         "打印机“receipt80”没能开始打印，没有打印。"},
        {"refused",
         PrinterState::Ready,
         {JobOutcome::Refused, "Destination \"receipt80\" is not accepting jobs."},
         "打印机“receipt80”没有接受打印任务（Destination \"receipt80\" is not accepting jobs.），没有打印。"},
        {"refused without a reason",
         PrinterState::Ready,
         {JobOutcome::Refused, {}},
         "打印机“receipt80”没有接受打印任务，没有打印。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        QDir(folder()).removeRecursively();
        dialogs.clear();
        cups.printers.clear();
        if (c.state)
            cups.printers.insert(printer, *c.state);
        cups.next = c.job;
        cups.attempts = 0;

        EXPECT_FALSE(printReceipt());
        ASSERT_EQ(kept().size(), 1);
        const QString pdf = QDir(folder()).filePath(kept().first());
        EXPECT_TRUE(kept().first().startsWith("fyksbb-")) << kept().first().toStdString();
        EXPECT_EQ(dialogs.messages(),
                  QStringList(QString::fromUtf8(c.why) + "\n打印内容已保存为 PDF 文件：\n" + pdf));
        expectReceipt(pdf);
        EXPECT_TRUE(cups.jobs.isEmpty());
        const bool reachedThePrinter = c.state == PrinterState::Ready;
        EXPECT_EQ(cups.attempts, reachedThePrinter ? 1 : 0) << "no job for a printer that is not ready";
    }
}

// A list printout takes the same road: a refused job is told and its pages kept, landscape.
TEST_F(Printing, ListPrintoutOnAFailingPrinterIsKeptToo) {
    cups.printers.insert(printer, PrinterState::Ready);
    cups.next = {JobOutcome::Refused, {}};
    BandedReport report;
    report.title = QStringLiteral("充值查询报表");
    report.orientation = QPageLayout::Landscape;
    report.columns = {{"khkh", QStringLiteral("卡号")}, {"czje", QStringLiteral("充值金额")}};
    report.rows = {{{"khkh", "880001"}, {"czje", 50}}};
    EXPECT_FALSE(reportOutput().printReport(report, QStringLiteral("czcxbb")));
    ASSERT_EQ(kept().size(), 1);
    const QString pdf = QDir(folder()).filePath(kept().first());
    EXPECT_EQ(dialogs.messages(),
              QStringList("打印机“receipt80”没有接受打印任务，没有打印。\n打印内容已保存为 PDF 文件：\n" + pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("充值查询报表") && pages[0].contains("880001")) << pages[0].toStdString();
}

// A good printer gets the receipt as one job under the template's name, and nobody is
// bothered: no message, nothing in the print folder.
TEST_F(Printing, GoodPrinterPrintsWithoutAWord) {
    cups.printers.insert(printer, PrinterState::Ready);
    EXPECT_TRUE(printReceipt());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(kept().isEmpty());
    ASSERT_EQ(cups.jobs.size(), 1);
    EXPECT_EQ(cups.jobs[0].job.printer, printer);
    EXPECT_EQ(cups.jobs[0].job.title, "fyksbb");
    expectReceipt(cups.jobs[0].pdf);
}

// A print folder that cannot be written is told, with or without a printer.
TEST_F(Printing, PrintFolderThatCannotBeWritten) {
    // A folder under a plain file can be neither made nor written.
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString blocked = dir.filePath("plain/print");
    setPrintTarget({QString(), blocked});
    EXPECT_FALSE(printReceipt());
    EXPECT_EQ(dialogs.lastMessage(), "打印文件夹“" + blocked + "”不能写入，没有打印。");

    setPrintTarget({printer, blocked});
    EXPECT_FALSE(printReceipt());
    EXPECT_EQ(dialogs.lastMessage(),
              "找不到打印机“receipt80”，没有打印。\n打印内容也没能保存为 PDF 文件（打印文件夹“" + blocked +
                  "”不能写入）。");
}

// The preview, titled as the printout, prints through the print dialog, which speaks Chinese
// and offers a file in the print folder, named after the job; printed to that file, the
// receipt is there and the preview closes.
TEST_F(Printing, PreviewPrintsToAFileInThePrintFolder) {
    const struct {
        const char* situation;
        QString configured;
    } cases[] = {
        {"no printer named", QString()},
        // Known to the print system here, but not to Qt's printer list the dialog shows: the
        // dialog starts on the file, not on some other printer.
        {"a printer the dialog does not list", printer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        QDir(folder()).removeRecursively();
        dialogs.clear();
        cups.printers.insert(printer, PrinterState::Ready);
        setPrintTarget({c.configured, folder()});
        QString offered;
        bool toFile = false;
        dialogs.modal([](QDialog& preview) {
            ASSERT_EQ(preview.objectName(), "printPreview");
            EXPECT_EQ(preview.windowTitle(), "会员卡开始计时单");
            preview.findChild<QAction*>("print")->trigger();
        });
        dialogs.modal([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            ASSERT_NE(print, nullptr);
            EXPECT_EQ(dialog.windowTitle(), "打印") << "Qt's own texts in Chinese";
            offered = dialog.findChild<QLineEdit*>("filename")->text();
            toFile = print->printer()->outputFormat() == QPrinter::PdfFormat;
            dialog.accept();
        });
        EXPECT_TRUE(previewTemplate(templatePath, {{"khkh", "880001"}, {"ye", 88.5}}, {}, {}));
        EXPECT_TRUE(toFile);
        EXPECT_EQ(QFileInfo(offered).absolutePath(), folder());
        EXPECT_TRUE(QFileInfo(offered).fileName().startsWith("fyksbb-")) << offered.toStdString();
        EXPECT_EQ(kept(), QStringList(QFileInfo(offered).fileName()));
        expectReceipt(offered);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(cups.attempts, 0);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown()[1].text, "printDialog");
    }
}

// A file chosen in the print dialog that cannot be written is told, and the pages go to the
// print folder.
TEST_F(Printing, FileThatCannotBeWrittenGoesToThePrintFolder) {
    const QString blocked = dir.filePath("no-such-folder/cwbb.pdf");
    QPrinter target(QPrinter::HighResolution);
    target.setOutputFormat(QPrinter::PdfFormat);
    target.setOutputFileName(blocked);
    const auto t = ReportTemplate::load(templatePath);
    ASSERT_TRUE(t);
    EXPECT_FALSE(printToFile(htmlDocument(t->render({{"khkh", "880001"}, {"ye", 88.5}}), t->page(), "fyksbb"), target));
    ASSERT_EQ(kept().size(), 1);
    const QString pdf = QDir(folder()).filePath(kept().first());
    EXPECT_EQ(dialogs.messages(),
              QStringList("文件“" + blocked + "”不能写入。\n打印内容已保存为 PDF 文件：\n" + pdf));
    expectReceipt(pdf);
}
