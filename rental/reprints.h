#pragma once

#include "platform/db/database.h"
#include "platform/db/rowvalues.h"
#include "rental/receipts.h"

// The receipt of a settled consumption record again, from the record list, in the print
// preview. There are four: the member ride, the vehicle-card ride, the count-card charge and
// the vehicle-card ride paid by a member card.

// The one of the four that fits the record: paid by a member card for another card (jzkh),
// a count card's charge, a charge to a stored value, else a ride paid at the desk.
RideReceipt reprintReceiptOf(const RowValues& record);

// The receipt's buffer row from the record's own values (its own deposit, its operator), as
// the receipt's insert names them; the header is the receipt header setting.
ReportRow reprintRow(const RowValues& record);

// The record as stored now. Throws UserError when it is gone, DbError.
RowValues readRecord(Database& db, qint64 iid);

// Reads the record and previews the receipt. False when the template cannot be read (the
// operator has been told). Throws UserError, DbError.
bool previewReprint(Database& db, qint64 iid, RideReceipt receipt);
