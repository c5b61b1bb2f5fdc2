/*
 * Calculates and checks goods lines and keeps the unposted ones in the scratch table js_spxhmxlsb.
 * A line passes check before add or update writes it, so later readers of the table need not
 * repeat those tests. bind and fromRow tie the struct to the column names, and the posted bills
 * are read through the same fromRow. Totals are summed from the stored rows, so they follow every
 * add, update and remove.
 */
#include "goods/goodslines.h"

#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

namespace goodsline {

// The product is returned unrounded.
double amount(double dj, double sl) {
    return dj * sl;
}

// The rate is in tenths: 200 at 8.5 gives 170, 10 leaves the amount unchanged and 0 makes it 0.
double discounted(double je, double zk) {
    return je * zk / 10;
}

// A blank box means no discount, while a typed "0" is a real rate that brings the amount to 0.
double discountRate(const QString& text) {
    return text.trimmed().isEmpty() ? 10 : numberFromText(text);
}

// Throws at the first rule broken, with the storable range tested for all five numbers before the
// signs. Quantity must be above zero, but a price, discount or amount of 0 passes, so free goods
// can be entered.
void check(const GoodsLine& line) {
    for (const double value : {line.dj, line.sl, line.je, line.zk, line.zkhje})
        refuseUnstorable(value);
    if (!positiveAmount(line.sl))
        throw UserError(QStringLiteral("数量必须大于零！"));
    if (line.dj < 0)
        throw UserError(QStringLiteral("单价不能小于零！"));
    if (line.zk < 0)
        throw UserError(QStringLiteral("折扣不能小于零！"));
    if (line.je < 0 || line.zkhje < 0)
        throw UserError(QStringLiteral("金额不能小于零！"));
}

// Fills eight placeholders, which the statement must all contain. iid is left out, since a new row
// has none yet.
void bind(Query& q, const GoodsLine& line) {
    q.bind(QStringLiteral("spbh"), line.spbh)
        .bind(QStringLiteral("spmc"), line.spmc)
        .bind(QStringLiteral("dw"), line.dw)
        .bindMoney(QStringLiteral("dj"), line.dj)
        .bindNumber(QStringLiteral("sl"), line.sl)
        .bindMoney(QStringLiteral("je"), line.je)
        .bindNumber(QStringLiteral("zk"), line.zk)
        .bindMoney(QStringLiteral("zkhje"), line.zkhje);
}

// The query must select all nine columns, iid included; both the posted and the scratch lines are
// read this way.
GoodsLine fromRow(const Query& q) {
    GoodsLine line;
    line.iid = q.integer(QStringLiteral("iid"));
    line.spbh = q.text(QStringLiteral("spbh"));
    line.spmc = q.text(QStringLiteral("spmc"));
    line.dw = q.text(QStringLiteral("dw"));
    line.dj = q.number(QStringLiteral("dj"));
    line.sl = q.number(QStringLiteral("sl"));
    line.je = q.number(QStringLiteral("je"));
    line.zk = q.number(QStringLiteral("zk"));
    line.zkhje = q.number(QStringLiteral("zkhje"));
    return line;
}

} // namespace goodsline

namespace scratchlines {

const QString list = QStringLiteral("select * from js_spxhmxlsb order by khkh,iid");

void add(Database& scratch, const GoodsLine& line, const Stamp& stamp) {
    // Checked before the statement is built, so a refused line leaves the table unchanged.
    goodsline::check(line);
    Query q(scratch,
            QStringLiteral("insert into js_spxhmxlsb(khkh,khmc,spbh,spmc,dw,dj,sl,je,zk,zkhje,drq,czy,djh) "
                           "values(:khkh,:khmc,:spbh,:spmc,:dw,:dj,:sl,:je,:zk,:zkhje,:drq,:czy,:djh)"));
    // The line supplies the goods columns and the stamp the card, date, operator and bill number;
    // together they fill all thirteen placeholders.
    goodsline::bind(q, line);
    q.bind(QStringLiteral("khkh"), stamp.khkh)
        .bind(QStringLiteral("khmc"), stamp.khmc)
        .bindDate(QStringLiteral("drq"), stamp.drq)
        .bind(QStringLiteral("czy"), stamp.czy)
        .bind(QStringLiteral("djh"), stamp.djh);
    q.exec();
}

void remove(Database& scratch, qint64 iid) {
    Query q(scratch, QStringLiteral("delete from js_spxhmxlsb where iid= :iid"));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
}

// je is recalculated from price and quantity, so 12.5 × 4 stores 50, while zkhje is stored as the
// caller gives it. The row's zk stays as it was, and check sees only the default zk of the
// temporary line. An unknown iid changes nothing.
void update(Database& scratch, qint64 iid, double dj, double sl, double zkhje) {
    GoodsLine changed;
    changed.dj = dj;
    changed.sl = sl;
    changed.je = goodsline::amount(dj, sl);
    changed.zkhje = zkhje;
    goodsline::check(changed);
    Query q(scratch,
            QStringLiteral("update js_spxhmxlsb set dj= :dj,sl= :sl,je= :je,zkhje= :zkhje where iid= :iid"));
    q.bindMoney(QStringLiteral("dj"), dj)
        .bindNumber(QStringLiteral("sl"), sl)
        .bindMoney(QStringLiteral("je"), goodsline::amount(dj, sl))
        .bindMoney(QStringLiteral("zkhje"), zkhje)
        .bindInt(QStringLiteral("iid"), iid);
    q.exec();
}

void clear(Database& scratch) {
    Query q(scratch, QStringLiteral("delete from js_spxhmxlsb"));
    q.exec();
}

// Uses the shared list statement, so lines come grouped by card and, within a card, in order of
// iid.
QList<GoodsLine> all(Database& scratch) {
    Query q(scratch, list);
    q.exec();
    QList<GoodsLine> lines;
    while (q.next())
        lines << goodsline::fromRow(q);
    return lines;
}

Totals totals(Database& scratch) {
    Query q(scratch, QStringLiteral("select sum(je) as expr1000,sum(zkhje) as expr1001 from js_spxhmxlsb"));
    q.exec();
    Totals t;
    // A sum without grouping returns one row even for an empty table, with nulls in it. Rounding
    // follows the addition, to drop binary residue from the sums.
    if (q.next()) {
        t.je = roundMoney(q.number(QStringLiteral("expr1000")));
        t.zkhje = roundMoney(q.number(QStringLiteral("expr1001")));
    }
    return t;
}

} // namespace scratchlines
