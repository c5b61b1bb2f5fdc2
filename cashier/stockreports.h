#pragma once

#include "platform/report/bandedreport.h"

// The printouts of the stock windows, A4 portrait, from the rows of their lists in the lists'
// order: the title and the column captions on every page, a ruled line per row.
namespace stockreports {

// "产品库存报表" (TFormkcbb) of the stock query: 产品类别, 项目名称, 单位, 库存数量, 单价, 库存金额
// (kcje2), and "当前页数：" with the page number.
BandedReport stock(const QList<ReportRow>& rows);

// "产品盘点报表" (TFormpdbb) of a count: 产品类别, 项目名称, 单位, 库存数量, 盘点实际数量,
// 盈亏数量 (yksl), 日期, and "当前页数：" with the page number.
BandedReport count(const QList<ReportRow>& rows);

// "产品入库明细报表" (TFormgzsckbbtong1) and "产品出库明细报表" (TFormgzsckbbtong8) of the document
// histories: a group per run of one document number in the list's order, headed by "凭证号"
// with the number and "日期" with the date of its first line, closed by "合计栏：" with the
// sums of its quantities and amounts; "总计栏" with both sums over every line.
BandedReport stockIn(const QList<ReportRow>& rows);
BandedReport stockOut(const QList<ReportRow>& rows);

} // namespace stockreports
