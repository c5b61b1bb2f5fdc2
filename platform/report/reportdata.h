#pragma once

#include "platform/db/database.h"
#include "platform/report/reporttemplate.h"

// Reads a report dataset whole: every row of the statement, columns by lower-case name.
QList<ReportRow> readReportRows(Database& db, const QString& statement);

// Loads the template file and prints it once with the header row (the dataset's first row,
// or an empty row) and the detail rows. A missing template prints nothing and says nothing.
// Returns whether anything was printed.
bool printTemplate(const QString& templatePath, const ReportRow& header, const QList<ReportRow>& lines,
                   const QString& jobName);
bool previewTemplate(const QString& templatePath, const ReportRow& header, const QList<ReportRow>& lines,
                     const QString& jobName);
