/*
 * Turns a settled bill into database rows: its lines, a summary, commissions, stock changes,
 * points and a member voucher. It takes the amounts as the checkout left them, so the lines have
 * to be priced before they get here. Nothing here begins or commits a transaction; when a
 * statement throws, the rows written before it are left for the caller's transaction to undo. The
 * stock choice given to the commission and stock step has to equal the one in the request, because
 * the summary records the latter as what was taken.
 */
#include "cashier/billrecords.h"

#include "cashier/basedata.h"
#include "cashier/paymentmodes.h"
#include "platform/amounts.h"
#include "platform/db/query.h"

namespace billrecords {

using billlines::BillLine;
using paymentmodes::Group;

// The insert names iid, so a settled line is stored under the id it already carries. One statement
// is bound again for each line.
void writeLines(Database& db, const QList<BillLine>& lines) {
    Query q(db, billlines::insertStatement("ftxhmxb"));
    for (const BillLine& l : lines) {
        billlines::bind(q, l);
        q.exec();
    }
}

namespace {

// Categories are matched exactly. As other categories are skipped, the three sums together can be
// less than the bill's total.
double categorySum(const QList<BillLine>& lines, const QString& dl, bool beforeDiscount) {
    double sum = 0;
    for (const BillLine& l : lines)
        if (l.dl == dl)
            sum += beforeDiscount ? l.xsje : l.zkhje;
    return sum;
}

// Keeps "not booked" apart from "booked as 0": an unset amount is stored as null.
void bindOptionalMoney(Query& q, const QString& name, std::optional<double> amount) {
    if (amount)
        q.bindMoney(name, *amount);
    else
        q.bindNull(name);
}

} // namespace

// Replaces the three sums rather than adding to them, so a summary can be filled again from other
// lines.
void setCategorySums(Summary& s, const QList<BillLine>& lines, bool beforeDiscount) {
    s.btje = categorySum(lines, basedata::barCategory, beforeDiscount);
    s.cbje = categorySum(lines, basedata::kitchenCategory, beforeDiscount);
    s.qtje = categorySum(lines, basedata::otherCategory, beforeDiscount);
}

void insertSummary(Database& db, const Summary& s) {
    Query q(
        db,
        QStringLiteral(
            "insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,"
            "cbje,qtje,lsxje,zjje,sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf,xjjer,yhkjer,qdjer,jkc,sfybz) "
            "values(:fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,"
            ":cbje,:qtje,:lsxje,:zjje,:sgsryhje,:fpje,:jzfs,:jzsj,:jzr,:reallsh,:nyf,:xjjer,:yhkjer,:"
            "qdjer,:jkc,:sfybz)"));
    // Columns that describe a whole bill come from the summary, the rest from its first line;
    // yfhdj is therefore that line's unit price, not a total. nyf is the month of settlement, not
    // of opening: a bill opened on 31 March and settled on 1 April 2024 gets "202404". The capital
    // MM matters, since mm would give minutes.
    q.bind(QStringLiteral("fjh"), s.fjh)
        .bind(QStringLiteral("fjmc"), s.fjmc)
        .bind(QStringLiteral("zdlsh"), s.first.zdlsh)
        .bind(QStringLiteral("sgdh"), s.first.sgdh)
        .bindInt(QStringLiteral("rs"), s.first.rs)
        .bindDateTime(QStringLiteral("djsj"), s.djsj)
        .bindDateTime(QStringLiteral("djrq"), s.djrq)
        .bind(QStringLiteral("czy"), s.first.czy)
        .bindMoney(QStringLiteral("yfhdj"), s.first.yfhdj)
        .bindMoney(QStringLiteral("xsje"), s.xsje)
        .bindNumber(QStringLiteral("zkd"), s.zkd)
        .bindMoney(QStringLiteral("zkhje"), s.zkhje)
        .bind(QStringLiteral("fwy"), s.first.fwy)
        .bind(QStringLiteral("khkh"), s.khkh)
        .bindMoney(QStringLiteral("btje"), s.btje)
        .bindMoney(QStringLiteral("cbje"), s.cbje)
        .bindMoney(QStringLiteral("qtje"), s.qtje)
        .bindMoney(QStringLiteral("lsxje"), 0)
        .bindMoney(QStringLiteral("zjje"), s.zjje)
        .bindMoney(QStringLiteral("sgsryhje"), s.sgsryhje)
        .bindMoney(QStringLiteral("fpje"), s.fpje)
        .bind(QStringLiteral("jzfs"), s.jzfs)
        .bindDateTime(QStringLiteral("jzsj"), s.jzsj)
        .bind(QStringLiteral("jzr"), s.jzr)
        .bind(QStringLiteral("reallsh"), s.reallsh)
        .bind(QStringLiteral("nyf"), s.jzsj.toString(QStringLiteral("yyyyMM")))
        .bind(QStringLiteral("sfybz"), s.sfybz);
    bindOptionalMoney(q, QStringLiteral("xjjer"), s.xjjer);
    bindOptionalMoney(q, QStringLiteral("yhkjer"), s.yhkjer);
    bindOptionalMoney(q, QStringLiteral("qdjer"), s.qdjer);
    // Three states are stored: taken, not taken, and null when the summary does not say.
    if (s.stockTaken)
        q.bindBool(QStringLiteral("jkc"), *s.stockTaken);
    else
        q.bindNull(QStringLiteral("jkc"));
    q.exec();
}

// Fills a summary from the checkout's result and inserts it. Amounts that belong to the whole bill
// come from the result; the opening times come from the first line.
void writeSummary(Database& db, const checkout::Request& request, const checkout::Result& result,
                  const BillLine& first, const checkout::ShownStation& station, const QString& payerKey) {
    const Group group = paymentmodes::groupOf(result.mode);
    const double d = result.discountAmount;
    Summary s;
    s.fjh = station.fjh;
    s.fjmc = station.fjmc;
    s.first = first;
    s.djsj = first.djsj;
    s.djrq = first.djrq;
    s.xsje = result.total;
    s.zkd = result.rate;
    s.zkhje = result.net;
    s.khkh = payerKey.isEmpty() ? first.khkh : payerKey;
    setCategorySums(s, result.lines, false);
    // The whole discount goes into one of two columns and the other gets 0: a discount of 20 is
    // zjje 20 in the cash-and-voucher group and sgsryhje 20 in every other group.
    s.zjje = group == Group::CashAndVoucher ? d : 0;
    s.sgsryhje = group == Group::CashAndVoucher ? 0 : d;
    s.fpje = request.invoiceAmount;
    s.jzfs = paymentmodes::text(result.mode);
    s.jzsj = request.now;
    s.jzr = request.operatorName;
    s.reallsh = result.billNumber;
    // Cash, bank card and signed amounts are booked in the cash-like and signed-bill modes only.
    if (group == Group::CashLike) {
        // With a net of 80, UnionPay gives yhkjer 80 and xjjer 0, and the other modes of this
        // group give the reverse. In groups that neither branch handles, the three amounts stay
        // unset and are stored as null.
        s.xjjer = result.mode == paymentmodes::UnionPay ? 0 : result.net;
        s.yhkjer = result.mode == paymentmodes::UnionPay ? result.net : 0;
        s.qdjer = 0;
    } else if (group == Group::Signed) {
        s.xjjer = s.yhkjer = 0;
        s.qdjer = result.net;
    }
    // Always set here, so a summary written by a checkout has a definite yes or no in jkc.
    s.stockTaken = request.stockDecrement;
    insertSummary(db, s);
}

// Both steps follow the item's rules alone, so free lines pass through them like paid ones. An
// item missing from the rules has commission 0 and no stock kept, and writes nothing.
void writeCommissionAndStock(Database& db, const checkout::Result& result,
                             const billlines::ItemRuleMap& rules, bool stockDecrement) {
    Query commission(db, QStringLiteral("insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                                        "values(:ygxm,:xmmc,:sl,:dwtcje,:ztcje,:rq,:zdlsh,:xmdj)"));
    // Relative to the stock stored: a stock-in at another desk meanwhile is kept.
    Query stock(db, QStringLiteral("update cpkcb set kcsl=kcsl- :sl where xmmc= :xmmc"));
    for (const BillLine& l : result.lines) {
        const billlines::ItemRules r = billlines::rulesOf(rules, l);
        if (r.commission > 0) {
            // The commission row carries the printed name xmmcbz, whereas stock is matched by the
            // item name xmmc. The total is quantity × commission per unit: 3 at 2.5 gives 7.5, and
            // a returned quantity of -1 gives -2.5, which offsets the earlier sale.
            commission.bind(QStringLiteral("ygxm"), l.fwy)
                .bind(QStringLiteral("xmmc"), l.xmmcbz)
                .bindNumber(QStringLiteral("sl"), l.sl)
                .bindMoney(QStringLiteral("dwtcje"), r.commission)
                .bindMoney(QStringLiteral("ztcje"), l.sl * r.commission)
                .bindDateTime(QStringLiteral("rq"), l.djrq)
                .bind(QStringLiteral("zdlsh"), result.billNumber)
                .bindMoney(QStringLiteral("xmdj"), l.yfhdj);
            commission.exec();
        }
        // The quantity is subtracted with its sign: a stock of 10 becomes 7 after selling 3, and
        // 11 after a quantity of -1.
        if (stockDecrement && r.stockKept) {
            stock.bindNumber(QStringLiteral("sl"), l.sl).bind(QStringLiteral("xmmc"), l.xmmc);
            stock.exec();
        }
    }
}

// Adds up the discounted amounts first and takes the percentage once, so rounding happens on the
// bill and not per line. An earning amount of 250 at a rate of 2 percent gives 5 points.
double bookPoints(Database& db, const QString& billNumber, const QList<BillLine>& lines,
                  const billlines::ItemRuleMap& rules, const PayingCard& card, const QString& operatorName,
                  const QDate& day) {
    double earning = 0;
    for (const BillLine& l : lines)
        if (billlines::rulesOf(rules, l).earnsPoints)
            earning += l.zkhje;
    const double points = percentOf(earning, card.jfl, kAmountPlaces);
    // A bill that earns nothing, or whose returns outweigh its sales, leaves no row and does not
    // touch the card.
    if (points <= 0)
        return 0;
    Query row(db, QStringLiteral(
                      "insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values(:reallsh,:khkh,:bcjf,:rq,:czy)"));
    row.bind(QStringLiteral("reallsh"), billNumber)
        .bind(QStringLiteral("khkh"), card.khkh)
        .bindPoints(QStringLiteral("bcjf"), points)
        .bindDate(QStringLiteral("rq"), day)
        .bind(QStringLiteral("czy"), operatorName);
    row.exec();
    // The sum is computed by the database from the stored points, so the card's total need not be
    // read beforehand. It must stay together with the row above, or the card's total and its
    // history would differ.
    Query raise(db, QStringLiteral("update fkb set kdhzjf=%1 where khkh= :khkh")
                        .arg(amountSql(QStringLiteral("kdhzjf+ :tt"))));
    raise.bindPoints(QStringLiteral("tt"), points).bind(QStringLiteral("khkh"), card.khkh);
    raise.exec();
    return points;
}

// Records both sides of the discount: xhje is the total before it and yhhje the net after it,
// while yhje is written as 0.
void writeMemberVoucher(Database& db, const checkout::Request& request, const checkout::Result& result,
                        const PayingCard& card, const BillLine& first) {
    Query q(db, QStringLiteral(
                    "insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,"
                    "xhje,kzk,kbz) values(:xhpzh,:khkh,:khmc,:yhhje,:xye,:jsr,:rq,:yye,:yhje,:sfzh,:drq,"
                    ":xhzt,:djh,:fd,:xhje,:kzk,:kbz)"));
    // The balances are filled in only for a stored-value payment: 500 before and 420 after give
    // yye 500 and xye 420. Any other card payment stores 0 in both, which does not mean that the
    // card is empty. rq takes the moment of payment and drq the business date, two separate inputs
    // of the request.
    q.bind(QStringLiteral("xhpzh"), result.billNumber)
        .bind(QStringLiteral("khkh"), card.khkh)
        .bind(QStringLiteral("khmc"), card.khmc)
        .bindMoney(QStringLiteral("yhhje"), result.net)
        .bindMoney(QStringLiteral("xye"), result.storedValue ? result.balanceAfter : 0)
        .bind(QStringLiteral("jsr"), request.operatorName)
        .bindDateTime(QStringLiteral("rq"), request.now)
        .bindMoney(QStringLiteral("yye"), result.storedValue ? result.balanceBefore : 0)
        .bindMoney(QStringLiteral("yhje"), 0)
        .bind(QStringLiteral("sfzh"), QStringLiteral("  "))
        .bindDate(QStringLiteral("drq"), request.businessDate)
        .bind(QStringLiteral("xhzt"), QStringLiteral("正常消费"))
        .bind(QStringLiteral("djh"), first.sgdh)
        .bind(QStringLiteral("fd"), request.branch)
        .bindMoney(QStringLiteral("xhje"), result.total)
        .bindNumber(QStringLiteral("kzk"), card.zk)
        .bind(QStringLiteral("kbz"), card.kbz);
    q.exec();
}

} // namespace billrecords
