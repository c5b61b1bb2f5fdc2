/*
 * Describes the stock printouts as BandedReport values built from rows handed in; nothing here
 * reads the database or prints. The stock and count lists set their columns directly on the rows.
 * The two document histories go through documents(), which first has headed() write a heading text
 * into each row and then groups on that field. The names in the columns, groups and totals must
 * match the keys of the rows, as they are the link to the values.
 */
#include "cashier/stockreports.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

namespace stockreports {

namespace {

const ValueFormat number = ValueFormat::number();
const ValueFormat date = ValueFormat::date();
constexpr Qt::Alignment right = Qt::AlignRight;
constexpr Qt::Alignment centre = Qt::AlignHCenter;

BandedReport report(const QString& title, const QList<ReportRow>& rows) {
    BandedReport r;
    r.title = title;
    r.rows = rows;
    return r;
}

// Each run of one document number gets its heading, with the date of the run's first line.
const QString heading = QStringLiteral("pzbt");

// Takes the rows by value and returns the changed copy, so the caller's list stays as it was. Rows
// are compared with the one before and not sorted: the numbers A, A, B, A make three runs, and the
// second run of A takes its date from its own first row.
QList<ReportRow> headed(QList<ReportRow> rows, const QString& dateColumn) {
    QString current;
    QString title;
    for (int i = 0; i < rows.size(); ++i) {
        const QString djh = rows[i].value(QStringLiteral("djh")).toString();
        // The test for the first row is needed because current starts out empty: a first row with
        // an empty number would otherwise count as a continuation and get an empty heading.
        if (i == 0 || djh != current) {
            current = djh;
            // Both values go into one arg call, so a % sign followed by a digit inside a document
            // number is not taken for a placeholder.
            title = QStringLiteral("凭证号：%1    日期：%2")
                        .arg(djh, dateText(Query::parseDateTime(rows[i].value(dateColumn)).date()));
        }
        rows[i].insert(heading, title);
    }
    return rows;
}

// quantity and amount are field names, summed once per group and once over all rows. Two documents
// with amounts 30 and 20 close with 30 and 20, and the grand total shows 50.
BandedReport documents(const QString& title, const QList<ReportRow>& rows, const QString& dateColumn,
                       const QList<ReportColumn>& columns, const QString& quantity, const QString& amount) {
    BandedReport r = report(title, headed(rows, dateColumn));
    r.columns = columns;
    r.groups = {{heading, QStringLiteral("%1"), QStringLiteral("合计栏："), {{quantity}, {amount}}}};
    r.summary = {QStringLiteral("总计栏"), {{quantity}, {amount}}, {}};
    return r;
}

} // namespace

BandedReport stock(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("产品库存报表"), rows);
    // The widths add up to 180 here and to between 186 and 188 in the other three reports, so
    // widening a column means checking the sum against the portrait page.
    r.columns = {{"cplb", "产品类别", 32},
                 {"xmmc", "项目名称", 50},
                 {"dw", "单位", 16},
                 {"kcsl", "库存数量", 26, right, number},
                 {"dj", "单价", 26, right, number},
                 {"kcje2", "库存金额", 30, right, number}};
    r.pageFooter = QStringLiteral("当前页数：%1");
    return r;
}

BandedReport count(const QList<ReportRow>& rows) {
    BandedReport r = report(QStringLiteral("产品盘点报表"), rows);
    r.columns = {{"cplb", "产品类别", 28},
                 {"xmmc", "项目名称", 44},
                 {"dw", "单位", 14},
                 {"kcsl", "库存数量", 24, right, number},
                 {"pdsl", "盘点实际数量", 28, right, number},
                 {"yksl", "盈亏数量", 24, right, number},
                 {"pdrq", "日期", 26, centre, date}};
    r.pageFooter = QStringLiteral("当前页数：%1");
    return r;
}

// The document number has no column here or in stockOut, because the group heading carries it.
BandedReport stockIn(const QList<ReportRow>& rows) {
    return documents(QStringLiteral("产品入库明细报表"), rows, QStringLiteral("rkrq"),
                     {{"cplb", "产品类别", 24},
                      {"xmmc", "项目名称", 40},
                      {"dw", "单位", 12},
                      {"rksl", "入库数量", 20, right, number},
                      {"jhdj", "单价", 20, right, number},
                      {"rkje", "金额", 22, right, number},
                      {"gysmc", "供应商名称", 34},
                      {"zt", "状态", 14, centre}},
                     QStringLiteral("rksl"), QStringLiteral("rkje"));
}

BandedReport stockOut(const QList<ReportRow>& rows) {
    return documents(QStringLiteral("产品出库明细报表"), rows, QStringLiteral("ckrq"),
                     {{"cplb", "产品类别", 32},
                      {"xmmc", "项目名称", 54},
                      {"dw", "单位", 16},
                      {"cksl", "出库数量", 28, right, number},
                      {"ckdj", "单价", 28, right, number},
                      {"ckje", "金额", 30, right, number}},
                     QStringLiteral("cksl"), QStringLiteral("ckje"));
}

} // namespace stockreports
