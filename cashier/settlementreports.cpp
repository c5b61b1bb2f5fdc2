/*
 * Turns the rows held by a query window's list into a BandedReport, the description of one
 * printout, without reading the database or drawing anything. Each public function starts from
 * report(), which sets title, rows, columns and the page number footer, and then adds the totals,
 * groups or page layout its printout needs. Columns and totals refer to the rows by field name, so
 * these names have to match the fields the settlement queries deliver. The rows are taken in the
 * order given; sorting is left to the queries.
 */
#include "cashier/settlementreports.h"

#include "cashier/settlementqueries.h"

namespace settlementreports {

namespace {

// Shared by the column lists below. They are namespace-scope objects, so the report functions
// should be called only once the program is running, not from another file's static initialisers.
const ValueFormat number = ValueFormat::number();
const ValueFormat dateTime = ValueFormat::dateTime();
constexpr Qt::Alignment right = Qt::AlignRight;

// The %1 stays in the text here, because the number differs from page to page and is known only
// when the report is laid out.
const QString pageNumber = QStringLiteral("当前页数：%1");
const QString totalCaption = QStringLiteral("合计栏：");

// Orientation, text size, columns per page, groups and summary keep BandedReport's defaults; a
// caller that needs others sets them on the returned value. A report returned straight from here
// therefore has no totals line.
BandedReport report(const QString& title, const QList<ReportRow>& rows, const QList<ReportColumn>& columns) {
    BandedReport r;
    r.title = title;
    r.rows = rows;
    r.columns = columns;
    r.pageFooter = pageNumber;
    return r;
}

// Names only the field of each total and leaves the rest of ReportTotal at its defaults.
// settlementMethods() does not use this, since its totals are handed in ready-made.
QList<ReportTotal> sums(const QStringList& fields) {
    QList<ReportTotal> totals;
    for (const QString& f : fields)
        totals.append({f});
    return totals;
}

} // namespace

// The fourteen column widths add up to 298, against 193 for the twelve columns of business(),
// which is why this list is turned to landscape.
BandedReport checkouts(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("结帐汇总表"), rows,
                            {{"fjh", "台号", 18},
                             {"jzsj", "结帐时间", 34, Qt::AlignLeft, dateTime},
                             {"xsje", "消费金额", 20, right, number},
                             {"zkhje", "打折后金额", 21, right, number},
                             {"btje", "吧台金额", 19, right, number},
                             {"cbje", "厨部金额", 19, right, number},
                             {"qtje", "其它金额", 19, right, number},
                             {"jzfs", "结帐方式", 22},
                             {"khkh", "会员卡号/签单", 26},
                             {"rs", "人数", 11, right, number},
                             {"fpje", "发票金额", 19, right, number},
                             {"zjje", "赠卷金额", 19, right, number},
                             {"sgsryhje", "其它优惠", 19, right, number},
                             {"reallsh", "结帐单号", 32}});
    r.orientation = QPageLayout::Landscape;
    // Every number column is summed. The list is kept by hand and not derived from the columns
    // above, so a new amount column gets a total only when its field is added here as well.
    r.summary = {
        totalCaption, sums({"xsje", "zkhje", "btje", "cbje", "qtje", "rs", "fpje", "zjje", "sgsryhje"}), {}};
    return r;
}

// The base report is returned as it stands: no field is summed, neither the unit price and
// discount rate, where a sum would mean nothing, nor the amount received.
BandedReport billLines(const QList<ReportRow>& rows) {
    return report(QStringLiteral("消费明细报表"), rows,
                  {{"xmmcbz", "项目名称", 36},
                   {"dw", "单位", 12},
                   {"zkd", "打几折", 13, right, number},
                   {"sl", "数量", 13, right, number},
                   {"yfhdj", "单价", 16, right, number},
                   {"zkhje", "实收金额", 18, right, number},
                   {"jzsj", "记帐时间", 34, Qt::AlignLeft, dateTime},
                   {"khkh", "会员卡号/签单", 26},
                   {"jzr", "操作员", 16}});
}

BandedReport business(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("营业报表"), rows,
                            {{"djrq", "日期", 19, Qt::AlignLeft, ValueFormat::date()},
                             {"xsje", "销售金额", 15, right, number},
                             {"btje", "吧台金额", 15, right, number},
                             {"cbje", "厨部金额", 15, right, number},
                             {"qtje", "其它金额", 15, right, number},
                             {"rs", "人数", 9, right, number},
                             {"fpje", "发票金额", 15, right, number},
                             {"zjje", "赠卷金额", 15, right, number},
                             {"sgsryhje", "其它优惠", 15, right, number},
                             {"xjjer", "现金收取金额", 21, right, number},
                             {"yhkjer", "银行卡收取金额", 24, right, number},
                             {"qdjer", "签单金额", 15, right, number}});
    // Twelve columns on a portrait page: a size smaller keeps every caption whole.
    r.textPointSize = 8;
    // The same fields as the number columns above, in the same order; a column added there needs
    // its entry here too.
    r.summary = {
        totalCaption,
        sums({"xsje", "btje", "cbje", "qtje", "rs", "fpje", "zjje", "sgsryhje", "xjjer", "yhkjer", "qdjer"}),
        {}};
    return r;
}

BandedReport classIncome(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("分类收入报表"), rows,
                            {{"xl", "类别", 50}, {"expr1001", "收入金额", 30, right, number}});
    // One set of columns is only 50 + 30 = 80 wide, so two sets side by side take 160, less than
    // the 193 that business() uses on a portrait page.
    r.columnsPerPage = 2;
    r.summary = {totalCaption, sums({"expr1001"}), {}};
    return r;
}

// The totals come from the caller because the rows cannot give them. Say cash stands at 500, of
// which 100 repaid signed bills, "签单" at 200, and a bill without a method at 50. Then sales is
// 750, while the printed methods add up to 700 and all rows, with the repaid one, to 800.
BandedReport settlementMethods(const QList<ReportRow>& rows, double sales, double net) {
    QList<ReportRow> methods;
    QList<ReportRow> repaid;
    // Splits the rows by the text of jsfs and keeps their order within both lists. It compares
    // with the same constant that names the row in the query module, so the label can change in
    // one place. Without such a row, repaid stays empty.
    for (const ReportRow& row : rows)
        (row.value(QStringLiteral("jsfs")).toString() == settlement::repaidRow ? repaid : methods)
            .append(row);
    BandedReport r = report(QStringLiteral("结算方式统计报表"), methods,
                            {{"jsfs", "结算方式", 34},
                             {"expr1001", "销售金额", 24, right, number},
                             {"expr1002", "打折后金额", 24, right, number}});
    r.columnsPerPage = 2;
    // The sums are passed as fixed values, so the report does not add up the methods, and repaid
    // goes into the summary's last part, outside the report's own rows.
    r.summary = {
        totalCaption,
        {{"expr1001", ReportTotal::Aggregate::Sum, sales}, {"expr1002", ReportTotal::Aggregate::Sum, net}},
        {},
        repaid};
    return r;
}

BandedReport commission(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("员工提成报表"), rows,
                            {{"xmmc", "项目名称", 50},
                             {"sl", "数量", 20, right, number},
                             {"xmdj", "单价", 22, right, number},
                             {"dwtcje", "单位提成金额", 28, right, number},
                             {"ztcje", "总提成金额", 26, right, number},
                             {"rq", "日期", 30, Qt::AlignLeft, ValueFormat::date()}});
    // The group follows ygxm. The rows are not sorted here: the commission query delivers them by
    // waiter, which keeps the rows of one waiter together under one subtotal. Unit price and unit
    // commission are left out of the sums, as they are rates per piece.
    r.groups = {{"ygxm", QStringLiteral("员工姓名：%1"), QStringLiteral("小计栏："), sums({"sl", "ztcje"})}};
    r.summary = {QStringLiteral("总计栏："), sums({"sl", "ztcje"}), {}};
    // report() has already set the page number, so it has to be taken out again afterwards.
    r.pageFooter.clear();
    return r;
}

// Carries no summary; the field names are those of the grid in TFormsffx, whose rows are printed
// here.
BandedReport feeItemSales(const QList<ReportRow>& rows) {
    return report(QStringLiteral("收费项目销售分析"), rows,
                  {{"xmmc", "项目名称", 60},
                   {"sl", "总消费数量", 30, right, number},
                   {"xsje", "总销售金额", 32, right, number},
                   {"zkhje", "打折后总金额", 32, right, number}});
}

// One layout serves both kinds. The flag picks the word that goes into the title and into the
// quantity and reason captions: true gives "退单查询报表" with "退单数量", false gives "赠单查询报表" with "赠单数量".
BandedReport markedLines(const QList<ReportRow>& rows, bool returned) {
    const QString kind = returned ? QStringLiteral("退单") : QStringLiteral("赠单");
    BandedReport r = report(kind + QStringLiteral("查询报表"), rows,
                            {{"fjh", "房间号", 16},
                             {"xmmc", "项目名称", 34},
                             {"yfhdj", "单价", 15, right, number},
                             {"sl", kind + QStringLiteral("数量"), 17, right, number},
                             {"je", "金额", 16, right, number},
                             {"sgdh", "手工单号", 20},
                             {"bz", kind + QStringLiteral("原因"), 36},
                             {"djsj", "时间", 34, Qt::AlignLeft, dateTime}});
    r.summary = {totalCaption, sums({"sl", "je"}), {}};
    return r;
}

BandedReport memberVouchers(const QList<ReportRow>& rows) {
    // The voucher keeps its operator as jsr.
    BandedReport r = report(QStringLiteral("会员消息汇总表"), rows,
                            {{"xhpzh", "自动流水号", 34},
                             {"khkh", "会员卡号", 24},
                             {"khmc", "会员名称", 26},
                             {"xhje", "消费金额", 22, right, number},
                             {"kzk", "打几折", 14, right, number},
                             {"yhhje", "折扣后金额", 22, right, number},
                             {"xye", "现余额", 22, right, number},
                             {"yye", "原余额", 22, right, number},
                             {"kbz", "是否储值卡", 20},
                             {"drq", "消费日期", 24, Qt::AlignLeft, ValueFormat::date()},
                             {"jsr", "操作员", 20}});
    r.orientation = QPageLayout::Landscape;
    // The balances xye and yye are not summed, because the same money would count repeatedly. Two
    // vouchers of 30 on a card holding 100 show old balances of 100 and 70, which together say
    // nothing.
    r.summary = {totalCaption, sums({"xhje", "yhhje"}), {}};
    return r;
}

} // namespace settlementreports
