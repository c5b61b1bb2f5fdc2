#include "cashier/billrecords.h"

#include "cashier/paymentmodes.h"
#include "platform/db/query.h"

namespace billrecords {

using billlines::BillLine;
using paymentmodes::Group;

void writeLines(Database& db, const QList<BillLine>& lines) {
    Query q(db, billlines::insertStatement("ftxhmxb"));
    for (const BillLine& l : lines) {
        billlines::bind(q, l);
        q.exec();
    }
}

namespace {

double categorySum(const QList<BillLine>& lines, const QString& dl) {
    double sum = 0;
    for (const BillLine& l : lines)
        if (l.dl == dl)
            sum += l.zkhje;
    return sum;
}

void bindOptionalMoney(Query& q, const QString& name, std::optional<double> amount) {
    if (amount)
        q.bindMoney(name, *amount);
    else
        q.bindNull(name);
}

} // namespace

void writeSummary(Database& db, const checkout::Request& request, const checkout::Result& result,
                  const BillLine& first, const checkout::ShownStation& station, const QString& payerKey) {
    const Group group = paymentmodes::groupOf(result.mode);
    const double d = result.discountAmount;
    // Cash, bank card and signed amounts are booked in the cash-like and signed-bill modes only.
    std::optional<double> cash, bankCard, signedAmount;
    if (group == Group::CashLike) {
        cash = result.mode == paymentmodes::UnionPay ? 0 : result.net;
        bankCard = result.mode == paymentmodes::UnionPay ? result.net : 0;
        signedAmount = 0;
    } else if (group == Group::Signed) {
        cash = bankCard = 0;
        signedAmount = result.net;
    }

    Query q(
        db,
        QStringLiteral(
            "insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,"
            "cbje,qtje,lsxje,zjje,sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf,xjjer,yhkjer,qdjer) "
            "values(:fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,"
            ":cbje,:qtje,:lsxje,:zjje,:sgsryhje,:fpje,:jzfs,:jzsj,:jzr,:reallsh,:nyf,:xjjer,:yhkjer,:"
            "qdjer)"));
    q.bind(QStringLiteral("fjh"), station.fjh)
        .bind(QStringLiteral("fjmc"), station.fjmc)
        .bind(QStringLiteral("zdlsh"), first.zdlsh)
        .bind(QStringLiteral("sgdh"), first.sgdh)
        .bindInt(QStringLiteral("rs"), first.rs)
        .bindDateTime(QStringLiteral("djsj"), first.djsj)
        .bindDateTime(QStringLiteral("djrq"), first.djrq)
        .bind(QStringLiteral("czy"), first.czy)
        .bindMoney(QStringLiteral("yfhdj"), first.yfhdj)
        .bindMoney(QStringLiteral("xsje"), result.total)
        .bindNumber(QStringLiteral("zkd"), result.rate)
        .bindMoney(QStringLiteral("zkhje"), result.net)
        .bind(QStringLiteral("fwy"), first.fwy)
        .bind(QStringLiteral("khkh"), payerKey.isEmpty() ? first.khkh : payerKey)
        .bindMoney(QStringLiteral("btje"), categorySum(result.lines, QStringLiteral("吧台")))
        .bindMoney(QStringLiteral("cbje"), categorySum(result.lines, QStringLiteral("厨部")))
        .bindMoney(QStringLiteral("qtje"), categorySum(result.lines, QStringLiteral("其它")))
        .bindMoney(QStringLiteral("lsxje"), 0)
        .bindMoney(QStringLiteral("zjje"), group == Group::CashAndVoucher ? d : 0)
        .bindMoney(QStringLiteral("sgsryhje"), group == Group::CashAndVoucher ? 0 : d)
        .bindMoney(QStringLiteral("fpje"), request.invoiceAmount)
        .bind(QStringLiteral("jzfs"), paymentmodes::text(result.mode))
        .bindDateTime(QStringLiteral("jzsj"), request.now)
        .bind(QStringLiteral("jzr"), request.operatorName)
        .bind(QStringLiteral("reallsh"), result.billNumber)
        .bind(QStringLiteral("nyf"), request.now.toString(QStringLiteral("yyyyMM")));
    bindOptionalMoney(q, QStringLiteral("xjjer"), cash);
    bindOptionalMoney(q, QStringLiteral("yhkjer"), bankCard);
    bindOptionalMoney(q, QStringLiteral("qdjer"), signedAmount);
    q.exec();
}

void writeCommissionAndStock(Database& db, const checkout::Result& result,
                             const billlines::ItemRuleMap& rules, bool stockDecrement) {
    Query commission(db, QStringLiteral("insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                                        "values(:ygxm,:xmmc,:sl,:dwtcje,:ztcje,:rq,:zdlsh,:xmdj)"));
    // Relative to the stock stored: a stock-in at another desk meanwhile is kept.
    Query stock(db, QStringLiteral("update cpkcb set kcsl=kcsl- :sl where xmmc= :xmmc"));
    for (const BillLine& l : result.lines) {
        const billlines::ItemRules r = billlines::rulesOf(rules, l);
        if (r.commission > 0) {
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
        if (stockDecrement && r.stockKept) {
            stock.bindNumber(QStringLiteral("sl"), l.sl).bind(QStringLiteral("xmmc"), l.xmmc);
            stock.exec();
        }
    }
}

double bookPoints(Database& db, const checkout::Result& result, const billlines::ItemRuleMap& rules,
                  const PayingCard& card, const QString& operatorName, const QDate& day) {
    double earning = 0;
    for (const BillLine& l : result.lines)
        if (billlines::rulesOf(rules, l).earnsPoints)
            earning += l.zkhje;
    const double points = earning * card.jfl / 100;
    if (points <= 0)
        return 0;
    Query row(db, QStringLiteral(
                      "insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values(:reallsh,:khkh,:bcjf,:rq,:czy)"));
    row.bind(QStringLiteral("reallsh"), result.billNumber)
        .bind(QStringLiteral("khkh"), card.khkh)
        .bindNumber(QStringLiteral("bcjf"), points)
        .bindDate(QStringLiteral("rq"), day)
        .bind(QStringLiteral("czy"), operatorName);
    row.exec();
    Query raise(db, QStringLiteral("update fkb set kdhzjf=kdhzjf+ :tt where khkh= :khkh"));
    raise.bindNumber(QStringLiteral("tt"), points).bind(QStringLiteral("khkh"), card.khkh);
    raise.exec();
    return points;
}

void writeMemberVoucher(Database& db, const checkout::Request& request, const checkout::Result& result,
                        const PayingCard& card, const BillLine& first) {
    Query q(db, QStringLiteral(
                    "insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,"
                    "xhje,kzk,kbz) values(:xhpzh,:khkh,:khmc,:yhhje,:xye,:jsr,:rq,:yye,:yhje,:sfzh,:drq,"
                    ":xhzt,:djh,:fd,:xhje,:kzk,:kbz)"));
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
