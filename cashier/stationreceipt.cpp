/*
 * Turns a finished checkout into the texts of a printed receipt and opens it in the preview.
 * ofCheckout() gathers the values into a Receipt, and headerRow() and lineRows() then turn that
 * into the named cells which the template reads. memberLayout, set once from the payment mode,
 * decides the template, the amount rows and the form of the line rows, so these stay in step.
 * Nothing here reads or writes the database.
 */
#include "cashier/stationreceipt.h"

#include "cashier/checkout.h"
#include "cashier/paymentmodes.h"
#include "platform/amounts.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/paths.h"
#include "platform/report/reportdata.h"
#include "platform/text/displaytext.h"
#include "shell/helpers.h"

namespace stationreceipt {

using billlines::BillLine;
using paymentmodes::Group;

namespace {

// The template draws at 96 pixels to the inch whatever the paper: a millimetre is 3.78 pixels.
int pixels(double mm) {
    // Adding 0.5 before the cut rounds to the nearest pixel: 10 mm gives 37.8 and so 38. This
    // holds for zero and above, which headerRow() ensures.
    return int(mm * 96 / 25.4 + 0.5);
}

const QString boldRow = QStringLiteral("font-weight: bold;");

ReportRow row(const QString& style, const QString& c1, const QString& c2, const QString& c3,
              const QString& c4, const QString& c5) {
    return {{QStringLiteral("s"), style}, {QStringLiteral("c1"), c1}, {QStringLiteral("c2"), c2},
            {QStringLiteral("c3"), c3},   {QStringLiteral("c4"), c4}, {QStringLiteral("c5"), c5}};
}

} // namespace

Receipt ofCheckout(const checkout::Request& request, const checkout::Result& result,
                   const QString& companyName, const QString& secondLine, int leftMarginMm) {
    Receipt r;
    const Group group = paymentmodes::groupOf(result.mode);
    r.memberLayout = group == Group::Card;
    r.companyName = companyName;
    r.secondLine = secondLine;
    r.station = request.shown.stations.value(0).fjh;
    r.billNumber = result.billNumber;
    r.lines = result.lines;
    // The waiter, start, guests, settler and manual number are taken from the first line to stand
    // for the whole bill; without lines they stay empty.
    if (!r.lines.isEmpty()) {
        const BillLine& first = r.lines.first();
        r.waiter = first.fwy;
        r.startTime = timestampText(first.djsj);
        r.persons = QString::number(first.rs);
        r.settler = first.jzr;
        r.manualNumber = first.sgdh;
    }
    r.status = paymentmodes::text(result.mode);
    if (group == Group::Signed)
        r.status += QStringLiteral("    ") + result.unitEntry;
    r.leftMarginMm = leftMarginMm;

    const double d = result.discountAmount;
    // The amount is rounded before the comparison, so a remainder that rounds away to nothing does
    // not bring out the discount rows.
    const bool discounted = roundMoney(d) != 0;
    // At most three rows result, which is as many as headerRow() passes on. On the plain receipt
    // an afterDiscount of 100, a discountAmount of 10 and a net of 90 print as 100, 10 and 90;
    // without a discount only the 100 is printed.
    if (r.memberLayout) {
        r.cardNumber = result.cardNumber;
        if (result.storedValue) {
            r.balanceBefore = numberText(result.balanceBefore);
            r.balanceAfter = numberText(result.balanceAfter);
        }
        r.amounts.append({QStringLiteral("折扣后总金额："), numberText(result.net)});
    } else {
        r.amounts.append(
            {group == Group::Signed ? QStringLiteral("折扣后总金额") : QStringLiteral("消费总金额"),
             numberText(result.afterDiscount)});
    }
    if (discounted) {
        r.amounts.append(
            {group == Group::CashAndVoucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额："),
             numberText(d)});
        r.amounts.append({QStringLiteral("优惠后总金额:"), numberText(result.net)});
    }
    return r;
}

// One millimetre is taken off the margin and the result held at zero or above: a margin of 0 or 1
// gives 0 pixels, and 11 gives 10 mm, or 38 pixels.
ReportRow headerRow(const Receipt& r, const QDateTime& printedAt) {
    ReportRow h{{QStringLiteral("gsmc"), r.companyName},
                {QStringLiteral("dz"), r.secondLine},
                {QStringLiteral("fjh"), r.station},
                {QStringLiteral("reallsh"), r.billNumber},
                {QStringLiteral("fwy"), r.waiter},
                {QStringLiteral("khkh"), r.cardNumber},
                {QStringLiteral("kssj"), r.startTime},
                {QStringLiteral("jzzt"), r.status},
                {QStringLiteral("rs"), r.persons},
                {QStringLiteral("dysj"), timestampText(printedAt)},
                {QStringLiteral("jzr"), r.settler},
                {QStringLiteral("sgdh"), r.manualNumber},
                {QStringLiteral("leftpx"), QString::number(pixels(std::max(r.leftMarginMm - 1, 0)))}};
    // A card without stored value prints neither balance row.
    const bool balances = !r.balanceBefore.isEmpty();
    h.insert(QStringLiteral("yyebt"), balances ? QStringLiteral("原余额：") : QString());
    h.insert(QStringLiteral("yye"), r.balanceBefore);
    h.insert(QStringLiteral("xyebt"), balances ? QStringLiteral("现余额：") : QString());
    h.insert(QStringLiteral("xye"), r.balanceAfter);
    // The total adds the same field as the subtotals in lineRows(), so the two agree.
    double total = 0;
    for (const BillLine& l : r.lines)
        total += l.zkhje;
    h.insert(QStringLiteral("zj"), moneyText(total));
    // value() returns an empty row past the end of the list, so the cells bt1 to bt3 and je1 to
    // je3 are set even when there are fewer amounts. A fourth amount would not be printed.
    for (int i = 0; i < 3; ++i) {
        const AmountRow a = r.amounts.value(i);
        h.insert(QStringLiteral("bt%1").arg(i + 1), a.caption);
        h.insert(QStringLiteral("je%1").arg(i + 1), a.value);
    }
    return h;
}

// The inner loop moves i on, so the outer one has no step of its own; it always takes at least one
// line, because the group name comes from the line at i. Lines of one xl must stand together, or
// the group would appear twice. For lines with xl A, A, B the plain layout gives 5 rows (3 lines,
// 2 subtotals) and the member layout 7, with a heading for each group.
QList<ReportRow> lineRows(const Receipt& r) {
    QList<ReportRow> rows;
    const auto money = [&r](double v) { return r.memberLayout ? moneyText(v) : numberText(v); };
    for (qsizetype i = 0; i < r.lines.size();) {
        const QString group = r.lines[i].xl;
        if (r.memberLayout)
            rows << row(boldRow, QStringLiteral("项目名称"), QStringLiteral("单价"), QStringLiteral("折扣点"),
                        QStringLiteral("数量"), QStringLiteral("金额"));
        double subtotal = 0;
        for (; i < r.lines.size() && r.lines[i].xl == group; ++i) {
            const BillLine& l = r.lines[i];
            rows << row(QString(), l.xmmcbz, money(l.yfhdj), numberText(l.zkd), numberText(l.sl),
                        money(l.zkhje));
            subtotal += l.zkhje;
        }
        rows << row(boldRow, group + QStringLiteral(" 小计栏："), QString(), QString(), QString(),
                    moneyText(subtotal));
    }
    return rows;
}

QString templatePath(bool memberLayout) {
    return paths::inProgramFolder(memberLayout ? QStringLiteral("report/fyjzdy.rmf")
                                               : QStringLiteral("report/jzdy.rmf"));
}

// The time printed is taken when the preview opens, not when the operator prints from it.
bool preview(const Receipt& receipt) {
    return previewTemplate(templatePath(receipt.memberLayout), headerRow(receipt, appclock::now()),
                           lineRows(receipt),
                           receipt.memberLayout ? QStringLiteral("fyjzdy") : QStringLiteral("jzdy"));
}

// Zero is a valid margin and is kept, as is 50; "51", "-1" or a text that is no whole number gives
// 1.
int leftMarginFromSetting(const QString& strleft) {
    const std::optional<int> mm = wholeNumber(strleft);
    return mm && *mm >= 0 && *mm <= 50 ? *mm : 1;
}

} // namespace stationreceipt
