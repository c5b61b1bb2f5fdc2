#pragma once

#include "platform/report/reporttemplate.h"

#include <QString>

// The ride receipts. Each is the one row of a buffer table in the scratch file, printed
// through its template from the report folder straight to the installation's printer (or a
// PDF file). The ride's writes come first and never depend on the receipt.
enum class RideReceipt {
    MemberStart,       // tb_fyksbb, report/fyksbb.rmf
    MemberSettlement,  // tb_fyjsbb, report/fyjsbb.rmf
    VehicleStart,      // tb_ffyksbb, report/qtksbb.rmf
    VehicleSettlement, // tb_ffyjsbb, report/qtjsbb.rmf
    CountCharge,       // tb_fyjsbb (its first 15 columns), report/fyjsbbc.rmf
    ManualConsumption, // tb_fyjsbb, report/sgbb.rmf
    // The reprints of a settled record, from the record list.
    MemberReprint,          // tb_fyjsbb, report/fyjsbb.rmf
    VehicleReprint,         // tb_ffyjsbb, report/qtjsbb.rmf
    CountReprint,           // tb_fyjsbb, report/fyjsbbc2.rmf
    VehicleByMemberReprint, // tb_ffyjsbb with the paying member card, report/qtjsbbfy.rmf
};

// The receipt's template in the program folder.
QString receiptTemplatePath(RideReceipt receipt);

// The buffer row's columns, in the order of the buffer's insert statement.
QStringList receiptColumns(RideReceipt receipt);

// Card types whose receipts print their amounts as 0: the count card and the period cards,
// whose settlements store none.
bool receiptShowsNoAmounts(const QString& klx);

// One copy: empties the buffer, writes `row` (values by lower-case column name: text,
// numbers, date-times; a missing value is NULL), waits one second, prints the template
// without preview and, when strkqx is "是", kicks the cash drawer. False when the receipt did
// not print (a missing template, a failing printer: the operator has been told, the pages of a
// failing printer kept as a PDF file). Throws DbError when the scratch file fails.
bool printRideReceipt(RideReceipt receipt, const ReportRow& row);

// The receipt of a per-use charge: empties the buffer, writes `row` and prints the template
// once, at once, without opening the cash drawer. Throws DbError when the scratch file fails.
void printReceiptOnce(RideReceipt receipt, const ReportRow& row);

// The receipts that open in the print preview (reprints, manual consumption): empties the
// buffer, writes `row` and shows the template as it would print, from where it can be printed.
// No copies, no pause, no cash drawer. False, the operator told, when the template cannot be
// read. Throws DbError when the scratch file fails.
bool previewReceipt(RideReceipt receipt, const ReportRow& row);

// The copies loop of a confirmed ride: nothing unless strdyr is "是"; else copiesSetting()
// copies, each a complete printRideReceipt, stopping at the first that does not print.
void printRideReceipts(RideReceipt receipt, const ReportRow& row);

// "报表设计": opens the receipt's template with the desktop's editor.
void openReceiptDesigner(RideReceipt receipt);
