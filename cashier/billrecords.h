#pragma once

#include "cashier/billlines.h"
#include "cashier/checkout.h"
#include "platform/db/database.h"

#include <optional>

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

// One row of the bill summary (ftxhhzb), as a checkout or a later payment writes it.
struct Summary {
    QString fjh, fjmc;
    billlines::BillLine first; // gives zdlsh, sgdh, rs, czy, yfhdj and fwy
    QDateTime djsj, djrq;
    double xsje = 0, zkd = 10, zkhje = 0;
    QString khkh;
    double btje = 0, cbje = 0, qtje = 0; // the bar, kitchen and other sums
    double zjje = 0, sgsryhje = 0, fpje = 0;
    QString jzfs;
    QDateTime jzsj;
    QString jzr, reallsh;
    std::optional<double> xjjer, yhkjer, qdjer; // cash, bank card, signed: unset stays null
    // jkc: whether the checkout took the bill's items out of stock, so that a reversal gives
    // back exactly what was taken (unknown for bills settled before it was kept).
    std::optional<bool> stockTaken;
    QString sfybz = QStringLiteral("否"); // "是" once paid later
};
void insertSummary(Database& db, const Summary& summary);

// The sums of the lines whose main category is bar, kitchen or other: of their amounts after
// discount, or before (the cash-and-voucher mode books the amounts before discount).
void setCategorySums(Summary& summary, const QList<billlines::BillLine>& lines, bool beforeDiscount);

// The bill summary of a checkout: `first` is the first line in xl, iid order, `station` the
// first picked station, `payerKey` the card or signing-unit number (empty: the first line's khkh).
void writeSummary(Database& db, const checkout::Request& request, const checkout::Result& result,
                  const billlines::BillLine& first, const checkout::ShownStation& station,
                  const QString& payerKey);

// A commission row for each line whose item pays one, and, when the checkout takes stock,
// the sold quantity out of the stock of each stock-kept item (a line taken back puts it back).
void writeCommissionAndStock(Database& db, const checkout::Result& result,
                             const billlines::ItemRuleMap& rules, bool stockDecrement);

// The points the bill earns on the card: the amounts after discount of the `lines` of
// point-earning items × the card type's rate, at the places of platform/amounts.h. Booked
// (xfjfhzb and the card's kdhzjf, relative) when above 0; returned.
double bookPoints(Database& db, const QString& billNumber, const QList<billlines::BillLine>& lines,
                  const billlines::ItemRuleMap& rules, const PayingCard& card, const QString& operatorName,
                  const QDate& day);

// The member consumption voucher (xhpzhhz) of a card payment.
void writeMemberVoucher(Database& db, const checkout::Request& request, const checkout::Result& result,
                        const PayingCard& card, const billlines::BillLine& first);

} // namespace billrecords
