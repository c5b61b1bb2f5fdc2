#pragma once

#include "cashier/listing.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A settled station bill put back to unsettled (已结帐单置未结帐): what its checkout wrote is
// undone in one transaction. Its lines go back to the open lines of its stations without their
// discounts, its stations are occupied by it again, its commissions go, the stock its checkout
// took comes back, the card that paid gets back what its stored value paid and loses the points
// the bill gave it, and the bill's settled lines, summary, member voucher and points rows go.
// The bill can then be settled again as it was, by the cashier list and the checkout.
namespace reversal {


// What the window looks for: the bill number, and a date range that narrows the lines shown
// (an invalid date bounds nothing).
struct Filter {
    QString reallsh;
    QDateTime from, to;
};
Listing linesOf(const Filter& filter); // the lines shown, in iid order

// The bill under view, as the query found it.
struct View {
    QString reallsh;  // as stored
    QString fjh;      // the station of its first line shown
    double linesTotal = 0; // the lines' amounts after discount, as shown
    bool hasSummary = false;
    QString jzfs, khkh, sfybz;
    double zjje = 0, fpje = 0, sgsryhje = 0;
    double cardBalance = 0; // of the card (or unit) number the bill names; 0 when no card has it
    // 实收金额: what the shown lines charged less the discount amount.
    double received() const { return linesTotal - sgsryhje; }
};
// nullopt when no line is found. Throws DbError.
std::optional<View> findBill(Database& db, const Filter& filter);

// Puts the bill under view back to unsettled. `stockMode`: whether checkout takes stock now,
// for a bill settled before the bill kept whether its checkout took it. Refusals (UserError,
// nothing written): a station of the bill that is not free (occupied, reserved, or gone), a
// card of the bill that no longer exists, and a bill that another desk put back, paid later
// or changed since it was shown. A failure of the database throws DbError, having written
// nothing.
void reopenBill(Database& db, const View& shown, bool stockMode);

QString stationBusyMessage(const QString& fjh);
inline const QString kGoneMessage = QStringLiteral("此结帐单已经置成未结帐（可能在其他收银台），不能重复操作！");
inline const QString kChangedMessage = QStringLiteral("此结帐单已经变动（可能在其他收银台），请重新查询！");
QString cardGoneMessage(const QString& khkh);

} // namespace reversal
