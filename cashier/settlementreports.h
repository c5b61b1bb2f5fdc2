#pragma once

#include "platform/report/bandedreport.h"

// The printouts of the settled-bill query windows, A4, from the rows their lists hold in the
// lists' order: the title and the column captions on every page, a ruled line per row, the
// totals after the last row and "当前页数：" with the page number.
namespace settlementreports {

// "结帐汇总表" (landscape) of the checkout list: "合计栏：" with the sums of the amounts, the
// guests and the invoice, voucher and other-discount amounts.
BandedReport checkouts(const QList<ReportRow>& rows);
// "消费明细报表": the lines of one bill; the page number only.
BandedReport billLines(const QList<ReportRow>& rows);
// "营业报表": the bills by business day; "合计栏：" with the sum of every column but the day.
BandedReport business(const QList<ReportRow>& rows);
// "分类收入报表", two columns to a page: the income by class and its sum.
BandedReport classIncome(const QList<ReportRow>& rows);
// "结算方式统计报表", two columns to a page: the methods and "签单" with the window's totals
// (every bill of the period); the row "其中签单回款", already held in the methods that repaid
// the signed bills, is printed under the totals as a part of them, not added to them.
BandedReport settlementMethods(const QList<ReportRow>& rows, double sales, double net);
// "员工提成报表": a group per waiter with "小计栏：", "总计栏：" at the end; no page number.
BandedReport commission(const QList<ReportRow>& rows);
// "收费项目销售分析": quantity and amounts by fee item; the page number only.
BandedReport feeItemSales(const QList<ReportRow>& rows);
// "退单查询报表" or "赠单查询报表": the marked lines of that kind, with the quantity and amount
// summed.
BandedReport markedLines(const QList<ReportRow>& rows, bool returned);
// "会员消息汇总表" (landscape): the member consumption vouchers with the amounts summed.
BandedReport memberVouchers(const QList<ReportRow>& rows);

} // namespace settlementreports
