#pragma once

#include "cashier/basedata.h"
#include "cashier/listing.h"
#include "cashier/stationreceipt.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

// The station receipt of a settled bill printed again (帐单补打印), from what the bill stored:
// the member layout for a bill paid from a card's stored value, with the balances its member
// voucher showed; the plain layout for every other bill. Nothing is written.
namespace reprint {

// The settled bills whose number begins with the typed text (every bill for none), settled on
// the days from..to where they are given, in iid order.
struct Filter {
    QString number;
    QDateTime from, to; // an invalid date bounds nothing
};
Listing bills(const Filter& filter);

// The receipt of the bill, as its checkout printed it. Throws DbError.
stationreceipt::Receipt receiptOf(Database& db, const QString& reallsh, const basedata::ReceiptHeader& header);

// A bill in arrears as it stands, for a look before it is paid: the plain layout with its total
// before discount and, when it has one, its discount and its total after it.
stationreceipt::Receipt arrearsReceiptOf(Database& db, const QString& reallsh,
                                         const basedata::ReceiptHeader& header);

} // namespace reprint
