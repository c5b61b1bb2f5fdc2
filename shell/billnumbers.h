#pragma once

#include "platform/db/database.h"

#include <QString>

// The next bill number: a two-letter prefix, today's date (the clock's, not the business
// date) as yymmdd, the logged-in operator's three-character id and a five-digit serial one
// above the largest number with the same prefix, day and operator ("00001" first), e.g.
// XH26121500100001. Every number is registered in bill_numbers as it is taken, so no other
// desk, not even one of the same operator, can take it: inside the caller's transaction it is
// released when that rolls back; outside one (a number shown when a bill starts) it stays
// taken whether or not its bill is written.
//
// Throws UserError, before anything is written, when the day's serials of that operator
// are used up (99999 reached) or the largest stored number has no five-digit serial;
// DbError when the lookup fails.
QString nextConsumptionBillNumber(Database& db); // "XH", from js_jsmxb.djh
QString nextGoodsBillNumber(Database& db);       // "SP", from js_spxhmxb.djh
QString nextCheckoutBillNumber(Database& db);    // "XH", from zdlshb.zdlsh; the caller registers it

// The next top-up voucher number, for the top-up and for the voucher row of a member card
// issued: "CZ", the business date (not the clock's) as yymmdd, the operator's id and a
// four-digit serial ("0001" first) from czpzb.czpzh, e.g. CZ2612160010001. Throws UserError
// past 9999 or after a stored number without a four-digit serial; DbError when the lookup fails.
QString nextTopUpVoucherNumber(Database& db);

// The numbers of stock documents: "RK" from cprkbbak.djh (stock-in), "CK" from cpckbbak.djh
// (stock-out), taken and registered as above inside the save's transaction. A stored number
// of the day without a five-digit serial (typed by hand into an older number box) is passed
// over, so that it cannot stop the saves that follow.
QString nextStockInNumber(Database& db);
QString nextStockOutNumber(Database& db);
// The number the next save would take, as the window shows it before the save. Nothing is
// registered: a save at another desk may take it first, and the save then takes the next.
QString upcomingStockInNumber(Database& db);
QString upcomingStockOutNumber(Database& db);
