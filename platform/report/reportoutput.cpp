#include "platform/report/reportoutput.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/printing.h"
#include "platform/report/printpreview.h"

namespace {

class QtReportOutput : public ReportOutput {
public:
    bool print(const QString& html, const PageSetup& page, const QString& jobName) override {
        const PrintDocument doc{html, page, jobName};
        if (printTarget().printerName.isEmpty())
            return printToFolder(doc);
        return printOnPrinter(doc, printTarget().printerName);
    }

    void preview(const QString& html, const PageSetup& page, const QString& jobName) override {
        PrintPreview dialog({html, page, jobName});
        dialogs().runModal(dialog);
    }
};

QtReportOutput qtOutput;
ReportOutput* current = &qtOutput;

} // namespace

ReportOutput& reportOutput() {
    return *current;
}

void setReportOutput(ReportOutput* replacement) {
    current = replacement ? replacement : &qtOutput;
}

bool writePdf(const QString& html, const PageSetup& page, const QString& path) {
    return writePdfFile({html, page, QString()}, path);
}
