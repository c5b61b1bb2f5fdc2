#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QPrinter;

// One job for a CUPS printer. The options are CUPS job options beyond the page size, which
// comes from the pages themselves (copies, sides, what the print dialog set).
struct PrintJob {
    QString printer;
    QString title;
    QList<QPair<QString, QString>> options;
};

enum class PrinterState {
    Ready,
    Unknown,  // the print system has no printer of that name
    Stopped,  // the queue is stopped (cupsdisable, or a printer fault stopped it)
    NoServer, // the print server does not answer
};

struct JobOutcome {
    enum Kind { Accepted, NotBegun, Refused };
    Kind kind = Accepted;
    QString reason; // the print system's own words when it refused the job
};

// What the report output prints through. The CUPS one looks printers up in Qt's printer
// information and hands the drawn pages to CUPS itself: Qt's own CUPS engine drops CUPS's
// answer, so that QPrinter reports Idle after a job CUPS refused. Tests install their own.
class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    virtual PrinterState state(const QString& printer) = 0;
    // The pages are drawn by paint on the printer it is given; paint answers false when its
    // painter did not begin.
    virtual JobOutcome print(const PrintJob& job, const std::function<bool(QPrinter&)>& paint) = 0;
};

PrintSystem& printSystem();
void setPrintSystem(PrintSystem* replacement); // nullptr restores CUPS; the caller keeps ownership
