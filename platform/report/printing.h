#pragma once

#include "platform/report/printsystem.h"
#include "platform/report/reporttemplate.h"

#include <QPageRanges>
#include <functional>

class QPrinter;
struct BandedReport;
struct PrintTarget;

// A document ready for paper: it draws its pages on a printer (only the pages in the ranges,
// when there are any) and says false when the painter did not begin or did not finish.
struct PrintDocument {
    QString jobName;
    QString title; // the printout's own title, as its preview shows it; may be empty
    std::function<bool(QPrinter&, const QPageRanges&)> paint;
    // The paper and orientation, set before a preview shows its first page; may be empty.
    std::function<void(QPrinter&)> setUpPage;
};

// A receipt or voucher rendered from its template: laid out at the printer's resolution, a page
// of zero height growing to the content as a receipt roll does.
PrintDocument htmlDocument(const QString& html, const PageSetup& page, const QString& jobName);
// A banded list printout on its own paper.
PrintDocument reportDocument(const BandedReport& report, const QString& jobName);

const PrintTarget& printTarget();

// Draws the document; false when the painter did not begin or did not finish.
bool paintDocument(QPrinter& printer, const PrintDocument& doc, const QPageRanges& ranges = {});

// Writes the document as a PDF file; false when the file could not be written.
bool writePdfFile(const PrintDocument& doc, const QString& path);

// A free file name for the document in the print folder: "<job>-<yyyyMMdd-HHmmss>[-n].pdf".
QString printFolderFile(const QString& jobName);

// Prints on a CUPS printer. A printer that is unknown or stopped, a server that does not answer,
// a painter that does not begin and a job CUPS refuses are each told to the operator, and the
// pages are kept as a PDF file in the print folder, which the message names. True when the job
// went to the printer.
bool printOnPrinter(const PrintDocument& doc, const QString& printer,
                    const QList<QPair<QString, QString>>& options = {}, const QPageRanges& ranges = {});

// Writes the document into the print folder, the output when the installation names no
// printer. A folder that cannot be written is told. True when the file was written.
bool printToFolder(const PrintDocument& doc);

// Writes the document through a printer set up for a PDF file. A file that cannot be written is
// told, and the pages go to the print folder instead. True when the file was written.
bool printToFile(const PrintDocument& doc, QPrinter& printer, const QPageRanges& ranges = {});
