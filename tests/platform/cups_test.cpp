#include "platform/report/reportdata.h"
#include "platform/report/reportoutput.h"
#include "tests/support/pdftext.h"
#include "tests/support/scripteddialogs.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

// Printing on a real CUPS server: the test run's own server (scripts/cups-test-server, a CTest
// fixture) with the cups-pdf queue veloquant-pdf, which turns each job into a PDF file in the
// printing user's ~/PDF.
namespace {

const QString queue = QStringLiteral("veloquant-pdf");

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Where cups-pdf leaves the jobs of this user.
QString queueOutputFolder() {
    const passwd* user = getpwuid(getuid());
    return user ? QDir(QString::fromLocal8Bit(user->pw_dir)).filePath("PDF") : QString();
}

// The file cups-pdf made of the job titled `title`: its name starts with the title. Waits
// for the queue's backend, which takes about a second.
QString queueOutput(const QString& title) {
    const QDir out(queueOutputFolder());
    for (int i = 0; i < 300; ++i) {
        const QStringList found = out.entryList({title + "*.pdf"}, QDir::Files);
        if (!found.isEmpty() && QFileInfo(out.filePath(found.first())).size() > 0) {
            QThread::msleep(200); // the backend may still be writing
            return out.filePath(found.first());
        }
        QThread::msleep(100);
    }
    return {};
}

int run(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments);
}

class RealCups : public ::testing::Test {
protected:
    void SetUp() override {
        const QString state = qEnvironmentVariable("VQ_CUPS_STATE");
        if (state.isEmpty())
            GTEST_SKIP() << "no CUPS test server: this test runs under ctest (platform.cups)";
        if (QFile::exists(state + "/unavailable"))
            GTEST_SKIP() << "CUPS test server could not start: "
                         << readFile(state + "/unavailable").toStdString();
        // Before anything asks CUPS: every CUPS client of this process talks to this server.
        qputenv("CUPS_SERVER", readFile(state + "/server").toLocal8Bit());
        stateFolder = state;
        templatePath = QDir(qEnvironmentVariable("VELOQUANT_SOURCE")).filePath("report/fyksbb.rmf");
        ASSERT_TRUE(QFile::exists(templatePath)) << "VELOQUANT_SOURCE names the source tree";
        setPrintTarget({queue, folder()});
    }
    void TearDown() override {
        setPrintTarget({});
        for (const QString& f : made)
            QFile::remove(f);
    }

    QString folder() const { return dir.filePath("print"); }
    QStringList kept() const { return QDir(folder()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }

    // A job title of this run only, so that the queue's files of other runs do not count.
    QString title(const char* part) const {
        return QStringLiteral("vqcups%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(part));
    }

    bool printReceipt(const QString& jobName) { return printTemplate(templatePath, receipt, {}, jobName); }

    // The receipt's text and its 80 mm roll. (The queue's conversion draws the bold Chinese of
    // the shop's name as shapes, which no text reader gets back: its Latin part is checked.)
    void expectReceipt(const QString& pdf) {
        const std::optional<QString> text = pdfText(pdf);
        ASSERT_TRUE(text) << "pdftotext cannot read " << pdf.toStdString();
        for (const char* part : {"Torvan", "会员卡开始计时单", "880001", "张三", "88.5"})
            EXPECT_TRUE(text->contains(QString::fromUtf8(part))) << part << " in " << text->toStdString();
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished();
        const QRegularExpression size("Page size:\\s+([0-9.]+) x");
        const double widthMm =
            size.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toDouble() / 72 * 25.4;
        EXPECT_NEAR(widthMm, 80, 0.5) << pdf.toStdString();
    }

    // The failure is told naming the printer, and the receipt is the one file in the print
    // folder. The message starts with why (CUPS's own words may follow, in the server's language).
    void expectKept(const QString& why) {
        ASSERT_EQ(kept().size(), 1) << why.toStdString();
        const QString pdf = QDir(folder()).filePath(kept().first());
        const QString message = dialogs.lastMessage();
        EXPECT_TRUE(message.startsWith(why)) << message.toStdString();
        EXPECT_TRUE(message.endsWith("没有打印。\n打印内容已保存为 PDF 文件：\n" + pdf))
            << message.toStdString();
        expectReceipt(pdf);
        QDir(folder()).removeRecursively();
        dialogs.clear();
    }

    // The jobs the queue has seen, done or not.
    int queueJobs() {
        QProcess lpstat;
        lpstat.start("lpstat", {"-W", "all", "-o", queue});
        lpstat.waitForFinished();
        return int(QString::fromUtf8(lpstat.readAllStandardOutput()).count(queue + "-"));
    }

    QString stateFolder;
    QString templatePath;
    const ReportRow receipt = {{"sydw", "Torvan滑板车租赁"},
                               {"khkh", "880001"},
                               {"khmc", "张三"},
                               {"klx", "会员卡"},
                               {"ye", 88.5},
                               {"cx", "单车"}};
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QStringList made;
};

} // namespace

// A receipt reaches the queue, from a print as from the preview's print dialog; a queue that
// refuses jobs, a stopped queue, a printer name CUPS does not know and a server that is down
// are each told, and the receipt is kept in the print folder. Nothing goes to another queue.
TEST_F(RealCups, ReceiptPrintedRefusedStoppedAndServerDown) {
    ASSERT_TRUE(queueOutputFolder().size());

    EXPECT_TRUE(printReceipt(title("print")));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(kept().isEmpty());
    const QString printed = queueOutput(title("print"));
    ASSERT_FALSE(printed.isEmpty()) << "no file from the queue in " << queueOutputFolder().toStdString();
    made << printed;
    expectReceipt(printed);

    // The preview's print dialog starts on the installation's queue, its file in the print folder.
    dialogs.modal([](QDialog& preview) { preview.findChild<QAction*>("print")->trigger(); });
    QString shownPrinter;
    QString offeredFile;
    dialogs.modal([&](QDialog& dialog) {
        shownPrinter = dialog.findChild<QComboBox*>("printers")->currentText();
        offeredFile = dialog.findChild<QLineEdit*>("filename")->text();
        dialog.accept();
    });
    EXPECT_TRUE(previewTemplate(templatePath, receipt, {}, title("preview")));
    EXPECT_EQ(shownPrinter, queue);
    EXPECT_EQ(QFileInfo(offeredFile).absolutePath(), folder());
    const QString previewed = queueOutput(title("preview"));
    ASSERT_FALSE(previewed.isEmpty());
    made << previewed;
    expectReceipt(previewed);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(kept().isEmpty());

    const int jobs = queueJobs();
    setPrintTarget({"veloquant-none", folder()});
    EXPECT_FALSE(printReceipt(title("unknown")));
    expectKept("找不到打印机“veloquant-none”，没有打印。");
    EXPECT_EQ(queueJobs(), jobs) << "a missing printer's receipt went to another queue";
    setPrintTarget({queue, folder()});

    ASSERT_EQ(run("cupsreject", {queue}), 0);
    EXPECT_FALSE(printReceipt(title("refused")));
    expectKept("打印机“veloquant-pdf”没有接受打印任务（");
    ASSERT_EQ(run("cupsaccept", {queue}), 0);

    ASSERT_EQ(run("cupsdisable", {queue}), 0);
    EXPECT_FALSE(printReceipt(title("stopped")));
    expectKept("打印机“veloquant-pdf”已停止，没有打印。");
    ASSERT_EQ(run("cupsenable", {queue}), 0);
    EXPECT_EQ(queueJobs(), jobs);

    ASSERT_EQ(run(qEnvironmentVariable("VQ_CUPS_SERVER_SCRIPT"), {"stop", stateFolder}), 0);
    EXPECT_FALSE(printReceipt(title("down")));
    expectKept("打印服务（CUPS）没有响应，打印机“veloquant-pdf”没有打印。");
}
