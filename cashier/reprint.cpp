/*
 * Rebuilds a station receipt by reading a settled bill from two places: its lines give the heading
 * and the body, its summary row in ftxhhzb gives the mode and the amounts. Both receipt functions
 * start from the same base made from the lines, then read the summary and append the amounts in
 * the order they are to be printed. The bill list is handed back as SQL text with a function that
 * binds its parameters, so the two halves must agree on which dates were given.
 */
#include "cashier/reprint.h"

#include "cashier/billlines.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "shell/helpers.h"

namespace reprint {

using billlines::BillLine;

// The typed number becomes a prefix pattern: "12" is bound as "12%" and finds 12, 120 and 1234,
// and no number at all is bound as "%". A date condition enters the text only when that date is
// valid.
Listing bills(const Filter& f) {
    QString conditions;
    if (f.from.isValid())
        conditions += QStringLiteral(" and djrq>= :djrq1");
    if (f.to.isValid())
        conditions += QStringLiteral(" and djrq<= :djrq2");
    // The filter is captured by value, so the binding can run after the caller's filter is gone.
    // It repeats the validity tests used for the text, which keeps placeholders and bound values
    // in step.
    return {QStringLiteral("select * from ftxhhzb where reallsh like :reallsh%1 order by iid").arg(conditions),
            [f](Query& q) {
                q.bind(QStringLiteral("reallsh"), f.number + u'%');
                if (f.from.isValid())
                    q.bindDateTime(QStringLiteral("djrq1"), f.from);
                if (f.to.isValid())
                    q.bindDateTime(QStringLiteral("djrq2"), f.to);
            }};
}

namespace {

// The header and the lines, from the bill's first line in receipt order.
stationreceipt::Receipt fromLines(Database& db, const QString& reallsh, const basedata::ReceiptHeader& header) {
    // A bill without lines keeps the company heading and leaves the station, times and names at
    // their defaults. With lines, these come from the first one in receipt order, also when the
    // bill covers several stations.
    stationreceipt::Receipt r;
    r.companyName = header.companyName;
    r.secondLine = header.secondLine;
    r.lines = billlines::inReceiptOrder(billlines::settledLines(db, reallsh));
    if (!r.lines.isEmpty()) {
        const BillLine& first = r.lines.first();
        r.station = first.fjh;
        r.startTime = timestampText(first.djsj);
        r.status = first.jzfs;
        r.billNumber = first.reallsh;
        r.waiter = first.fwy;
        r.persons = QString::number(first.rs);
        r.settler = first.jzr;
        r.manualNumber = first.sgdh;
    }
    return r;
}

struct Stored {
    bool found = false;
    QString jzfs;
    double xsje = 0, zkhje = 0, sgsryhje = 0, zjje = 0;
};

// Without a summary row the result has an empty mode and zero amounts, so receiptOf then falls to
// the plain layout with a total of 0.
Stored storedBill(Database& db, const QString& reallsh) {
    Query q(db, QStringLiteral("select jzfs,xsje,zkhje,sgsryhje,zjje from ftxhhzb where reallsh= :n"));
    q.bind(QStringLiteral("n"), reallsh).exec();
    if (!q.next())
        return {};
    return {true, q.text(QStringLiteral("jzfs")), q.number(QStringLiteral("xsje")), q.number(QStringLiteral("zkhje")),
            q.number(QStringLiteral("sgsryhje")), q.number(QStringLiteral("zjje"))};
}

} // namespace

stationreceipt::Receipt receiptOf(Database& db, const QString& reallsh, const basedata::ReceiptHeader& header) {
    stationreceipt::Receipt r = fromLines(db, reallsh, header);
    const Stored bill = storedBill(db, reallsh);
    r.memberLayout = bill.jzfs == QStringLiteral("储值卡结帐");
    if (r.memberLayout) {
        Query voucher(db, QStringLiteral("select khkh,yye,xye from xhpzhhz where xhpzh= :n order by iid"));
        voucher.bind(QStringLiteral("n"), reallsh).exec();
        // The balances come from the bill's first voucher by iid; without a voucher the card
        // number and both balances stay unset, while the member layout is kept.
        if (voucher.next()) {
            r.cardNumber = voucher.text(QStringLiteral("khkh"));
            r.balanceBefore = numberText(voucher.number(QStringLiteral("yye")));
            r.balanceAfter = numberText(voucher.number(QStringLiteral("xye")));
        }
        r.amounts.append({QStringLiteral("折扣后总金额："), numberText(bill.zkhje)});
    } else {
        r.amounts.append({QStringLiteral("消费总金额"), numberText(bill.zkhje)});
    }
    // In this mode zjje is a part of the total paid by voucher, not a reduction, so it is printed
    // in place of the discount. In the other modes zkhje already has sgsryhje taken off: 100
    // payable with 10 off is stored as 90 and 10 by a later payment, and both are printed.
    if (bill.jzfs == QStringLiteral("现金+赠卷")) {
        if (roundMoney(bill.zjje) != 0)
            r.amounts.append({QStringLiteral("其中赠卷金额"), numberText(bill.zjje)});
    } else if (roundMoney(bill.sgsryhje) != 0) {
        r.amounts.append({QStringLiteral("优惠金额："), numberText(bill.sgsryhje)});
    }
    return r;
}

stationreceipt::Receipt arrearsReceiptOf(Database& db, const QString& reallsh,
                                         const basedata::ReceiptHeader& header) {
    stationreceipt::Receipt r = fromLines(db, reallsh, header);
    const Stored bill = storedBill(db, reallsh);
    // The mode comes from the summary here, replacing the one fromLines took from the first line.
    // The number shown becomes that line's zdlsh instead of reallsh.
    r.status = bill.jzfs;
    if (!r.lines.isEmpty())
        r.billNumber = r.lines.first().zdlsh;
    r.amounts.append({QStringLiteral("消费总金额"), numberText(bill.xsje)});
    // Rounding first keeps a residue too small for the money format from printing a zero discount.
    // With xsje 100, sgsryhje 10 and zkhje 90 three amounts are printed; without a discount the
    // first one stands alone.
    if (roundMoney(bill.sgsryhje) != 0) {
        r.amounts.append({QStringLiteral("优惠金额："), numberText(bill.sgsryhje)});
        r.amounts.append({QStringLiteral("优惠后总金额:"), numberText(bill.zkhje)});
    }
    return r;
}

} // namespace reprint
