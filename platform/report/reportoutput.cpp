#include "platform/report/reportoutput.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/bandedprint.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace {

PrintTarget target;

// Lays the document out at the printer's resolution and draws it page by page. A page of
// zero height grows to the content, as a receipt roll does.
void printTo(QPrinter& printer, const QString& html, const PageSetup& page) {
    const double widthMm = page.widthMm > 0 ? page.widthMm : 80;
    const double dotsPerMm = printer.resolution() / 25.4;
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    const double contentWidth = (widthMm - 2 * page.marginMm) * dotsPerMm;
    doc.setTextWidth(contentWidth);
    double heightMm = page.heightMm;
    if (heightMm <= 0)
        heightMm = doc.size().height() / dotsPerMm + 2 * page.marginMm + 1;
    printer.setPageSize(
        QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(page.marginMm, page.marginMm, page.marginMm, page.marginMm),
                           QPageLayout::Millimeter);
    const double pageHeight = (heightMm - 2 * page.marginMm) * dotsPerMm;
    doc.setPageSize(QSizeF(contentWidth, pageHeight));

    QPainter painter(&printer);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        painter.translate(0, -i * pageHeight);
        doc.drawContents(&painter, QRectF(0, i * pageHeight, contentWidth, pageHeight));
        painter.restore();
    }
}

class QtReportOutput : public ReportOutput {
public:
    void print(const QString& html, const PageSetup& page, const QString& jobName) override {
        if (target.printerName.isEmpty()) {
            writePdf(html, page, printFolderFile(jobName));
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(target.printerName);
        printer.setDocName(jobName);
        printTo(printer, html, page);
    }

    void preview(const QString& html, const PageSetup& page, const QString& jobName) override {
        QPrinter printer(QPrinter::HighResolution);
        if (!target.printerName.isEmpty())
            printer.setPrinterName(target.printerName);
        printer.setDocName(jobName);
        QPrintPreviewDialog dialog(&printer);
        dialog.setObjectName(QStringLiteral("printPreview"));
        dialog.setWindowTitle(jobName);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter* p) { printTo(*p, html, page); });
        dialogs().runModal(dialog);
    }

    void printReport(const BandedReport& report, const QString& jobName) override {
        printReportOn(report, target, jobName);
    }
    void previewReport(const BandedReport& report, const QString& jobName) override {
        previewReportOn(report, target, jobName);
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

void setPrintTarget(const PrintTarget& t) {
    target = t;
}

QString printFolderFile(const QString& jobName) {
    const QString folder = target.pdfFolder.isEmpty() ? QDir::tempPath() : target.pdfFolder;
    QDir().mkpath(folder);
    const QString stamp = appclock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(jobName, stamp));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2-%3.pdf").arg(jobName, stamp).arg(n));
    return path;
}

void writePdf(const QString& html, const PageSetup& page, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printTo(printer, html, page);
}
