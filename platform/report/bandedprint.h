#pragma once

#include "platform/report/bandedreport.h"
#include "platform/report/reportoutput.h"

// The Qt output of banded reports, behind ReportOutput::printReport and previewReport.

// Prints the report without a dialog on the target's printer or, when it names none, as a
// PDF file "<job>-<yyyyMMdd-HHmmss>.pdf" in its folder.
void printReportOn(const BandedReport& report, const PrintTarget& target, const QString& jobName);

// The print preview window (zoom, page through, print), run through the dialogs seam.
void previewReportOn(const BandedReport& report, const PrintTarget& target, const QString& jobName);
