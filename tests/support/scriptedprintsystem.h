#pragma once

#include "platform/report/printsystem.h"

#include <QMap>
#include <QPrinter>
#include <QTemporaryDir>

// The print system for tests: printers by name with their state (a name not listed is
// unknown), and each job drawn into a PDF file of its own and then accepted or refused as
// `next` says. A job told NotBegun gets a printer with nowhere to write, whose painter really
// does not begin. Installed for its lifetime.
class ScriptedPrintSystem : public PrintSystem {
public:
    struct Job {
        PrintJob job;
        QString pdf; // the pages the printer was given
    };

    ScriptedPrintSystem() { setPrintSystem(this); }
    ~ScriptedPrintSystem() override { setPrintSystem(nullptr); }

    PrinterState state(const QString& printer) override {
        return printers.value(printer, PrinterState::Unknown);
    }

    JobOutcome print(const PrintJob& job, const std::function<bool(QPrinter&)>& paint) override {
        ++attempts;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = dir_.filePath(QStringLiteral("job-%1.pdf").arg(attempts));
        printer.setOutputFileName(next.kind == JobOutcome::NotBegun ? dir_.filePath("no-such-folder/job.pdf")
                                                                    : pdf);
        if (!paint(printer))
            return {JobOutcome::NotBegun, {}};
        if (next.kind == JobOutcome::Accepted)
            jobs.append({job, pdf});
        return next;
    }

    QMap<QString, PrinterState> printers;
    JobOutcome next;  // what every job gets; accepted unless a test says otherwise
    QList<Job> jobs;  // the jobs accepted
    int attempts = 0; // the jobs drawn, accepted or not

private:
    QTemporaryDir dir_;
};
