/*
 * Reads settled bills, their lines, commissions and vouchers, and returns them as listings held in
 * memory. A query joins fixed text with optional conditions and binds their values in a callback;
 * the test that adds a condition is repeated there, so that text and bindings agree. fetch passes
 * the rows on as read, while fetchRounded first rounds the money sums it is told of. inRange and
 * bindRange belong together: one writes :t0 and :t1, the other fills them. The method totals and
 * the item sales are regrouped and sorted in memory after reading.
 */
#include "cashier/settlementqueries.h"

#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/grid/querygrid.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace settlement {

// Serves both as the stored method that signedBills looks for and as the label of the signed row
// in settlementMethods.
const QString signedMethod = QStringLiteral("签单");
// outsideSum recognises the row by this very text, so it must differ from the name of every
// payment method.
const QString repaidRow = QStringLiteral("其中签单回款");

namespace {

using Binder = std::function<void(Query&)>;

// `bind` runs before exec and has to fill every placeholder the statement contains.
Listing fetch(Database& db, const QString& statement, const Binder& bind) {
    Query q(db, statement);
    bind(q);
    q.exec();
    return q.takeRows();
}

// The rows read into memory, the sums of the money fields read back as the money the database
// keeps (SQLite adds in floating point).
Listing fetchRounded(Database& db, const QString& statement, const Binder& bind, const QStringList& money) {
    Query q(db, statement);
    bind(q);
    q.exec();
    QStringList fields;
    QList<QList<QVariant>> rows;
    fetchRows(q, fields, rows);
    for (const QString& f : money) {
        // A money field that the statement does not return is passed over.
        const int c = int(fields.indexOf(f));
        if (c < 0)
            continue;
        for (QList<QVariant>& row : rows)
            if (!row[c].isNull())
                row[c] = roundMoney(row[c].toDouble());
    }
    return Listing(fields, std::move(rows));
}

const QString bills = QStringLiteral("ftxhhzb");
const QString lines = QStringLiteral("ftxhmxb");

// The condition of a checkout time `jzsj` of the table in the range.
QString inRange(Database& db, const QString& table, const Range& r) {
    // Both ends belong to the range: a checkout at exactly r.end still counts. The table is named
    // because the dialect chooses the column expression for it, so it has to be the one the
    // statement reads.
    const QString jzsj = dialect::periodColumn(db, table, QStringLiteral("jzsj"), r.start, r.end);
    return jzsj + QStringLiteral(">= :t0 and ") + jzsj + QStringLiteral("<= :t1");
}

void bindRange(Query& q, const Range& r) {
    q.bindDateTime(QStringLiteral("t0"), r.start).bindDateTime(QStringLiteral("t1"), r.end);
}

// Business days are stored at their midnight.
void bindDays(Query& q, const QDate& from, const QDate& to) {
    // With both ends at midnight, `<= :d1` still takes in the last day, whose rows carry that same
    // midnight.
    q.bindDateTime(QStringLiteral("d0"), from.startOfDay())
        .bindDateTime(QStringLiteral("d1"), to.startOfDay());
}

// One sum (expr1001, money) per group of the rows of `table` whose checkout time lies in the
// range; `select` names the table.
Listing sumsInRange(Database& db, const QString& table, const QString& select, const QString& grouping,
                    const Range& range) {
    // `grouping` is appended directly to the condition, so it has to begin with a space.
    return fetchRounded(db, select + QStringLiteral(" where ") + inRange(db, table, range) + grouping,
                        [&](Query& q) { bindRange(q, range); }, {QStringLiteral("expr1001")});
}

QStringList texts(Database& db, const QString& statement, const QString& column) {
    Query q(db, statement);
    q.exec();
    QStringList values;
    while (q.next())
        values << q.text(column);
    return values;
}

// The columns of a bill the lists show, print and open the bill by: a year's bills come over in
// a fraction of the time every column would take. A bill books cash, bank-card and signed
// amounts only where its mode takes them; the business list shows 0 for the others.
const QString checkoutColumns = QStringLiteral(
    "select fjh,jzsj,xsje,zkhje,btje,cbje,qtje,jzfs,reallsh,khkh,rs,fpje,zjje,lsxje,sgsryhje,sgdh from "
    "ftxhhzb");
const QString businessColumns = QStringLiteral(
    "select djrq,xsje,zkhje,btje,cbje,qtje,rs,fpje,zjje,coalesce(xjjer,0) as xjjer,"
    "coalesce(yhkjer,0) as yhkjer,coalesce(qdjer,0) as qdjer,sgsryhje,jzsj,reallsh from ftxhhzb");

} // namespace

// An empty settler lists everyone's bills: neither the condition nor its value is added.
Listing checkoutList(Database& db, const Range& range, const QString& settler) {
    QString statement = checkoutColumns + QStringLiteral(" where ") + inRange(db, bills, range);
    if (!settler.isEmpty())
        statement += QStringLiteral(" and jzr= :jzr");
    return fetch(db, statement + QStringLiteral(" order by iid"), [&](Query& q) {
        bindRange(q, range);
        if (!settler.isEmpty())
            q.bind(QStringLiteral("jzr"), settler);
    });
}

// Bills are picked by checkout time but ordered by business day, so one settled after midnight
// stands with the earlier day if its djrq names that day.
Listing dailyBusiness(Database& db, const Range& range) {
    return fetch(db,
                 businessColumns + QStringLiteral(" where ") + inRange(db, bills, range) +
                     QStringLiteral(" order by djrq,iid"),
                 [&](Query& q) { bindRange(q, range); });
}

// SQLite sorts nulls first and PostgreSQL last; the case expression puts the lines without a
// subcategory first on both.
Listing incomeByClass(Database& db, const Range& range) {
    return sumsInRange(db, lines, QStringLiteral("select xl,sum(zkhje) as expr1001 from ftxhmxb"),
                       QStringLiteral(" group by xl order by case when xl is null then 0 else 1 end,xl"),
                       range);
}

// The row is found by its label, since the sort in settlementMethods gives it no fixed position.
bool MethodTotals::outsideSum(int row) const {
    return rows.value(row, QStringLiteral("jsfs")).toString() == repaidRow;
}

// Two reads make one table: the bills grouped by method, and the lines whose remark marks them as
// repaid signed bills. t.sales and t.net add up the bill groups alone; the repaid row is shown
// beside them and is not part of either total.
MethodTotals settlementMethods(Database& db, const Range& range) {
    const Listing methods =
        fetch(db,
              QStringLiteral("select jzfs,sum(xsje) as expr1001,sum(zkhje) as expr1002 from ftxhhzb where ") +
                  inRange(db, bills, range) + QStringLiteral(" group by jzfs"),
              [&](Query& q) { bindRange(q, range); });
    const Listing repaid =
        fetch(db,
              QStringLiteral("select sum(xsje) as expr1001,sum(zkhje) as expr1002 from ftxhmxb where ") +
                  inRange(db, lines, range) + QStringLiteral(" and bz like :tag"),
              [&](Query& q) {
                  bindRange(q, range);
                  q.bind(QStringLiteral("tag"), QStringLiteral("签单转%"));
              });

    MethodTotals t;
    QList<QList<QVariant>> rows;
    // Starts at zero and is appended after the loop, so the signed row is present even in a period
    // without signed bills.
    QList<QVariant> signedRow{signedMethod, 0.0, 0.0};
    for (int r = 0; r < methods.size(); ++r) {
        const QVariant jzfs = methods.value(r, QStringLiteral("jzfs"));
        const double sales = roundMoney(methods.value(r, QStringLiteral("expr1001")).toDouble());
        const double net = roundMoney(methods.value(r, QStringLiteral("expr1002")).toDouble());
        t.sales += sales;
        t.net += net;
        // Bills without a method count in the period's totals only.
        if (jzfs.isNull())
            continue;
        if (jzfs.toString() == signedMethod)
            signedRow = {signedMethod, sales, net};
        else
            rows.append({jzfs.toString(), sales, net});
    }
    // Adding amounts that are already rounded can still leave a binary residue, as 0.1 + 0.2 gives
    // 0.30000000000000004, so the totals are rounded once more.
    t.sales = roundMoney(t.sales);
    t.net = roundMoney(t.net);
    t.signedNet = signedRow[2].toDouble();
    rows.append(signedRow);
    rows.append({repaidRow, roundMoney(repaid.value(0, QStringLiteral("expr1001")).toDouble()),
                 roundMoney(repaid.value(0, QStringLiteral("expr1002")).toDouble())});
    // QString compares by character code, not by the rules of a language: 其 (U+5176) comes before
    // 签 (U+7B7E), so the repaid row stands above the signed one.
    std::stable_sort(rows.begin(), rows.end(), [](const QList<QVariant>& a, const QList<QVariant>& b) {
        return a[0].toString() < b[0].toString();
    });
    t.rows = Listing({QStringLiteral("jsfs"), QStringLiteral("expr1001"), QStringLiteral("expr1002")},
                     std::move(rows));
    return t;
}

// On SQLite the index ygtcb_list holds all the columns used here, in the order ygxm, iid.
// Selecting a further column would make SQLite read the table rows as well, and another order
// would bring back a sort.
Listing waiterCommission(Database& db, const QDate& from, const QDate& to, const QString& waiter) {
    const QString rq = dialect::periodColumn(db, QStringLiteral("ygtcb"), QStringLiteral("rq"),
                                             from.startOfDay(), to.startOfDay());
    QString statement = QStringLiteral("select xmmc,xmdj,sl,dwtcje,ztcje,ygxm,rq from ygtcb where ") + rq +
                        QStringLiteral(">= :d0 and ") + rq + QStringLiteral("<= :d1");
    if (!waiter.isEmpty())
        statement += QStringLiteral(" and ygxm= :ygxm");
    return fetch(db, statement + QStringLiteral(" order by ygxm,iid"), [&](Query& q) {
        bindDays(q, from, to);
        if (!waiter.isEmpty())
            q.bind(QStringLiteral("ygxm"), waiter);
    });
}

// Works in two stages: the database sums by the exact stored name, then the groups whose names
// differ only in case are merged here. Blank classes do not narrow the list.
Listing feeItemSales(Database& db, const Range& range, const QString& dl, const QString& xl,
                     SalesOrder order) {
    const QString category = dl.trimmed();
    const QString subcategory = xl.trimmed();
    // Grouped by the name as stored: the server groups plain text far faster than text that
    // ignores case. Names that differ only in case are one item, folded together below.
    const QString asStored = db.backend() == Backend::SQLite ? QStringLiteral("xmmc collate binary")
                                                             : QStringLiteral("cast(xmmc as text)");
    QString statement = QStringLiteral("select ") + asStored +
                        QStringLiteral(" as xmmc,sum(sl) as sl,sum(xsje) as xsje,sum(zkhje) as zkhje "
                                       "from ftxhmxb where ") +
                        inRange(db, lines, range);
    // Typed classes match without regard to case, as the lists were always matched.
    if (!category.isEmpty())
        statement += QStringLiteral(" and upper(dl)= :dl");
    if (!subcategory.isEmpty())
        statement += QStringLiteral(" and upper(xl)= :xl");
    // The grouping repeats the selected expression exactly. On SQLite it is also the first column
    // of the index ftxhmxb_sales, which hands over the lines already in group order.
    const Listing groups = fetch(db, statement + QStringLiteral(" group by ") + asStored, [&](Query& q) {
        bindRange(q, range);
        if (!category.isEmpty())
            q.bind(QStringLiteral("dl"), category.toUpper());
        if (!subcategory.isEmpty())
            q.bind(QStringLiteral("xl"), subcategory.toUpper());
    });

    // The money is added up unrounded and rounded once, when the rows are made.
    struct Item {
        QString xmmc;
        double sl = 0;
        long double xsje = 0;
        long double zkhje = 0;
    };
    QList<Item> items;
    // Maps the folded name to a position in `items`, not to a pointer, because appending may move
    // the elements.
    QHash<QString, qsizetype> byName;
    // Groups "cola" with 2 and "Cola" with 3 share the key "cola" and become one item with
    // quantity 5. It is shown as "Cola", since an upper-case C sorts before a lower-case one.
    for (int r = 0; r < groups.size(); ++r) {
        const QString name = groups.value(r, QStringLiteral("xmmc")).toString();
        const QString key = name.toCaseFolded();
        if (!byName.contains(key)) {
            byName.insert(key, items.size());
            // Starts with zero sums; the additions below count this first group too.
            items.append({name});
        }
        Item& item = items[byName.value(key)];
        // The name that sorts first stands for the item, whatever order the groups came in.
        if (name < item.xmmc)
            item.xmmc = name;
        item.sl += groups.value(r, QStringLiteral("sl")).toDouble();
        item.xsje += groups.value(r, QStringLiteral("xsje")).toDouble();
        item.zkhje += groups.value(r, QStringLiteral("zkhje")).toDouble();
    }
    QList<QList<QVariant>> rows;
    for (const Item& i : items)
        rows.append({i.xmmc, i.sl, roundMoney(double(i.xsje)), roundMoney(double(i.zkhje))});
    // Positions in the rows built above: 1 is sl, 2 is xsje. Every order but Quantity sorts by
    // xsje.
    const int by = order == SalesOrder::Quantity ? 1 : 2;
    // Largest first, equal amounts by name. No two items have the same name after the merge, so
    // the order is fully determined and needs no stable sort.
    std::sort(rows.begin(), rows.end(), [by](const QList<QVariant>& a, const QList<QVariant>& b) {
        const double x = a[by].toDouble(), y = b[by].toDouble();
        return x != y ? x > y : a[0].toString() < b[0].toString();
    });
    return Listing(
        {QStringLiteral("xmmc"), QStringLiteral("sl"), QStringLiteral("xsje"), QStringLiteral("zkhje")},
        std::move(rows));
}

// Besides the marked lines, the result tells whether the range and station hold any line at all,
// so that a caller can tell "nothing marked" from "nothing sold".
MarkedLines markedLines(Database& db, const Range& range, Mark mark, const QString& station) {
    const QString fjh = station.trimmed();
    const QString atStation = fjh.isEmpty() ? QString() : QStringLiteral(" and fjh= :fjh");
    const QString within = inRange(db, lines, range);
    // Shared by both statements, so it leaves out :mark, which the second one does not contain.
    auto bind = [&](Query& q) {
        bindRange(q, range);
        if (!fjh.isEmpty())
            q.bind(QStringLiteral("fjh"), fjh);
    };
    MarkedLines m;
    // The mark may stand anywhere in xmmcbz, hence the % on both sides. The amount je is computed
    // by the database from price and quantity, so it is rounded like a sum.
    m.rows =
        fetchRounded(db,
                     QStringLiteral("select fjh,xmmcbz as xmmc,yfhdj,sl,yfhdj*sl as je,sgdh,reallsh,bz,djsj "
                                    "from ftxhmxb where ") +
                         within + atStation + QStringLiteral(" and xmmcbz like :mark order by fjh,iid"),
                     [&](Query& q) {
                         bind(q);
                         q.bind(QStringLiteral("mark"),
                                mark == Mark::Returned ? QStringLiteral("%退单%") : QStringLiteral("%赠单%"));
                     },
                     {QStringLiteral("je")});
    m.anyLine = !m.rows.isEmpty();
    // Marked lines already prove that there are lines; the second read is needed only without
    // them. The case expression yields 1 or 0 on either database, where a bare exists would give a
    // boolean on PostgreSQL.
    if (!m.anyLine) {
        const Listing any = fetch(db,
                                  QStringLiteral("select case when exists(select 1 from ftxhmxb where ") +
                                      within + atStation + QStringLiteral(") then 1 else 0 end as expr1000"),
                                  bind);
        m.anyLine = any.value(0, QStringLiteral("expr1000")).toInt() == 1;
    }
    return m;
}

Listing signedBills(Database& db, const Range& range, const QString& unitCode) {
    // A bill of a unit that was deleted is not listed; a unit entered twice lists it once.
    QString statement =
        QStringLiteral("select * from ftxhhzb h where ") + inRange(db, bills, range) +
        QStringLiteral(" and jzfs= :jzfs and exists(select 1 from qddwb d where d.dwbh=h.khkh)");
    // On a signed bill khkh carries the unit's number, the same value the exists condition
    // compares with dwbh.
    if (!unitCode.isEmpty())
        statement += QStringLiteral(" and khkh= :khkh");
    return fetch(db, statement + QStringLiteral(" order by fjh,iid"), [&](Query& q) {
        bindRange(q, range);
        q.bind(QStringLiteral("jzfs"), signedMethod);
        if (!unitCode.isEmpty())
            q.bind(QStringLiteral("khkh"), unitCode);
    });
}

// The parentheses around the two remarks are needed: `and` binds tighter than `or`, so without
// them the second kind would be listed from any date. settlementMethods counts just the first
// kind, so its repaid row need not equal the sum of this list.
Listing repaidLines(Database& db, const Range& range) {
    return fetch(db,
                 QStringLiteral("select * from ftxhmxb where ") + inRange(db, lines, range) +
                     QStringLiteral(" and (bz like :signed or bz like :arrears) order by fjh,iid"),
                 [&](Query& q) {
                     bindRange(q, range);
                     q.bind(QStringLiteral("signed"), QStringLiteral("签单转%"))
                         .bind(QStringLiteral("arrears"), QStringLiteral("欠款结帐转%"));
                 });
}

// The exists on fkb is not tied to the voucher: with fkb empty nothing is listed, otherwise it
// excludes nothing. The days are bound as plain dates, both included.
Listing memberVouchers(Database& db, const QDate& from, const QDate& to, const QString& card) {
    const QString khkh = card.trimmed();
    QString statement =
        QStringLiteral("select * from xhpzhhz where drq>= :d0 and drq<= :d1 and exists(select 1 from fkb)");
    // A typed card number matches without regard to case.
    if (!khkh.isEmpty())
        statement += QStringLiteral(" and upper(khkh)= :khkh");
    return fetch(db, statement + QStringLiteral(" order by xhpzh,iid"), [&](Query& q) {
        q.bindDate(QStringLiteral("d0"), from).bindDate(QStringLiteral("d1"), to);
        if (!khkh.isEmpty())
            q.bind(QStringLiteral("khkh"), khkh.toUpper());
    });
}

// The iid here is the id of the former open line. A room-time fee line has a negative one and
// therefore comes before the ordered items.
Listing billLines(Database& db, const QString& reallsh) {
    return fetch(db, QStringLiteral("select * from ftxhmxb where reallsh= :r order by iid"),
                 [&](Query& q) { q.bind(QStringLiteral("r"), reallsh); });
}

// Bills are chosen by checkout time and summed by business day, so a day at the edge of the range
// shows only what was settled inside it.
Listing dailySales(Database& db, const Range& range) {
    return sumsInRange(db, bills, QStringLiteral("select djrq,sum(xsje) as expr1001 from ftxhhzb"),
                       QStringLiteral(" group by djrq order by djrq"), range);
}

// Filters by the stored month instead of the checkout time. The bounds are bound as strings, so
// they have to be written the way nyf is stored.
Listing monthlySales(Database& db, const QString& fromMonth, const QString& toMonth) {
    return fetchRounded(
        db,
        QStringLiteral("select nyf,sum(xsje) as expr1001 from ftxhhzb where nyf>= :m0 and nyf<= :m1 "
                       "group by nyf order by nyf"),
        [&](Query& q) { q.bind(QStringLiteral("m0"), fromMonth).bind(QStringLiteral("m1"), toMonth); },
        {QStringLiteral("expr1001")});
}

QStringList settlers(Database& db) {
    return texts(db, QStringLiteral("select loginuser from userk order by dm,iid"),
                 QStringLiteral("loginuser"));
}

QStringList waiters(Database& db) {
    return texts(db, QStringLiteral("select ygxm from fwydjb order by bmmc,iid"), QStringLiteral("ygxm"));
}

// Only nulls are left out; a category stored as an empty string would still appear.
QStringList categories(Database& db) {
    return texts(db, QStringLiteral("select distinct dl from sfxmb where dl is not null order by dl"),
                 QStringLiteral("dl"));
}

QStringList subcategories(Database& db) {
    return texts(db, QStringLiteral("select distinct xl from sfxmb where xl is not null order by xl"),
                 QStringLiteral("xl"));
}

// Each unit gives its bare number and a text to show: number 01 with name Harbour becomes "01" and
// "01 Harbour". A unit entered twice appears twice here, unlike its bills in signedBills.
QList<SigningUnit> signingUnits(Database& db) {
    Query q(db, QStringLiteral("select dwbh,dwmc from qddwb order by iid"));
    q.exec();
    QList<SigningUnit> units;
    while (q.next())
        units.append({q.text(QStringLiteral("dwbh")),
                      q.text(QStringLiteral("dwbh")) + QLatin1Char(' ') + q.text(QStringLiteral("dwmc"))});
    return units;
}

} // namespace settlement
