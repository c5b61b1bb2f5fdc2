#include "platform/report/reportoutput.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/pdftext.h"
#include "tests/support/scriptedprintsystem.h"

using namespace ridetest;
using namespace swipedesk;

// The ride receipts on a real printer path (the Qt output, the print system behind its seam).
class ReceiptPrinter : public SwipeDesk {
protected:
    void SetUp() override {
        SwipeDesk::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        output.reset(); // the Qt output, not the recording one
        setPrintTarget({"receipt80", folder()});
    }
    void TearDown() override {
        setPrintTarget({});
        SwipeDesk::TearDown();
    }

    QString folder() const { return QDir(home()).filePath("print"); }

    ScriptedPrintSystem cups;
};

// A printer that refuses the receipt does not undo the settlement: the ride is stored and
// ended, the operator is told once (not once per copy) where the receipt went, and the
// receipt is that PDF file in the print folder.
TEST_P(ReceiptPrinter, RefusedReceiptKeepsTheSettlement) {
    globalSettings->strjdyfs = "2";
    cups.printers.insert("receipt80", PrinterState::Ready);
    cups.next = {JobOutcome::Refused, "Destination \"receipt80\" is not accepting jobs."};
    ridingSince(opening);
    clock.set(opening.addSecs(41 * 60));
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormfyjs");
        click(d, "BitBtn1");
    });
    swipe("1001");

    Query rec(db(), "select * from js_jsmxb");
    rec.exec();
    ASSERT_TRUE(rec.next());
    EXPECT_EQ(rec.text("djh"), "XH26121600100001");
    EXPECT_EQ(card().sfzy, "否");

    const QStringList kept = QDir(folder()).entryList({"fyjsbb-*.pdf"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString pdf = QDir(folder()).filePath(kept.first());
    EXPECT_EQ(
        dialogs.messages(),
        QStringList("打印机“receipt80”没有接受打印任务（Destination \"receipt80\" is not accepting jobs.），"
                    "没有打印。\n打印内容已保存为 PDF 文件：\n" +
                    pdf));
    EXPECT_EQ(cups.attempts, 1) << "the second copy would fail alike";
    const std::optional<QString> text = pdfText(pdf);
    ASSERT_TRUE(text);
    for (const char* shown : {"快乐车行", "会员卡结束计时单", "1001", "张三"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(shown))) << shown << " in " << text->toStdString();
}

VQ_DB_TESTS(ReceiptPrinter);
