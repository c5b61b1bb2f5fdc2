/*
 * Builds the SQL of the card query windows from filter values and runs the small aggregates beside
 * it. Most builders chain their filters onto a QueryConditions, splice its where text into a list
 * and, where wanted, a total and an export, and return these with one binder; generatedPoints
 * assembles text and binder by hand. No statement runs while a Select is built. The caller creates
 * a query from one of its texts, passes it to bind and then executes it, as sums and topUpTotals
 * do.
 */
#include "cards/cardqueries.h"

#include "cards/queryconditions.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

namespace cardqueries {

namespace {

// Fields are filled by position in the order Select declares them. The first three are all
// QString, so swapped arguments would still compile.
Select make(const QString& list, const QString& total, const QString& exported, const QueryConditions& c) {
    return {list, total, exported, c.binder()};
}

} // namespace

// Reads only the first row and returns one number per requested column, in the order of columns,
// so callers can index the result by position. Without a row the list keeps its length and holds
// zeros.
QList<double> sums(Database& db, const QString& statement, const Select& s, const QStringList& columns) {
    Query q(db, statement);
    s.bind(q);
    q.exec();
    const bool found = q.next();
    QList<double> values;
    for (const QString& c : columns)
        values << (found ? q.number(c) : 0);
    return values;
}

// The total carries one placeholder, :fkbz, that the returned binder does not fill; topUpTotals
// binds it on each run. That condition starts with "and", so the where text before it must already
// hold a condition.
Select topUps(const TopUpFilter& f) {
    QueryConditions c;
    c.prefix(QStringLiteral("khkh"), QStringLiteral("kh2"), f.khkh)
        .prefixIfFilled(QStringLiteral("khmc"), QStringLiteral("khmc"), f.khmc)
        .from(QStringLiteral("dczrq"), QStringLiteral("rq0"), f.from)
        .to(QStringLiteral("dczrq"), QStringLiteral("rq1"), f.to)
        .equals(QStringLiteral("skfs"), QStringLiteral("skfs"), f.skfs)
        .equals(QStringLiteral("klx"), QStringLiteral("klx"), f.klx);
    // In the order the vouchers were written, issue and top-up vouchers together.
    return make(QStringLiteral("select * from czpzb") + c.where() + QStringLiteral(" order by iid"),
                QStringLiteral("select sum(xsje) as expr1000 from czpzb") + c.where() +
                    QStringLiteral(" and fkbz= :fkbz"),
                {}, c);
}

// Runs the same total twice, with fkbz "是" for issue and "否" for topUp, so the select must come
// from topUps. Each sum is rounded on its own before it is stored.
TopUpTotals topUpTotals(Database& db, const Select& s) {
    TopUpTotals t;
    for (const bool issue : {true, false}) {
        Query q(db, s.total);
        s.bind(q);
        q.bind(QStringLiteral("fkbz"), issue ? QStringLiteral("是") : QStringLiteral("否"));
        q.exec();
        (issue ? t.issue : t.topUp) = q.next() ? roundMoney(q.number(QStringLiteral("expr1000"))) : 0;
    }
    return t;
}

// List and export take the same where text, so one binder with t0 to t6 fits both. A condition
// added to just one of them would break that.
Select issuedCards(const IssueFilter& f) {
    QueryConditions c;
    c.prefix(QStringLiteral("khkh"), QStringLiteral("t0"), f.khkh)
        .from(QStringLiteral("dbkrq"), QStringLiteral("t1"), f.from)
        .to(QStringLiteral("dbkrq"), QStringLiteral("t2"), f.to)
        .equals(QStringLiteral("jsr"), QStringLiteral("t3"), f.jsr)
        .equals(QStringLiteral("csrq"), QStringLiteral("t4"), f.csrq)
        .equals(QStringLiteral("fd"), QStringLiteral("t5"), f.fd)
        .equals(QStringLiteral("klx"), QStringLiteral("t6"), f.klx);
    const QString order = QStringLiteral(" order by iid");
    return make(QStringLiteral("select * from fkb") + c.where() + order, {},
                QStringLiteral("select khkh as 客户卡号,khmc as 客户姓名,cvalue as 总充值金额,ye as 卡中余额,"
                               "csrq as 生日,bkrq as 办卡日期,tell as 电话,klx as 会员类型 from fkb") +
                    c.where() + order,
                c);
}

Select balances(const BalanceFilter& f) {
    QueryConditions c;
    c.prefix(QStringLiteral("khkh"), QStringLiteral("kh2"), f.khkh)
        .prefixIfFilled(QStringLiteral("khmc"), QStringLiteral("khmc"), f.khmc)
        .from(QStringLiteral("dbkrq"), QStringLiteral("rq0"), f.from)
        .to(QStringLiteral("dbkrq"), QStringLiteral("rq1"), f.to)
        .equals(QStringLiteral("klx"), QStringLiteral("klx"), f.klx);
    // Goes into the list only; the total yields a single row and has nothing to sort.
    QString order;
    switch (f.order) {
    case BalanceFilter::Order::CardNumber:
        order = QStringLiteral(" order by khkh");
        break;
    case BalanceFilter::Order::PaidIn:
        order = QStringLiteral(" order by cvalue desc");
        break;
    case BalanceFilter::Order::Balance:
        order = QStringLiteral(" order by ye desc");
        break;
    case BalanceFilter::Order::IssueDate:
        order = QStringLiteral(" order by bkrq");
        break;
    }
    return make(QStringLiteral("select * from fkb") + c.where() + order,
                QStringLiteral("select sum(cvalue) as expr1000,sum(ye) as expr1001 from fkb") + c.where(), {},
                c);
}

Select lostCards(const QString& khkh) {
    QueryConditions c;
    // The fixed flag is bound like a typed value, so the text and its value travel together
    // through the conditions.
    c.prefix(QStringLiteral("khkh"), QStringLiteral("sskh"), khkh)
        .add(QStringLiteral("gsflag= :gsflag"),
             [](Query& q) { q.bind(QStringLiteral("gsflag"), QStringLiteral("Y")); });
    return make(QStringLiteral("select * from gsb") + c.where() + QStringLiteral(" order by khkh"), {}, {},
                c);
}

Select reissues(const ReissueFilter& f) {
    QueryConditions c;
    c.prefix(QStringLiteral("ybh"), QStringLiteral("ykh"), f.ybh)
        .prefixIfFilled(QStringLiteral("khmc"), QStringLiteral("khmc"), f.khmc)
        .equals(QStringLiteral("klx"), QStringLiteral("klx"), f.klx);
    return make(QStringLiteral("select * from gzkgs") + c.where() + QStringLiteral(" order by hkrq"), {}, {},
                c);
}

Select refunds(const RefundFilter& f) {
    QueryConditions c;
    c.prefix(QStringLiteral("khkh"), QStringLiteral("khkh"), f.khkh)
        .equals(QStringLiteral("skfs"), QStringLiteral("skfs"), f.skfs)
        .equals(QStringLiteral("klx"), QStringLiteral("klx"), f.klx);
    return make(QStringLiteral("select * from tkb") + c.where() + QStringLiteral(" order by khkh "),
                QStringLiteral("select sum(tkjez) as expr1000 from tkb ") + c.where(), {}, c);
}

Select birthdays(const QString& from, const QString& to) {
    QueryConditions c;
    // The bounds are captured by value because the binder runs after this function has returned.
    // As texts, "03-05" and "03-20" enclose "03-12", while "12-20" and "01-10" enclose nothing.
    c.add(QStringLiteral("csrq>= :csrq1"), [from](Query& q) {
         q.bind(QStringLiteral("csrq1"), from);
     }).add(QStringLiteral("csrq<= :csrq2"), [to](Query& q) { q.bind(QStringLiteral("csrq2"), to); });
    const QString order = QStringLiteral(" order by csrq");
    return make(QStringLiteral("select * from fkb") + c.where() + order, {},
                QStringLiteral("select khkh as 卡号,khmc as 客户名称,tell as 电话,csrq as 生日 from fkb") +
                    c.where() + order,
                c);
}

Select generatedPoints(const QString& from, const QString& to, const QString& khkh) {
    if (from.isEmpty() || to.isEmpty())
        throw UserError(QStringLiteral("日期不能为空！"));
    const QDate first = typedDay(from);
    const QDate last = typedDay(to);
    const bool byCard = !khkh.isEmpty();
    const QString days = QStringLiteral(" rq>= :rq0 and rq<= :rq1");
    // Qualified with its table because list and export join fkb, which has a khkh too, and the
    // bare name would be ambiguous. The total reads one table and can use the bare name.
    const QString card = byCard ? QStringLiteral(" and xfjfhzb.khkh= :khkh") : QString();
    const QString order = QStringLiteral(" order by reallsh ");
    Select s;
    s.total = QStringLiteral("select sum(bcjf) as expr1001 from  xfjfhzb where ") + days +
              (byCard ? QStringLiteral(" and khkh= :khkh") : QString());
    s.list = QStringLiteral("select xfjfhzb.khkh,khmc,reallsh,bcjf,rq,xfjfhzb.czy from xfjfhzb,fkb "
                            "where xfjfhzb.khkh=fkb.khkh and") +
             days + card + order;
    s.exported =
        QStringLiteral("select xfjfhzb.khkh as 会员卡号,khmc as 名称,reallsh as 结帐单号,bcjf as 本次积分,"
                       "rq as 日期,xfjfhzb.czy as 操作员 from xfjfhzb,fkb where xfjfhzb.khkh=fkb.khkh and") +
        days + card + order;
    // :khkh is bound under the same test that put it into the texts, so placeholders and values
    // match with or without a card.
    s.bind = [first, last, byCard, khkh](Query& q) {
        q.bindDate(QStringLiteral("rq0"), first).bindDate(QStringLiteral("rq1"), last);
        if (byCard)
            q.bind(QStringLiteral("khkh"), khkh);
    };
    return s;
}

// The statement must deliver a klx column; its rows follow the fixed first entry in the order the
// statement returns them.
QStringList typeChoices(Database& db, const QString& statement) {
    QStringList choices{QStringLiteral("所有")};
    Query q(db, statement);
    q.exec();
    while (q.next())
        choices << q.text(QStringLiteral("klx"));
    return choices;
}

} // namespace cardqueries
