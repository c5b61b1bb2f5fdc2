#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct BandedReport;

// The text of a PDF file as pdftotext (poppler-utils) reads it, what a reader of the paper
// would see; nullopt when pdftotext cannot run or cannot read the file.
std::optional<QString> pdfText(const QString& path);

// The same, page by page with the layout kept. Empty when pdftotext is missing or the file
// cannot be read.
QStringList pdfPages(const QString& path);

// The report drawn into a PDF file in a temporary folder and read back page by page (the file
// is kept as a snapshot when VQ_SNAPSHOT_DIR is set).
QStringList reportPages(const BandedReport& report);

// Whether pdftotext can be run here.
bool pdfTextAvailable();
