#pragma once

#include <QString>
#include <QStringList>

struct BandedReport;

// What a reader of a printout sees: the text of each page of a PDF file as pdftotext reads it,
// the layout kept. Empty when pdftotext is missing or the file cannot be read.
QStringList pdfPages(const QString& path);

// The report drawn into a PDF file in a temporary folder and read back page by page (the file
// is kept as a snapshot when VQ_SNAPSHOT_DIR is set).
QStringList reportPages(const BandedReport& report);

// Whether pdftotext can be run here.
bool pdfTextAvailable();
