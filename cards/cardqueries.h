#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>

class Query;

// The statements of the card query windows, built from what their boxes hold. The list, its
// totals and its export share one set of conditions and values, so they always agree.
// Building throws UserError when a date box does not hold a date.
namespace cardqueries {

struct Select {
    QString list;     // the grid
    QString total;    // the aggregate of the list's rows (expr1000, expr1001), or empty
    QString exported; // the export's statement, its columns named in Chinese, or empty
    std::function<void(Query&)> bind;
};

// Runs a one-row aggregate with the select's values and reads its columns; a sum over no
// rows is 0.
QList<double> sums(Database& db, const QString& statement, const Select& s, const QStringList& columns);

// "充值查询": vouchers of card issue (fkbz "是") and of top-ups together.
struct TopUpFilter {
    QString khkh, khmc, from, to;
    QString skfs = QStringLiteral("所有");
    QString klx = QStringLiteral("所有");
};
Select topUps(const TopUpFilter& f);
// Cash received at card issue and at top-ups, over the list's rows.
struct TopUpTotals {
    double issue = 0;
    double topUp = 0;
};
TopUpTotals topUpTotals(Database& db, const Select& s);

// "办理卡新查询": the cards issued. The export ("导出会员") applies every condition of the list.
struct IssueFilter {
    QString khkh, from, to, jsr, csrq, fd;
    QString klx = QStringLiteral("所有");
};
Select issuedCards(const IssueFilter& f);

// "余额查询": balances and points, in the order chosen; totals of cvalue (expr1000) and ye
// (expr1001).
struct BalanceFilter {
    enum class Order { CardNumber, PaidIn, Balance, IssueDate };
    QString khkh, khmc, from, to;
    QString klx = QStringLiteral("所有");
    Order order = Order::CardNumber;
};
Select balances(const BalanceFilter& f);

// "挂失查询": the cards reported lost now.
Select lostCards(const QString& khkh);

// "补卡查询": reissues by old card number and name, by reissue date.
struct ReissueFilter {
    QString ybh, khmc;
    QString klx = QStringLiteral("所有");
};
Select reissues(const ReissueFilter& f);

// "退卡查询": refunds by card number; total of tkjez.
struct RefundFilter {
    QString khkh;
    QString skfs = QStringLiteral("所有");
    QString klx = QStringLiteral("所有");
};
Select refunds(const RefundFilter& f);

// "生日查询": birthdays ("MM-DD") within one calendar year; both texts are compared as typed.
Select birthdays(const QString& from, const QString& to);

// "消费积分生成查询": points of settled station bills. The list shows the bills whose card
// still exists; the total counts every bill of the days. Throws UserError "日期不能为空！".
Select generatedPoints(const QString& from, const QString& to, const QString& khkh);

// The card types of a type box: "所有", then the statement's klx values.
QStringList typeChoices(Database& db, const QString& statement);
inline const QString cardTypeList = QStringLiteral("select * from fyklxb order by iid");

} // namespace cardqueries
