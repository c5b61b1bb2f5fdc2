/*
 * Describes four printouts as BandedReport values; nothing is drawn or printed here. Each builder
 * takes a report with title and rows from the shared helper, then adds its own columns, totals and
 * page footer. The column keys must be the names the rows carry, and the totals refer to columns
 * by those same keys, so renaming one in a query means renaming it here too.
 */
#include "cards/queryreports.h"

#include "platform/clock.h"
#include "platform/text/displaytext.h"

namespace queryreports {

namespace {

// Short names for the column tables below. A column that gives neither alignment nor format keeps
// the defaults of its type, which is how the plain text columns are written.
const ValueFormat number = ValueFormat::number();
const ValueFormat date = ValueFormat::date();
const ValueFormat dateTime = ValueFormat::dateTime();
constexpr Qt::Alignment left = Qt::AlignLeft;
constexpr Qt::Alignment right = Qt::AlignRight;

// Whatever is not set here, such as paper and margins, keeps BandedReport's default unless the
// builder changes it. Copying the rows is cheap: a QList shares its data until one copy is
// modified.
BandedReport report(const QString& title, double titlePoints, const QList<ReportRow>& rows) {
    BandedReport r;
    r.title = title;
    r.titlePointSize = titlePoints;
    r.rows = rows;
    return r;
}

} // namespace

BandedReport pointsExchanges(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("积分兑换明细表"), 15, rows);
    // The only one of the four with margins of its own.
    r.marginsMm = {8, 10, 8, 10};
    r.columns = {{"khkh", "会员卡号", 30},
                 {"khmc", "会员名称", 30},
                 {"bcdhjf", "本次兑换积分", 26, right, number},
                 {"yjf", "余积分", 22, right, number},
                 {"rq", "日期", 26, left, date},
                 {"czy", "操作员", 22},
                 {"bz", "状态", 16}};
    r.summary = {QStringLiteral("合计栏："), {{"bcdhjf"}}, {}};
    // %1 takes the page number. The footers that also show the number of pages use %2 for it.
    r.pageFooter = QStringLiteral("当前页数：%1");
    return r;
}

BandedReport topUps(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("充值查询报表"), 16, rows);
    r.columns = {{"czpzh", "凭证号", 31},
                 {"khkh", "卡号", 24},
                 {"khmc", "客户名称", 22},
                 {"xsje", "现收", 16, right, number},
                 {"czje", "充值金额", 17, right, number},
                 {"yye", "原余额", 16, right, number},
                 {"xye", "现余额", 16, right, number},
                 {"czrq", "充值日期", 34, left, dateTime},
                 {"jsr", "经手人", 16}};
    // Label, totalled columns, then extra lines of text. The clock is read while the report is
    // built, so a preview left open keeps the time at which it was made.
    r.summary = {QStringLiteral("充值合计:"),
                 {{"xsje"}},
                 {QStringLiteral("打印日期:") + dateTimeText(appclock::now())}};
    r.pageFooter = QStringLiteral("第 %1 页，共 %2 页");
    return r;
}

BandedReport balances(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("余额查询报表"), 16, rows);
    // The column widths below add up to 152, the narrowest of the four tables; topUps comes to
    // 192. A B5 page is 176 mm wide.
    r.paper = QPageSize::B5;
    r.columns = {{"khkh", "卡号", 26},
                 {"khmc", "客户名称", 24},
                 {"tell", "联系电话", 26},
                 {"cvalue", "总充值金额", 20, right, number},
                 {"ye", "余额", 20, right, number},
                 {"bkrq", "充值日期", 36, left, dateTime}};
    // The print date is the day alone here, without the time of day that topUps adds.
    r.summary = {QStringLiteral("充值合计:"),
                 {{"cvalue"}},
                 {QStringLiteral("打印日期:") + dateText(appclock::today())}};
    r.pageFooter = QStringLiteral("第 %1 页，共 %2 页");
    return r;
}

BandedReport issuedCards(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("发卡报表"), 15, rows);
    r.columns = {{"khkh", "卡号", 28},
                 {"khmc", "姓名", 26},
                 {"jsr", "操作员", 18},
                 {"cvalue", "收现", 22, right, number},
                 {"ye", "可消费金额", 24, right, number},
                 {"bkrq", "办卡日期", 38, left, dateTime},
                 {"kzk", "卡折扣", 16, right, number}};
    // Only cvalue is totalled, and the empty last list means no extra line: this printout carries
    // no print date.
    r.summary = {QStringLiteral("合计:"), {{"cvalue"}}, {}};
    r.pageFooter = QStringLiteral("---%1---");
    return r;
}

} // namespace queryreports
