/*
 * Sends rendered HTML or a banded report to a printer, to a PDF file or to the preview window.
 * Each kind is first made into a PrintDocument, so that both share printOut and show from there
 * on. Callers reach the output through one replaceable pointer.
 */
#include "platform/report/reportoutput.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/printing.h"
#include "platform/report/printpreview.h"

namespace {

class QtReportOutput : public ReportOutput {
public:
    bool print(const QString& html, const PageSetup& page, const QString& jobName) override {
        return printOut(htmlDocument(html, page, jobName));
    }
    void preview(const QString& html, const PageSetup& page, const QString& jobName) override {
        show(htmlDocument(html, page, jobName));
    }
    bool printReport(const BandedReport& report, const QString& jobName) override {
        return printOut(reportDocument(report, jobName));
    }
    void previewReport(const BandedReport& report, const QString& jobName) override {
        show(reportDocument(report, jobName));
    }

private:
    static bool printOut(const PrintDocument& doc) {
        // The target is asked anew for each job; an empty printer name selects the print folder.
        if (printTarget().printerName.isEmpty())
            return printToFolder(doc);
        return printOnPrinter(doc, printTarget().printerName);
    }
    static void show(const PrintDocument& doc) {
        PrintPreview dialog(doc);
        dialogs().runModal(dialog);
    }
};

QtReportOutput qtOutput;
// Never null: it starts at the built-in output, and setReportOutput maps nullptr back to it. It
// does not own a replacement, which must therefore stay alive until another is set.
ReportOutput* currentOutput = &qtOutput;

} // namespace

ReportOutput& reportOutput() {
    return *currentOutput;
}

void setReportOutput(ReportOutput* replacement) {
    currentOutput = replacement ? replacement : &qtOutput;
}

bool writePdf(const QString& html, const PageSetup& page, const QString& path) {
    return writePdfFile(htmlDocument(html, page, QString()), path);
}
