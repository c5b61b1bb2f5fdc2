#pragma once

#include "platform/report/reporttemplate.h"

#include <QString>
#include <QStringList>

struct BandedReport;

// Where printed reports go. The Qt output prints without a dialog to the named printer, or,
// when the installation names none, writes each print as a PDF file into a folder; its
// preview is the print preview window, run through the dialogs seam. Tests install a
// recording output.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // One printed copy of a rendered document.
    virtual void print(const QString& html, const PageSetup& page, const QString& jobName) = 0;
    virtual void preview(const QString& html, const PageSetup& page, const QString& jobName) = 0;
    // A banded list printout (platform/report/bandedreport.h), drawn page by page: printed as
    // print() does, or shown in the print preview.
    virtual void printReport(const BandedReport& report, const QString& jobName) = 0;
    virtual void previewReport(const BandedReport& report, const QString& jobName) = 0;
};

struct PrintTarget {
    QString printerName; // a CUPS printer; empty = PDF files
    QString pdfFolder;   // where PDF prints go when there is no printer
};

ReportOutput& reportOutput();
void setReportOutput(ReportOutput* replacement); // nullptr restores the Qt output
void setPrintTarget(const PrintTarget& target);

// A free file name for a print in the print folder: "<job>-<yyyyMMdd-HHmmss>[-n].pdf".
QString printFolderFile(const QString& jobName);

// Writes a rendered document as a PDF file (also used to look at receipts).
void writePdf(const QString& html, const PageSetup& page, const QString& path);
