#pragma once

#include "platform/report/bandedreport.h"

// The printouts of the card queries, from the rows of their grids in the grid's order. Each
// has the title and column captions between two rules on every page, a ruled line per row,
// its totals at the end and the page number.
namespace queryreports {

// "积分兑换明细表" (TFormjfdhcxbb), of the points-exchange query.
BandedReport pointsExchanges(const QList<ReportRow>& rows);
// "充值查询报表" (TFormczcxbb), of the top-up query; the print date is the clock's now.
BandedReport topUps(const QList<ReportRow>& rows);
// "余额查询报表" (TFormyecxbb), of the balance query.
BandedReport balances(const QList<ReportRow>& rows);
// "发卡报表" (TFormfkbb), of the issue query.
BandedReport issuedCards(const QList<ReportRow>& rows);

} // namespace queryreports
