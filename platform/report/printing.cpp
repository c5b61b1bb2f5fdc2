/*
 * Wraps an HTML page or a banded report in a PrintDocument, whose paint closure draws the pages on
 * whatever QPrinter it is given, and sends that document to a printer, a named PDF file or the
 * print folder. All these outputs draw through paintDocument. When printOnPrinter or printToFile
 * fails, keepAndTell runs the closure again into a fresh PDF, so a closure must be repeatable and
 * must own its data. The folder comes from the one shared PrintTarget, read at each use.
 */
#include "platform/report/printing.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/bandedreport.h"
#include "platform/report/reportoutput.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace {

// printTarget() hands out a reference to this object, so a holder sees later setPrintTarget calls.
PrintTarget target;

QString printFolder() {
    return target.pdfFolder.isEmpty() ? QDir::tempPath() : target.pdfFolder;
}

// The pages go into the print folder and the operator learns why and where: nothing that
// was meant for paper is lost.
void keepAndTell(const PrintDocument& doc, const QString& why) {
    // An empty path means the folder could not be created, and the write is then skipped. The kept
    // file holds every page, even when the failed print was limited to some ranges.
    const QString path = printFolderFile(doc.jobName);
    const QString kept =
        !path.isEmpty() && writePdfFile(doc, path)
            ? QStringLiteral("打印内容已保存为 PDF 文件：\n%1").arg(QDir::toNativeSeparators(path))
            : QStringLiteral("打印内容也没能保存为 PDF 文件（打印文件夹“%1”不能写入）。")
                  .arg(QDir::toNativeSeparators(printFolder()));
    showMessage(why + u'\n' + kept, applicationTitle(), MessageIcon::Warning);
}

QString whyNotPrinted(PrinterState state, const QString& printer) {
    switch (state) {
    case PrinterState::Unknown:
        return QStringLiteral("找不到打印机“%1”，没有打印。").arg(printer);
    case PrinterState::Stopped:
        return QStringLiteral("打印机“%1”已停止，没有打印。").arg(printer);
    case PrinterState::NoServer:
        return QStringLiteral("打印服务（CUPS）没有响应，打印机“%1”没有打印。").arg(printer);
    // Ready has no message; printOnPrinter asks for one only in the other states.
    case PrinterState::Ready:
        break;
    }
    return {};
}

} // namespace

const PrintTarget& printTarget() {
    return target;
}

void setPrintTarget(const PrintTarget& t) {
    target = t;
}

namespace {

// Works in printer dots: at 254 dpi there are 10 dots per mm, so an 80 mm page with 3 mm margins
// lays its text out 740 dots wide. The paper is set before the painter begins, because the first
// page takes its size from then.
bool paintHtml(QPrinter& printer, const QString& html, const PageSetup& page, const QPageRanges& ranges) {
    const double widthMm = page.widthMm > 0 ? page.widthMm : 80;
    const double dotsPerMm = printer.resolution() / 25.4;
    QTextDocument text;
    // Must precede any measuring: fonts are then sized at the printer's resolution, the unit of
    // contentWidth and of the height read below.
    text.documentLayout()->setPaintDevice(&printer);
    text.setDocumentMargin(0);
    text.setHtml(html);
    const double contentWidth = (widthMm - 2 * page.marginMm) * dotsPerMm;
    text.setTextWidth(contentWidth);
    double heightMm = page.heightMm;
    // A roll's length is known only after the text has wrapped at contentWidth: content height,
    // both margins and 1 mm of slack.
    if (heightMm <= 0)
        heightMm = text.size().height() / dotsPerMm + 2 * page.marginMm + 1;
    printer.setPageSize(
        QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(page.marginMm, page.marginMm, page.marginMm, page.marginMm),
                           QPageLayout::Millimeter);
    const double pageHeight = (heightMm - 2 * page.marginMm) * dotsPerMm;
    text.setPageSize(QSizeF(contentWidth, pageHeight));

    // A painter that does not begin draws nothing: stop here rather than paint on nothing.
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    bool first = true;
    for (int i = 0; i < text.pageCount(); ++i) {
        if (!ranges.isEmpty() && !ranges.contains(i + 1))
            continue;
        // Breaks go between drawn pages only, so with the range 3-4 page 3 lands on the first
        // sheet.
        if (!first)
            printer.newPage();
        first = false;
        painter.save();
        // The text is one tall strip; shifting it up by i page heights brings page i to the top of
        // the sheet.
        painter.translate(0, -i * pageHeight);
        text.drawContents(&painter, QRectF(0, i * pageHeight, contentWidth, pageHeight));
        painter.restore();
    }
    return painter.end();
}

} // namespace

PrintDocument htmlDocument(const QString& html, const PageSetup& page, const QString& jobName) {
    QTextDocument titled;
    titled.setHtml(html);
    // No setUpPage here, since paintHtml sets the paper itself once the height is known. The
    // closure copies html and page and so outlives the arguments.
    return {jobName,
            titled.metaInformation(QTextDocument::DocumentTitle),
            [html, page](QPrinter& p, const QPageRanges& ranges) { return paintHtml(p, html, page, ranges); },
            {}};
}

PrintDocument reportDocument(const BandedReport& report, const QString& jobName) {
    return {
        jobName, report.title,
        [report](QPrinter& p, const QPageRanges& ranges) { return paintBandedReport(p, report, ranges) > 0; },
        [report](QPrinter& p) { setReportPage(p, report); }};
}

bool paintDocument(QPrinter& printer, const PrintDocument& doc, const QPageRanges& ranges) {
    return doc.paint(printer, ranges);
}

bool writePdfFile(const PrintDocument& doc, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(doc.jobName);
    return paintDocument(printer, doc);
}

QString printFolderFile(const QString& jobName) {
    const QString folder = printFolder();
    if (!QDir().mkpath(folder))
        return {};
    const QString stamp = appclock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(QStringLiteral("%1-%2.pdf").arg(jobName, stamp));
    // The first name has no number; if it is taken, "-2" is tried, then "-3", until one is free.
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2-%3.pdf").arg(jobName, stamp).arg(n));
    return path;
}

bool printOnPrinter(const PrintDocument& doc, const QString& printer,
                    const QList<QPair<QString, QString>>& options, const QPageRanges& ranges) {
    // The name the installation gave, and no other: a printer that is not there is never
    // replaced by the default one.
    const PrinterState state = printSystem().state(printer);
    if (state != PrinterState::Ready) {
        keepAndTell(doc, whyNotPrinted(state, printer));
        return false;
    }
    // The lambda holds doc and ranges by reference, so a print system must call it before print()
    // returns, not store it.
    const JobOutcome outcome = printSystem().print(
        {printer, doc.jobName, options}, [&](QPrinter& p) { return paintDocument(p, doc, ranges); });
    switch (outcome.kind) {
    case JobOutcome::Accepted:
        return true;
    case JobOutcome::NotBegun:
        keepAndTell(doc, QStringLiteral("打印机“%1”没能开始打印，没有打印。").arg(printer));
        return false;
    case JobOutcome::Refused:
        keepAndTell(doc, outcome.reason.isEmpty()
                             ? QStringLiteral("打印机“%1”没有接受打印任务，没有打印。").arg(printer)
                             : QStringLiteral("打印机“%1”没有接受打印任务（%2），没有打印。")
                                   .arg(printer, outcome.reason));
        return false;
    }
    return false;
}

bool printToFile(const PrintDocument& doc, QPrinter& printer, const QPageRanges& ranges) {
    const QString path = printer.outputFileName();
    if (paintDocument(printer, doc, ranges))
        return true;
    keepAndTell(doc, QStringLiteral("文件“%1”不能写入。").arg(QDir::toNativeSeparators(path)));
    return false;
}

bool printToFolder(const PrintDocument& doc) {
    const QString path = printFolderFile(doc.jobName);
    if (!path.isEmpty() && writePdfFile(doc, path))
        return true;
    // Tells the operator directly instead of through keepAndTell, which would only try the same
    // folder again.
    showMessage(
        QStringLiteral("打印文件夹“%1”不能写入，没有打印。").arg(QDir::toNativeSeparators(printFolder())),
        applicationTitle(), MessageIcon::Warning);
    return false;
}
