#pragma once

#include "platform/db/database.h"
#include "platform/db/resultrows.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

// The settlement reports of the station cashier: what checkout left in the bill summaries
// (ftxhhzb), the settled lines (ftxhmxb), the waiters' commission (ygtcb) and the member
// consumption vouchers (xhpzhhz), read for a period. Each report is one statement (two where
// a figure comes from another table) and is computed in memory, so that two desks running the
// same report at once never see each other's rows; nothing is written. Each throws DbError.
// On SQLite a look at the table's first checkout time decides whether a long period is read
// through or found by its index (dialect::periodColumn).
namespace settlement {

// A period of checkout times; both ends are included.
struct Range {
    QDateTime start;
    QDateTime end;
};

// The rows of a report as read (lower-case fields); money sums with money(), quantities with
// sum(). Long lists stay as the database returned them until a cell is read.
using Listing = ResultRows;

// 每笔结帐明细查询: the bills settled in the period by one settler (every one when empty), in
// the order they were settled.
Listing checkoutList(Database& db, const Range& range, const QString& settler);

// 日营业查询: every bill settled in the period, in order of business day; every payment
// method counts.
Listing dailyBusiness(Database& db, const Range& range);

// 分类收入查询: the settled lines' amount after discount by subcategory (xl, expr1001), in
// order of subcategory; lines without one form a group of their own, first.
Listing incomeByClass(Database& db, const Range& range);

// 结算方式统计: by settlement method (jsfs, expr1001 before and expr1002 after discount), in
// text order, with the two rows that are always there: "签单", the bills put on account, and
// "其中签单回款", the lines of signed bills paid later (their remark begins "签单转"), which
// are already counted under the method that paid them.
// The totals are the period's, never the sum of the rows: the row "其中签单回款" is an "of
// which" row whose amounts stand in other rows too, and a bill without a method has no row.
struct MethodTotals {
    Listing rows;
    double sales = 0; // every bill of the period, signed and without a method included
    double net = 0;
    double signedNet = 0; // 签单还应收款: the row "签单" after discount

    // Whether a row stays out of every sum (the "of which" row).
    bool outsideSum(int row) const;
};
extern const QString signedMethod; // "签单"
extern const QString repaidRow;    // "其中签单回款"
MethodTotals settlementMethods(Database& db, const Range& range);

// 服务员提成查询: the commission rows of the business days from `from` to `to`, of one waiter
// (every one when empty), by waiter.
Listing waiterCommission(Database& db, const QDate& from, const QDate& to, const QString& waiter);

// 收费项目销售分析: quantity, amount before and after discount by item (xmmc, sl, xsje,
// zkhje), of one category and subcategory where given (as typed; neither blanks around them nor
// case count), the largest quantity or amount first, then by name; names that differ only in
// case are one item.
enum class SalesOrder { Quantity, Amount };
Listing feeItemSales(Database& db, const Range& range, const QString& dl, const QString& xl,
                     SalesOrder order);

// 商品退单赠单查询: the settled lines whose printed name holds "退单" (taken back) or "赠单"
// (given free), at one station where given, by station: fjh, xmmc (the printed name), yfhdj,
// sl, je (unit price × quantity), sgdh, reallsh, bz, djsj. `anyLine` says whether the period
// (and station) holds any settled line at all.
enum class Mark { Returned, Given };
struct MarkedLines {
    bool anyLine = false;
    Listing rows;
};
MarkedLines markedLines(Database& db, const Range& range, Mark mark, const QString& station);

// 签单挂帐查询: the bills of the period put on account of a signing unit that still exists, of
// one unit (every one when empty), by station; and the settled lines of signed bills and
// arrears paid later, by station.
Listing signedBills(Database& db, const Range& range, const QString& unitCode);
Listing repaidLines(Database& db, const Range& range);

// 会员消费查询: the member consumption vouchers of the business days from `from` to `to`, of
// one card where given (as typed, without regard to case), by voucher number. While the card
// table is empty nothing is listed.
Listing memberVouchers(Database& db, const QDate& from, const QDate& to, const QString& card);

// 消费明细查询: the settled lines of one bill, in line order.
Listing billLines(Database& db, const QString& reallsh);

// 销售分析图示: takings before discount per business day of the period (djrq, expr1001), and
// per month "YYYYMM" from one month key to another (nyf, expr1001).
Listing dailySales(Database& db, const Range& range);
Listing monthlySales(Database& db, const QString& fromMonth, const QString& toMonth);

// The pick lists of the windows.
QStringList settlers(Database& db);      // operators' names by code
QStringList waiters(Database& db);       // waiters by department
QStringList categories(Database& db);    // the fee items' distinct dl
QStringList subcategories(Database& db); // and xl
struct SigningUnit {
    QString code;  // dwbh
    QString entry; // "dwbh dwmc", as the list shows it
};
QList<SigningUnit> signingUnits(Database& db);

} // namespace settlement
