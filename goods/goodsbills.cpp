/*
 * Builds the bill list's statements, deletes a bill and rebuilds its receipt, all from the lines
 * in js_spxhmxb. A list row stands for a whole bill, so deletion and reprint read the lines again
 * and do not rely on amounts from the list. Deletion locks the card, then the lines, and derives
 * each later correction from the sum of those locked lines. Its steps share one transaction, so an
 * exception before the commit leaves the bill, ride record, balance and points as they were.
 */
#include "goods/goodsbills.h"

#include "cards/cardtypes.h"
#include "goods/goodscard.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "rental/points.h"

namespace goodsbills {

namespace {

const QString yes = QStringLiteral("是");
const QString all = QStringLiteral("所有");

// The lines of the bill that the deletion removes: the bill's number and card, in the state
// the list showed. They are locked until the deletion ends: a desk deleting or settling them
// at the same time waits, and then finds them gone.
struct BillLines {
    int count = 0;
    double total = 0; // the sum of their amounts after discount
    bool storedValue = false;
};

// Count, total and payment kind come from the same locked rows, so the caller can compare the
// count with what its delete removes and give back exactly this total. No matching line leaves
// count at 0, which the caller treats as a bill already gone.
BillLines lockLines(Database& db, const BillRow& row) {
    Query q(db,
            QStringLiteral("select iid,zkhje,sfczk from js_spxhmxb where djh= :djh and khkh= :khkh and "
                           "sfjz= :sfjz order by iid"),
            Query::ForUpdate);
    q.bind(QStringLiteral("djh"), row.djh)
        .bind(QStringLiteral("khkh"), row.khkh)
        .bind(QStringLiteral("sfjz"), row.sfjz);
    q.exec();
    BillLines lines;
    while (q.next()) {
        ++lines.count;
        // Amounts are rounded one by one and the sum once more below, since binary addition leaves
        // residue: 0.1 + 0.2 gives 0.30000000000000004.
        lines.total += roundMoney(q.number(QStringLiteral("zkhje")));
        // One line paid from the balance marks the whole bill as stored value.
        lines.storedValue = lines.storedValue || q.text(QStringLiteral("sfczk")) == yes;
    }
    lines.total = roundMoney(lines.total);
    return lines;
}

UserError billGone(const BillRow& row) {
    return UserError(
        QStringLiteral("单据号为%1的商品消费记录已不存在（已被其他收银台删除或结账），请重新查询！")
            .arg(row.djh));
}

} // namespace

Select select(const Filter& filter) {
    QString where = QStringLiteral(" where khkh like :khkh");
    std::optional<QDateTime> from, to;
    if (!filter.from.trimmed().isEmpty()) {
        from = dateTimeFromText(filter.from);
        where += QStringLiteral(" and drq>= :rq0");
    }
    if (!filter.to.trimmed().isEmpty()) {
        to = dateTimeFromText(filter.to);
        where += QStringLiteral(" and drq<= :rq1");
    }
    // "所有" adds no condition, so its placeholder is missing from the statement and must not be
    // bound later.
    const bool byStoredValue = filter.storedValue != all;
    if (byStoredValue)
        where += QStringLiteral(" and sfczk= :sfczk");
    if (filter.settled != Filter::Settled::All)
        where += QStringLiteral(" and sfjz= :sfjz");
    const bool byOperator = filter.operatorName != all;
    if (byOperator)
        where += QStringLiteral(" and czy= :czy");

    Select s;
    s.list = QStringLiteral("select * from js_spxhmxb") + where + QStringLiteral(" order by iid");
    s.total = QStringLiteral("select sum(zkhje) as expr1000 from js_spxhmxb") + where;
    // Captured by value because the function runs after select has returned. Its tests repeat
    // those that built the where clause, so a placeholder is bound exactly when it is present; a
    // new condition needs both halves. An empty card prefix becomes "%", which matches any card
    // number that is not null.
    s.bind = [filter, from, to, byStoredValue, byOperator](Query& q) {
        q.bind(QStringLiteral("khkh"), filter.cardPrefix + u'%');
        if (from)
            q.bindDateTime(QStringLiteral("rq0"), *from);
        if (to)
            q.bindDateTime(QStringLiteral("rq1"), *to);
        if (byStoredValue)
            q.bind(QStringLiteral("sfczk"), filter.storedValue);
        if (filter.settled != Filter::Settled::All)
            q.bind(QStringLiteral("sfjz"),
                   filter.settled == Filter::Settled::Paid ? yes : QStringLiteral("否"));
        if (byOperator)
            q.bind(QStringLiteral("czy"), filter.operatorName);
    };
    return s;
}

void deleteBill(Database& db, const BillRow& row, const QString& czy) {
    Transaction t(db);
    t.describe(row.khkh, row.djh);
    // The card first, as every writer of a card's money locks it: the lines next.
    Query(db, QStringLiteral("select khkh from fkb where khkh= :khkh"), Query::ForUpdate)
        .bind(QStringLiteral("khkh"), row.khkh)
        .exec();
    const BillLines lines = lockLines(db, row);
    // Throwing here, before any correction, is what keeps a second deletion of the same bill from
    // refunding it again.
    if (lines.count == 0)
        throw billGone(row);
    Query remove(
        db, QStringLiteral("delete from  js_spxhmxb   where djh= :djh and khkh= :khkh and sfjz= :sfjz "));
    remove.bind(QStringLiteral("djh"), row.djh)
        .bind(QStringLiteral("khkh"), row.khkh)
        .bind(QStringLiteral("sfjz"), row.sfjz);
    remove.exec();
    // The delete repeats the conditions of lockLines. If it removes another number of lines than
    // were summed, the total no longer describes them, and the exception abandons the transaction.
    if (remove.rowsAffected() != lines.count)
        throw billGone(row);
    // An open bill has changed no balance, ride record or points, so the deletion is committed
    // alone.
    if (row.sfjz != yes) {
        t.commit();
        return;
    }
    // What is given back is what was removed, nothing else.
    const double total = lines.total;
    const bool storedValue = lines.storedValue;

    // The consumption record of the ride that paid the lines, when a ride did.
    Query ride(db, QStringLiteral("select * from js_jsmxb where djh= :djh and khkh= :khkh order by iid"));
    ride.bind(QStringLiteral("djh"), row.djh).bind(QStringLiteral("khkh"), row.khkh);
    ride.exec();
    const bool paidByRide = ride.next();
    // The type is read from the ride's record, not from the card, whose row is only consulted
    // further down for the points.
    const bool paidByPeriodCard = paidByRide && cardtypes::isPeriod(ride.text(QStringLiteral("klx")));
    // With S = 20, a stored-value record with zjer 50 and xye 100 ends at zjer 30, xye 120 and
    // spzkhje 0. For other cards xye is left alone, and :t2 is neither in the statement nor bound.
    if (paidByRide && !paidByPeriodCard) {
        Query record(
            db, storedValue
                    ? QStringLiteral("update js_jsmxb set spzkhje= :t0,zjer=%1,xye=%2 "
                                     "where djh= :djh and khkh= :khkh")
                          .arg(amountSql(QStringLiteral("zjer- :t1")), amountSql(QStringLiteral("xye+ :t2")))
                    : QStringLiteral("update js_jsmxb set spzkhje= :t0,zjer=%1 where djh= :djh and "
                                     "khkh= :khkh")
                          .arg(amountSql(QStringLiteral("zjer- :t1"))));
        record.bindMoney(QStringLiteral("t0"), 0).bindMoney(QStringLiteral("t1"), total);
        if (storedValue)
            record.bindMoney(QStringLiteral("t2"), total);
        record.bind(QStringLiteral("djh"), row.djh).bind(QStringLiteral("khkh"), row.khkh);
        record.exec();
    }
    // The database adds the amount to the balance it holds now, so no earlier reading is written
    // back: ye 80 with S = 20 becomes 100. This also covers bills without a ride record, where the
    // block above is skipped.
    if (storedValue && !paidByPeriodCard) {
        Query balance(db, QStringLiteral("update fkb set ye=%1 where khkh= :khkh ")
                              .arg(amountSql(QStringLiteral("ye+ :ye"))));
        balance.bindMoney(QStringLiteral("ye"), total).bind(QStringLiteral("khkh"), row.khkh);
        balance.exec();
    }

    Query card(db, QStringLiteral("select klx from fkb where khkh= :khkh "));
    card.bind(QStringLiteral("khkh"), row.khkh);
    card.exec();
    // A card no longer in fkb gives an empty type and the booking still takes place. The amount is
    // passed negated: a bill of 35 is booked as -35.
    const QString klx = card.next() ? card.text(QStringLiteral("klx")) : QString();
    bookPoints(db,
               {row.khkh, row.khmc, klx, -total, czy, row.drq, row.djh,
                QStringLiteral("商品消费删除时产生的负积分")},
               PointsIncrement::Exact);
    t.commit();
}

GoodsReceipt reprint(Database& db, const BillRow& row) {
    GoodsReceipt r;
    r.khkh = row.khkh;
    r.khmc = row.khmc;
    r.djh = row.djh;
    Query q(db, QStringLiteral("select * from js_spxhmxb where djh= :djh order by iid"));
    q.bind(QStringLiteral("djh"), row.djh);
    q.exec();
    // Kept as a variant so that a null balance can be told from a balance of 0.
    QVariant qye;
    double total = 0;
    while (q.next()) {
        // Operator, date and opening balance are taken from the line with the lowest iid and stand
        // for the whole receipt.
        if (r.lines.isEmpty()) {
            qye = q.value(QStringLiteral("qye"));
            r.czy = q.text(QStringLiteral("czy"));
            r.drq = dateText(q.date(QStringLiteral("drq")));
        }
        const GoodsLine line = goodsline::fromRow(q);
        total += roundMoney(line.zkhje);
        r.lines << line;
    }
    r.zkhje = roundMoney(total);
    // A bill not paid from the balance shows 0 for both balances. Otherwise the closing balance is
    // the opening one less the total, for example 100 - 35.5 = 64.5. A null qye, or a bill without
    // lines, leaves both unset.
    if (row.sfczk != yes) {
        r.qye = 0;
        r.hye = 0;
    } else if (!qye.isNull()) {
        r.qye = qye.toDouble();
        r.hye = roundMoney(*r.qye - r.zkhje);
    }
    return r;
}

} // namespace goodsbills
