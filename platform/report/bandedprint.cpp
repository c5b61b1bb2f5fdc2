/*
 * Sends a report to a named printer or a PDF file, or shows it in a preview; printer and preview
 * paint through the same paintBandedReport, so both follow one layout.
 */
#include "platform/report/bandedprint.h"

#include "platform/dialogs/dialogs.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

void printReportOn(const BandedReport& report, const PrintTarget& target, const QString& jobName) {
    if (!target.printerName.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(target.printerName);
        printer.setDocName(jobName);
        paintBandedReport(printer, report);
        return;
    }
    writeReportPdf(report, printFolderFile(jobName));
}

void previewReportOn(const BandedReport& report, const PrintTarget& target, const QString& jobName) {
    QPrinter printer(QPrinter::HighResolution);
    if (!target.printerName.isEmpty())
        printer.setPrinterName(target.printerName);
    printer.setDocName(jobName);
    // The paper before the window opens, so that it shows the report's orientation.
    printer.setPageLayout(
        QPageLayout(QPageSize(report.paper), report.orientation, report.marginsMm, QPageLayout::Millimeter));
    QPrintPreviewDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setWindowTitle(jobName);
    // The signal comes again whenever the preview has to be drawn anew, and the report is laid out
    // afresh for the printer handed in. The report is held by reference and must outlive the
    // dialog.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter* p) { paintBandedReport(*p, report); });
    dialogs().runModal(dialog);
}
