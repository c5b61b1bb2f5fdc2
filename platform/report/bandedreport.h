#pragma once

#include <QPageRanges>

#include "platform/report/reporttemplate.h" // ReportRow

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPrinter;

// A list printout drawn band by band with QPainter: the report engine of the query and
// station printouts. The caller describes the paper, the columns and the bands and hands
// over the rows in the order they are to be printed; the engine lays them out on pages:
//
//   page header   the title, any header notes, and the column captions between two rules,
//                 on every page
//   group header  a line naming the group's value, where it begins (rows sorted by it)
//   detail        one line per row, the values in their columns, a thin rule under it
//   group footer  the group's caption and totals under their columns
//   summary       after the last row: its caption, the report's totals under their columns,
//                 the "of which" lines that no total counts, and note lines (a print date,
//                 a signature line)
//   page footer   the page text with its number ("第 %1 页，共 %2 页"), on every page
//
// A band that no longer fits begins a new page; a group header never stays alone at the
// foot of a page. A report of several columns per page fills its left column with lines
// first, then the next, with the captions over each; the summary goes across the page under
// them. Column widths are millimetres, narrowed in proportion when together wider than the
// paper (or the page's share of a column); a value too long for its cell is cut short with
// "…". Example:
//
//   BandedReport r;
//   r.title = "积分兑换明细表";
//   r.columns = {{"khkh", "会员卡号", 30},
//                {"bcdhjf", "本次兑换积分", 25, Qt::AlignRight, ValueFormat::number()},
//                {"rq", "日期", 25, Qt::AlignLeft, ValueFormat::date()}};
//   r.summary = {"合计栏：", {{"bcdhjf"}}, {}};
//   r.pageFooter = "当前页数：%1";
//   r.rows = rows;                          // ReportRow: lower-case column -> value
//   reportOutput().previewReport(r, "jfdhcx");
//   writeReportPdf(r, "/tmp/jfdhcx.pdf");

// How a column's values are written.
struct ValueFormat {
    enum class Kind {
        Auto,     // numbers as plain decimal text, date-times (also as the database's text)
                  // as "yyyy-MM-dd H:mm:ss" without a midnight time, the rest as text
        Text,     // as it stands
        Number,   // plain decimal text without trailing zeros, or with fixed decimals
        Date,     // "yyyy-MM-dd"
        DateTime, // "yyyy-MM-dd H:mm:ss", a midnight as the date alone
    };
    Kind kind = Kind::Auto;
    int decimals = -1; // Number: fixed decimals ("0.00" is 2); -1 = plain

    static ValueFormat text() { return {Kind::Text}; }
    static ValueFormat number(int decimals = -1) { return {Kind::Number, decimals}; }
    static ValueFormat date() { return {Kind::Date}; }
    static ValueFormat dateTime() { return {Kind::DateTime}; }

    // Null prints nothing; a value that is not of the kind prints as text.
    QString apply(const QVariant& value) const;
};

struct ReportColumn {
    QString field;   // the row's column, lower case
    QString caption; // in the page header
    double widthMm = 20;
    Qt::Alignment align = Qt::AlignLeft;
    ValueFormat format{};
};

// A figure over rows, printed under the column of its field in that column's format.
struct ReportTotal {
    enum class Aggregate { Sum, Count };
    QString field;
    Aggregate aggregate = Aggregate::Sum;
    QVariant figure{}; // a figure the caller already has (the window's total), printed as it is
};

// Rows with equal values of `field` form a group; the caller sorts the rows by it. Groups
// nest in list order, the first the outermost.
struct ReportGroup {
    QString field;
    QString header{}; // "%1" is the group's value; empty = no header band
    QString footer{}; // caption of the footer band; with no totals and no caption, none
    QList<ReportTotal> totals{};
};

struct ReportSummary {
    QString caption{}; // "合计:"; with no caption and no totals the band has no line
    QList<ReportTotal> totals{};
    QStringList notes{}; // lines under it, as given
    // Rows printed under the totals in the report's columns, outside every total: the part of
    // the figures above that they already hold ("其中…").
    QList<ReportRow> ofWhich{};
};

struct BandedReport {
    QString title;
    QStringList headerNotes; // lines under the title on every page ("日期从 … 到 …")
    double titlePointSize = 15;
    double textPointSize = 9;
    QString fontFamily = QStringLiteral("WenQuanYi Micro Hei");

    QPageSize::PageSizeId paper = QPageSize::A4; // QPageSize::B5 is 176 × 250 mm
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{8, 10, 8, 10}; // left, top, right, bottom
    int columnsPerPage = 1;            // the detail lines side by side, left column first

    QList<ReportColumn> columns;
    QList<ReportGroup> groups;
    ReportSummary summary;
    QString pageFooter; // "%1" page number, "%2" page count; empty = no footer

    QList<ReportRow> rows;
};

// The figure of a total over the rows, in the format of its column (a count as a number).
QString reportTotalText(const BandedReport& report, const ReportTotal& total, const QList<ReportRow>& rows);

// Sets the printer's paper, orientation and margins from the report.
void setReportPage(QPrinter& printer, const BandedReport& report);

// Sets the report's page on the printer and draws every page on it (only those in the ranges,
// when there are any); the printer's output (a printer, a PDF file, the preview) is the
// caller's. Returns the number of pages drawn, 0 when the painter could not begin or end.
int paintBandedReport(QPrinter& printer, const BandedReport& report, const QPageRanges& ranges = {});

// Writes the report as a PDF file; false when the file could not be written.
bool writeReportPdf(const BandedReport& report, const QString& path);
