#pragma once

#include "cashier/billlines.h"
#include "cashier/checkout.h"
#include "platform/db/database.h"

// The records a checkout writes for a settled bill, inside the checkout's transaction: its
// lines, its summary and its side records. Each throws DbError.
namespace billrecords {

// The member card of a card payment, as read with its row locked.
struct PayingCard {
    QString khkh, khmc, klx, kbz;
    double ye = 0;
    double zk = 10; // the card type's discount
    double jfl = 0; // the card type's points rate, percent
};

// The settled lines into ftxhmxb.
void writeLines(Database& db, const QList<billlines::BillLine>& lines);

// The bill summary (ftxhhzb): `first` is the first line in xl, iid order, `station` the first
// picked station, `payerKey` the card or signing-unit number (empty: the first line's khkh).
void writeSummary(Database& db, const checkout::Request& request, const checkout::Result& result,
                  const billlines::BillLine& first, const checkout::ShownStation& station,
                  const QString& payerKey);

// A commission row for each line whose item pays one, and, when the checkout takes stock,
// the sold quantity out of the stock of each stock-kept item (a line taken back puts it back).
void writeCommissionAndStock(Database& db, const checkout::Result& result,
                             const billlines::ItemRuleMap& rules, bool stockDecrement);

// The points the bill earns on the card: the lines of point-earning items after discount × the
// card type's rate. Booked (xfjfhzb and the card's kdhzjf, relative) when above 0; returned.
double bookPoints(Database& db, const checkout::Result& result, const billlines::ItemRuleMap& rules,
                  const PayingCard& card, const QString& operatorName, const QDate& day);

// The member consumption voucher (xhpzhhz) of a card payment.
void writeMemberVoucher(Database& db, const checkout::Request& request, const checkout::Result& result,
                        const PayingCard& card, const billlines::BillLine& first);

} // namespace billrecords
