#pragma once

#include "platform/report/reporttemplate.h"

#include <QString>
#include <QStringList>

struct BandedReport;

// Where printed reports go. The Qt output prints without a dialog to the named printer, or,
// when the installation names none, writes each print as a PDF file into the print folder.
// A printer that is missing or fails is told to the operator and the pages are kept as a PDF
// file in the print folder instead (platform/report/printing.h). Its preview is the print
// preview window, run through the dialogs seam. Tests install a recording output.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // One printed copy of a rendered document. False when it did not come out as asked; the
    // operator has been told why, and where the pages were kept.
    virtual bool print(const QString& html, const PageSetup& page, const QString& jobName) = 0;
    virtual void preview(const QString& html, const PageSetup& page, const QString& jobName) = 0;
    // A banded list printout (platform/report/bandedreport.h), drawn page by page: printed as
    // print() is, with the same checks and the same fallback, or shown in the print preview.
    virtual bool printReport(const BandedReport& report, const QString& jobName) = 0;
    virtual void previewReport(const BandedReport& report, const QString& jobName) = 0;
};

struct PrintTarget {
    QString printerName; // a CUPS printer; empty = PDF files
    QString pdfFolder;   // the print folder: PDF prints, and the pages a failing printer left
};

ReportOutput& reportOutput();
void setReportOutput(ReportOutput* replacement); // nullptr restores the Qt output
void setPrintTarget(const PrintTarget& target);

// Writes a rendered document as a PDF file (also used to look at receipts). False when the
// file could not be written.
bool writePdf(const QString& html, const PageSetup& page, const QString& path);
