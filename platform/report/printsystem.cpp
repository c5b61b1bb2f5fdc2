#include "platform/report/printsystem.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cups/cups.h>

namespace {

bool serverAnswers() {
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

class CupsPrintSystem : public PrintSystem {
public:
    PrinterState state(const QString& printer) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        if (info.isNull())
            return serverAnswers() ? PrinterState::Unknown : PrinterState::NoServer;
        // Qt reads CUPS's printer-state: idle and printing are fine, stopped comes back as Error.
        const QPrinter::PrinterState s = info.state();
        return s == QPrinter::Error || s == QPrinter::Aborted ? PrinterState::Stopped : PrinterState::Ready;
    }

    // The pages become a PDF file, as Qt's CUPS engine makes them, and go to CUPS with the
    // options that engine would send; the job number CUPS answers is the proof it took the job.
    JobOutcome print(const PrintJob& job, const std::function<bool(QPrinter&)>& paint) override {
        QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/veloquant-XXXXXX.pdf"));
        if (!spool.open())
            return {JobOutcome::NotBegun, spool.errorString()};
        spool.close();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(spool.fileName());
        printer.setDocName(job.title);
        if (!paint(printer))
            return {JobOutcome::NotBegun, {}};

        cups_option_t* options = nullptr;
        int count =
            cupsAddOption("media", printer.pageLayout().pageSize().key().toUtf8().constData(), 0, &options);
        for (const auto& [name, value] : job.options)
            count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, &options);
        // A job goes to the queue; an instance ("queue/instance") only names saved options.
        const QByteArray queue = job.printer.section(u'/', 0, 0).toUtf8();
        const int id =
            cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), spool.fileName().toLocal8Bit().constData(),
                           job.title.toUtf8().constData(), count, options);
        cupsFreeOptions(count, options);
        if (id <= 0)
            return {JobOutcome::Refused, QString::fromUtf8(cupsLastErrorString())};
        return {JobOutcome::Accepted, {}};
    }
};

CupsPrintSystem cups;
PrintSystem* currentSystem = &cups;

} // namespace

PrintSystem& printSystem() {
    return *currentSystem;
}

void setPrintSystem(PrintSystem* replacement) {
    currentSystem = replacement ? replacement : &cups;
}
