#include "platform/report/printpreview.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/reportoutput.h"

#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Where the print dialog leaves the CUPS options it set (page set, pages per sheet, the
// printer's own options); Qt's CUPS engine reads them from the same place.
const auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The job options Qt's CUPS engine would send for what the print dialog set.
QList<QPair<QString, QString>> dialogOptions(QPrinter& printer) {
    QList<QPair<QString, QString>> options;
    if (printer.copyCount() > 1) {
        options.append({QStringLiteral("copies"), QString::number(printer.copyCount())});
        if (printer.collateCopies())
            options.append({QStringLiteral("Collate"), QStringLiteral("True")});
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.append({QStringLiteral("sides"), QStringLiteral("one-sided")});
        break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide:
        options.append({QStringLiteral("sides"), QStringLiteral("two-sided-long-edge")});
        break;
    case QPrinter::DuplexShortSide:
        options.append({QStringLiteral("sides"), QStringLiteral("two-sided-short-edge")});
        break;
    }
    const QStringList set = printer.printEngine()->property(cupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < set.size(); i += 2)
        options.append({set[i], set[i + 1]});
    return options;
}

} // namespace

PrintPreview::PrintPreview(const PrintDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("printPreview"));
    // The printout's own title; the job name is a file's, not for the operator.
    setWindowTitle(doc.title.isEmpty() ? QStringLiteral("打印预览") : doc.title);
    if (doc_.setUpPage)
        doc_.setUpPage(printer_);
    view_ = new QPrintPreviewWidget(&printer_, this);
    view_->setObjectName(QStringLiteral("pages"));
    connect(view_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { paintDocument(*p, doc_); });

    auto* tools = new QToolBar(this);
    const auto add = [&](const char* name, const QString& text, auto slot) {
        QAction* action = tools->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    add("print", QStringLiteral("打印"), [this] { print(); });
    tools->addSeparator();
    add("fitWidth", QStringLiteral("适合宽度"), [this] { view_->fitToWidth(); });
    add("fitPage", QStringLiteral("整页"), [this] { view_->fitInView(); });
    add("zoomIn", QStringLiteral("放大"), [this] { view_->zoomIn(); });
    add("zoomOut", QStringLiteral("缩小"), [this] { view_->zoomOut(); });
    tools->addSeparator();
    add("previousPage", QStringLiteral("上一页"),
        [this] { view_->setCurrentPage(view_->currentPage() - 1); });
    add("nextPage", QStringLiteral("下一页"), [this] { view_->setCurrentPage(view_->currentPage() + 1); });
    tools->addSeparator();
    add("close", QStringLiteral("关闭"), [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(view_);
    // A page's height where the screen has it; on a low screen what it has, with room left
    // for the window's title bar.
    resize(QSize(720, 800).boundedTo(screen()->availableGeometry().size() - QSize(40, 80)));
}

void PrintPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc_.jobName);
    // The file the dialog offers lies in the print folder, also when it shows a printer.
    printer.setOutputFileName(printFolderFile(doc_.jobName));
    // Only the installation's printer is chosen for the operator; when it is not there the
    // dialog starts on the file, not on some other printer.
    const QString configured = printTarget().printerName;
    if (!configured.isEmpty() && !QPrinterInfo::printerInfo(configured).isNull())
        printer.setPrinterName(configured);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (dialogs().runModal(dialog) != QDialog::Accepted)
        return;
    const QPageRanges ranges = printer.pageRanges();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printToFile(doc_, printer, ranges);
    else
        printOnPrinter(doc_, printer.printerName(), dialogOptions(printer), ranges);
    accept();
}
