#pragma once

#include "platform/db/database.h"
#include "platform/report/reporttemplate.h"

// Reads a report dataset whole: every row of the statement, columns by lower-case name.
QList<ReportRow> readReportRows(Database& db, const QString& statement);

// Loads the template file and prints it once with the header row (the dataset's first row,
// or an empty row) and the detail rows. False when it did not print as asked: a template that
// cannot be read, or a printer that failed (the pages are then kept as a PDF file). The
// operator has been told either way.
bool printTemplate(const QString& templatePath, const ReportRow& header, const QList<ReportRow>& lines,
                   const QString& jobName);
// Shows the print preview; false, and the operator told, when the template cannot be read.
bool previewTemplate(const QString& templatePath, const ReportRow& header, const QList<ReportRow>& lines,
                     const QString& jobName);
