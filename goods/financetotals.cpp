#include "goods/financetotals.h"

#include "cards/cardtypes.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "shell/helpers.h"

#include <algorithm>

namespace {

using yesno::no;
using yesno::yes;

bool everyOperator(const FinancePeriod& p) {
    return p.operatorName == QStringLiteral("所有");
}

// One grouped sum over the period; the operator condition on `operatorColumn` is added
// when the period names one. Column names come from this file only.
Query periodQuery(Database& db, const QString& select, const QString& where, const QString& operatorColumn,
                  const QString& groupBy, const FinancePeriod& p) {
    QString statement = select + QStringLiteral(" where ") + where;
    if (!everyOperator(p))
        statement += QStringLiteral(" and ") + operatorColumn + QStringLiteral("= :czy");
    if (!groupBy.isEmpty())
        statement += QStringLiteral(" group by ") + groupBy;
    Query q(db, statement);
    q.bindDateTime(QStringLiteral("rq0"), p.start).bindDateTime(QStringLiteral("rq1"), p.end);
    if (!everyOperator(p))
        q.bind(QStringLiteral("czy"), p.operatorName);
    return q;
}

double sumOf(const Query& q) {
    return roundMoney(q.number(QStringLiteral("expr1000")));
}

// a + sign × b, method by method.
MethodSplit combine(const MethodSplit& a, const MethodSplit& b, double sign) {
    MethodSplit d;
    d.total = roundMoney(a.total + sign * b.total);
    d.cash = roundMoney(a.cash + sign * b.cash);
    d.wechat = roundMoney(a.wechat + sign * b.wechat);
    d.alipay = roundMoney(a.alipay + sign * b.alipay);
    d.bank = roundMoney(a.bank + sign * b.bank);
    d.other = roundMoney(a.other + sign * b.other);
    return d;
}

} // namespace

void MethodSplit::add(const QString& skfs, double amount) {
    total = roundMoney(total + amount);
    double& method = skfs == QStringLiteral("现金")     ? cash
                     : skfs == QStringLiteral("微信")   ? wechat
                     : skfs == QStringLiteral("支付宝") ? alipay
                     : skfs == QStringLiteral("银行卡") ? bank
                                                        : other;
    method = roundMoney(method + amount);
}

FinanceTotals computeFinanceTotals(Database& db, const FinancePeriod& period,
                                   const std::function<void(int)>& progress) {
    auto step = [&](int percent) {
        if (progress)
            progress(percent);
    };
    FinanceTotals t;
    t.period = period;

    // Issue and top-up vouchers.
    Query vouchers = periodQuery(db, QStringLiteral("select fkbz,skfs,sum(xsje) as expr1000 from czpzb"),
                                 QStringLiteral("czrq>= :rq0 and czrq<= :rq1"), QStringLiteral("jsr"),
                                 QStringLiteral("fkbz,skfs"), period);
    vouchers.exec();
    while (vouchers.next()) {
        const QString fkbz = vouchers.text(QStringLiteral("fkbz"));
        if (fkbz == yes)
            t.issue.add(vouchers.text(QStringLiteral("skfs")), sumOf(vouchers));
        else if (fkbz == no)
            t.topUp.add(vouchers.text(QStringLiteral("skfs")), sumOf(vouchers));
    }
    step(30);

    // Consumption records that stand. Over a long period the period filters the records as
    // they are read: the records' sums index then hands them over group after group with
    // nothing to sort, where SQLite, finding a busy year's million records by the date index,
    // sorts them for over a second.
    const QString rq =
        dialect::periodColumn(db, QStringLiteral("js_jsmxb"), QStringLiteral("rq"), period.start, period.end);
    Query records =
        periodQuery(db, QStringLiteral("select kbz,klx,skfs,sum(zkhje) as expr1000 from js_jsmxb"),
                    rq + QStringLiteral(">= :rq0 and ") + rq + QStringLiteral("<= :rq1 and sfzf= :sfzf"),
                    QStringLiteral("czy"), QStringLiteral("kbz,klx,skfs"), period);
    records.bind(QStringLiteral("sfzf"), no);
    records.exec();
    while (records.next()) {
        const QString kbz = records.text(QStringLiteral("kbz"));
        // Uses of a stored-value count card are no money; a count card's record that is not
        // stored value is money like any other.
        if (kbz == yes && records.text(QStringLiteral("klx")) == cardtypes::count)
            t.countCardUses = roundMoney(t.countCardUses + sumOf(records));
        else if (kbz == no)
            t.cashTakings.add(records.text(QStringLiteral("skfs")), sumOf(records));
        else if (kbz == yes)
            t.storedValueConsumption = roundMoney(t.storedValueConsumption + sumOf(records));
    }
    step(45);

    // Paid goods: cash ones carry no method.
    Query goods = periodQuery(db, QStringLiteral("select sfczk,sum(zkhje) as expr1000 from js_spxhmxb"),
                              QStringLiteral("rq>= :rq0 and rq<= :rq1 and sfjz= :sfjz"),
                              QStringLiteral("czy"), QStringLiteral("sfczk"), period);
    goods.bind(QStringLiteral("sfjz"), yes);
    goods.exec();
    while (goods.next()) {
        const QString sfczk = goods.text(QStringLiteral("sfczk"));
        if (sfczk == no)
            t.cashTakings.add(QString(), sumOf(goods));
        else if (sfczk == yes)
            t.storedValueConsumption = roundMoney(t.storedValueConsumption + sumOf(goods));
    }
    step(65);

    Query refunds = periodQuery(db, QStringLiteral("select skfs,sum(tkjez) as expr1000 from tkb"),
                                QStringLiteral("rq>= :rq0 and rq<= :rq1"), QStringLiteral("czy"),
                                QStringLiteral("skfs"), period);
    refunds.exec();
    while (refunds.next())
        t.refunds.add(refunds.text(QStringLiteral("skfs")), sumOf(refunds));
    t.income = combine(combine(combine(t.issue, t.topUp, 1), t.cashTakings, 1), t.refunds, -1);
    step(80);

    // Deposits of vehicle rides still on the road.
    Query deposits = periodQuery(db, QStringLiteral("select sum(yjyj) as expr1000 from fkb"),
                                 QStringLiteral("sfzy= :sfzy and kbz= :kbz and yjrq>= :rq0 and yjrq<= :rq1"),
                                 QStringLiteral("czy"), QString(), period);
    deposits.bind(QStringLiteral("sfzy"), yes).bind(QStringLiteral("kbz"), no);
    deposits.exec();
    if (deposits.next())
        t.depositsHeld = sumOf(deposits);
    step(100);
    return t;
}
