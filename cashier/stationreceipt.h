#pragma once

#include "cashier/billlines.h"
#include "platform/report/reporttemplate.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace checkout {
struct Request;
struct Result;
} // namespace checkout

// The station receipt (结算单) of a settled bill, in two layouts: the plain one
// (report/jzdy.rmf) and, for the card modes, the member one (report/fyjzdy.rmf) with the card
// number and its balances. A narrow column at the left of an A4 page: the company name and the
// title, the bill's particulars, the lines grouped by sub-category with a subtotal each (the
// member layout heads each group with the column captions), the grand total, the settler, the
// manual bill number, the amount rows and the second header line.
namespace stationreceipt {

struct AmountRow {
    QString caption;
    QString value;
};

struct Receipt {
    bool memberLayout = false;
    QString companyName, secondLine; // dycsb
    QString station, billNumber, waiter, startTime, status, persons, settler, manualNumber;
    QString cardNumber;                  // member layout
    QString balanceBefore, balanceAfter; // member layout; both empty for a card without stored value
    QList<billlines::BillLine> lines;    // in xl, iid order
    QList<AmountRow> amounts;            // the rows printed; an empty one prints nothing
    int leftMarginMm = 1;
};

// The receipt of a checkout, with the receipt header and the left margin in millimetres.
Receipt ofCheckout(const checkout::Request& request, const checkout::Result& result,
                   const QString& companyName, const QString& secondLine, int leftMarginMm);

// The template's header row (printed at `printedAt`) and its line rows: group heads, lines and
// group footers in print order, each with the cells c1 to c5 and the row's style.
ReportRow headerRow(const Receipt& receipt, const QDateTime& printedAt);
QList<ReportRow> lineRows(const Receipt& receipt);
QString templatePath(bool memberLayout);

// Opens the receipt in the print preview, from which the operator prints; returns when the
// preview is closed. False when the template could not be read (the operator was told).
bool preview(const Receipt& receipt);

// The left margin from the setting strleft: a whole number of millimetres; 1 when it is not one.
int leftMarginFromSetting(const QString& strleft);

} // namespace stationreceipt
