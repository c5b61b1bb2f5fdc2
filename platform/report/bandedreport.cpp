/*
 * Turns a report's rows into printed pages in three steps. Layout first measures the page and
 * builds a flat list of bands (group headers, rows, totals, summary), with heights fixed and
 * drawing put off. paginate() then gives the bands a page, a set of columns and a height, without
 * painting. paintBandedReport() last goes through the pages and runs the draw functions between a
 * page header and footer. The values are turned into text by ValueFormat and the totals by
 * reportTotalText, which do not depend on the page.
 */
#include "platform/report/bandedreport.h"

#include "platform/db/query.h"
#include "platform/report/printing.h"
#include "platform/text/displaytext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <functional>

namespace {

constexpr double kCellPaddingMm = 1;
constexpr double kHeaderRuleMm = 0.3;
constexpr double kLineRuleMm = 0.1;

// Goes by the type held, not by the content: a string such as "007" is no number here, so the Auto
// format keeps its zeros.
bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// SQLite keeps dates and times as "yyyy-MM-dd HH:mm:ss".
bool looksLikeStoredDateTime(const QVariant& v) {
    // Anchored at both ends, the time being optional: "2024-03-05" matches, "2024-03-05 note"
    // stays plain text.
    static const QRegularExpression stored(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    return v.metaType().id() == QMetaType::QString && stored.match(v.toString()).hasMatch();
}

QDateTime asDateTime(const QVariant& v) {
    return Query::parseDateTime(v);
}

// The printable area in device pixels and the fonts and heights of the lines.
struct Page {
    double dotsPerMm = 0;
    double width = 0;
    double height = 0;
    QFont titleFont;
    QFont textFont;
    QFont boldFont;
    double titleHeight = 0;
    double lineHeight = 0;
    double padding = 0;
    double setWidth = 0; // the width of one set of columns: the page's, or its share of it
    // Counted from the left edge of a set, not of the page: the painter is moved to the set before
    // anything is drawn in it.
    QList<double> columnLeft;
    QList<double> columnWidth;
};

// The height is settled before the pages are formed and draw runs afterwards, so what draw paints
// has to keep to that height or it runs into the next band.
struct Band {
    double height = 0;
    bool keepWithNext = false; // a group header goes with the line after it
    bool acrossPage = false;   // the summary of a report of several columns per page
    std::function<void(QPainter&, double top)> draw;
};

// Where a band is drawn on its page: in which set of columns, from which height.
struct Placed {
    int band = 0;
    int set = 0;
    double top = 0;
};

// The draw functions capture this, and the report and printer are held by reference and pointer: a
// Layout must not be copied or moved once built, nor outlive either of them.
class Layout {
public:
    Layout(const BandedReport& report, QPrinter& printer) : r_(report) {
        // The resolution is in dots per inch: 600 / 25.4 gives about 23.6 dots to the millimetre.
        p_.dotsPerMm = printer.resolution() / 25.4;
        const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
        p_.width = area.width();
        p_.height = area.height();
        p_.titleFont = QFont(r_.fontFamily);
        p_.titleFont.setPointSizeF(r_.titlePointSize);
        p_.titleFont.setBold(true);
        p_.textFont = QFont(r_.fontFamily);
        p_.textFont.setPointSizeF(r_.textPointSize);
        p_.boldFont = p_.textFont;
        p_.boldFont.setBold(true);
        // Measured for the printer: without it the metrics would be those of the screen, far too
        // small in printer dots.
        p_.titleHeight = QFontMetricsF(p_.titleFont, &printer).height() * 1.5;
        p_.lineHeight = QFontMetricsF(p_.textFont, &printer).height() * 1.4;
        p_.padding = kCellPaddingMm * p_.dotsPerMm;
        printer_ = &printer;

        sets_ = qMax(1, r_.columnsPerPage);
        p_.setWidth = p_.width / sets_;
        double total = 0;
        for (const ReportColumn& c : r_.columns)
            total += qMax(0.0, c.widthMm);
        const double wanted = total * p_.dotsPerMm;
        // Columns too wide for their set shrink in proportion, and narrower ones are not
        // stretched. 250 mm of columns in a set of 200 mm give 0.8, so a column of 50 mm prints at
        // 40 mm.
        const double scale = wanted > p_.setWidth && wanted > 0 ? p_.setWidth / wanted : 1;
        double x = 0;
        for (const ReportColumn& c : r_.columns) {
            const double w = qMax(0.0, c.widthMm) * p_.dotsPerMm * scale;
            p_.columnLeft << x;
            p_.columnWidth << w;
            x += w;
        }
        // Comes last, because the totals bands read the line height and the column positions set
        // above.
        buildBands();
    }

    const Page& page() const { return p_; }

    // Has to agree with the steps of drawHeader(): title, notes, half a line of space, captions.
    // Two notes make the title's height plus 3.5 lines.
    double headerHeight() const {
        return p_.titleHeight + r_.headerNotes.size() * p_.lineHeight + p_.lineHeight * 0.5 + p_.lineHeight;
    }
    double footerHeight() const { return r_.pageFooter.isEmpty() ? 0 : p_.lineHeight * 1.5; }

    // The bands of each page and where they go. A band that does not fit moves on to the next
    // set of columns, or to the next page; one taller than a page is drawn where it begins.
    QList<QList<Placed>> paginate() const {
        const double top = headerHeight();
        const double bottom = p_.height - footerHeight();
        // Begins with one empty page, so a report without any band still prints its header and
        // footer.
        QList<QList<Placed>> pages{{}};
        int set = 0;
        double setTop = top; // where the sets of columns begin on this page
        double y = top;
        double lowest = top; // under every band of the page so far
        auto newPage = [&] {
            pages.append(QList<Placed>());
            set = 0;
            y = setTop = lowest = top;
        };
        for (int i = 0; i < bands_.size(); ++i) {
            double need = bands_[i].height;
            // The next band counts towards the room needed but not towards the advance of y below:
            // a header with 1.5 lines left moves on together with its row, which needs 2.
            if (bands_[i].keepWithNext && i + 1 < bands_.size())
                need += bands_[i + 1].height;
            // Starts under the longest set, not under the current one: with set 0 filled down to
            // 900 and set 1 to 400, it is drawn at 900. Sets that follow on this page begin
            // beneath it.
            if (bands_[i].acrossPage) {
                if (lowest + need > bottom && !pages.last().isEmpty())
                    newPage();
                pages.last().append({i, 0, lowest});
                lowest += bands_[i].height;
                y = setTop = lowest;
                set = 0;
                continue;
            }
            // With the bottom at 1000, a band of 50 at 980 goes to the top of the next set, or to
            // a new page after the last set. The test against setTop keeps a band that is too tall
            // from moving on when it is already at the top, which would only leave an empty set
            // behind.
            if (y + need > bottom && y > setTop) {
                if (set + 1 < sets_) {
                    ++set;
                    y = setTop;
                } else {
                    newPage();
                }
            }
            pages.last().append({i, set, y});
            y += bands_[i].height;
            // The maximum, since y jumps back up when a new set begins while the page stays filled
            // as far down as before.
            lowest = qMax(lowest, y);
        }
        return pages;
    }

    double setLeft(int set) const { return set * p_.setWidth; }

    void drawHeader(QPainter& painter) const {
        painter.setFont(p_.titleFont);
        painter.drawText(QRectF(0, 0, p_.width, p_.titleHeight), Qt::AlignCenter, r_.title);
        double y = p_.titleHeight;
        painter.setFont(p_.textFont);
        for (const QString& note : r_.headerNotes) {
            painter.drawText(QRectF(0, y, p_.width, p_.lineHeight), Qt::AlignCenter, note);
            y += p_.lineHeight;
        }
        y += p_.lineHeight * 0.5;
        for (int set = 0; set < sets_; ++set) {
            painter.save();
            painter.translate(setLeft(set), 0);
            rule(painter, y, kHeaderRuleMm);
            painter.setFont(p_.boldFont);
            for (int c = 0; c < r_.columns.size(); ++c)
                cell(painter, c, y, r_.columns[c].caption);
            rule(painter, y + p_.lineHeight, kHeaderRuleMm);
            painter.restore();
        }
    }

    // The numbers go in by plain replacement: "%1/%2" on page 2 of 5 becomes "2/5", and a footer
    // may leave out either mark. The text takes the last line of the 1.5 reserved, so half a line
    // stays free above it.
    void drawFooter(QPainter& painter, int number, int count) const {
        if (r_.pageFooter.isEmpty())
            return;
        QString text = r_.pageFooter;
        text.replace(QStringLiteral("%1"), QString::number(number))
            .replace(QStringLiteral("%2"), QString::number(count));
        painter.setFont(p_.textFont);
        painter.drawText(QRectF(0, p_.height - p_.lineHeight, p_.width, p_.lineHeight), Qt::AlignCenter,
                         text);
    }

    const QList<Band>& bands() const { return bands_; }

private:
    void rule(QPainter& painter, double y, double thicknessMm) const {
        QPen pen(Qt::black);
        pen.setWidthF(thicknessMm * p_.dotsPerMm);
        painter.setPen(pen);
        painter.drawLine(
            QPointF(0, y),
            QPointF(p_.columnLeft.isEmpty() ? p_.width : p_.columnLeft.last() + p_.columnWidth.last(), y));
    }

    // Text too long for the column is shortened with an ellipsis. It is measured with the
    // painter's current font, so the caller has to set the font first.
    void cell(QPainter& painter, int c, double top, const QString& text) const {
        const QRectF box(p_.columnLeft[c] + p_.padding, top, qMax(0.0, p_.columnWidth[c] - 2 * p_.padding),
                         p_.lineHeight);
        const QString shown =
            QFontMetricsF(painter.font(), printer_).elidedText(text, Qt::ElideRight, box.width());
        painter.setPen(Qt::black);
        painter.drawText(box, static_cast<int>(r_.columns[c].align | Qt::AlignVCenter), shown);
    }

    // Gives -1 for a field that no column shows: a total on it is left out, and a group header
    // falls back to a default format.
    int columnOf(const QString& field) const {
        for (int c = 0; c < r_.columns.size(); ++c)
            if (r_.columns[c].field == field)
                return c;
        return -1;
    }

    // A caption at the left and totals under their columns; the caption takes a line of its
    // own when the first total leaves it no room.
    Band totalsBand(const QString& caption, const QList<ReportTotal>& totals, int first, int end,
                    const QStringList& notes = {}, const QList<ReportRow>& ofWhich = {}) {
        // One past the last column stands for "no total found"; the caption then has the whole
        // page width as its room.
        int firstColumn = r_.columns.size();
        QList<std::pair<int, QString>> figures;
        const QList<ReportRow> rows = r_.rows.mid(first, end - first);
        for (const ReportTotal& t : totals) {
            const int c = columnOf(t.field);
            if (c < 0)
                continue;
            firstColumn = qMin(firstColumn, c);
            figures.append({c, reportTotalText(r_, t, rows)});
        }
        const double room = firstColumn < r_.columns.size() ? p_.columnLeft[firstColumn] : p_.width;
        const double captionWidth =
            QFontMetricsF(p_.boldFont, printer_).horizontalAdvance(caption) + p_.padding;
        // A caption of 320 dots with the first total starting at 250 would run into it, so the
        // totals drop to a second line.
        const bool ownLine = !caption.isEmpty() && !figures.isEmpty() && captionWidth > room;
        const bool hasLine = !caption.isEmpty() || !figures.isEmpty();
        Band b;
        // Counts the same lines as draw below: a caption on its own line, totals and two notes
        // make 1 + 1 + 0 + 2 = 4 lines.
        b.height = p_.lineHeight * ((hasLine ? 1 : 0) + (ownLine ? 1 : 0) + ofWhich.size() + notes.size());
        // The texts are captured by value, as the locals are gone by the time the page is painted.
        b.draw = [this, caption, figures, ownLine, hasLine, notes, ofWhich](QPainter& painter, double top) {
            painter.setFont(p_.boldFont);
            painter.setPen(Qt::black);
            if (!caption.isEmpty())
                painter.drawText(QRectF(p_.padding, top, p_.setWidth, p_.lineHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter, caption);
            const double y = ownLine ? top + p_.lineHeight : top;
            for (const auto& [c, text] : figures)
                cell(painter, c, y, text);
            painter.setFont(p_.textFont);
            double noteTop = y + (hasLine ? p_.lineHeight : 0);
            for (const ReportRow& row : ofWhich) {
                for (int c = 0; c < r_.columns.size(); ++c)
                    cell(painter, c, noteTop, r_.columns[c].format.apply(row.value(r_.columns[c].field)));
                noteTop += p_.lineHeight;
            }
            for (const QString& note : notes) {
                painter.drawText(QRectF(p_.padding, noteTop, p_.width, p_.lineHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter, note);
                noteTop += p_.lineHeight;
            }
        };
        return b;
    }

    Band detailBand(int row) {
        Band b;
        b.height = p_.lineHeight;
        b.draw = [this, row](QPainter& painter, double top) {
            painter.setFont(p_.textFont);
            for (int c = 0; c < r_.columns.size(); ++c)
                cell(painter, c, top, r_.columns[c].format.apply(r_.rows[row].value(r_.columns[c].field)));
            rule(painter, top + p_.lineHeight, kLineRuleMm);
        };
        return b;
    }

    Band groupHeaderBand(const ReportGroup& g, int row) {
        const int c = columnOf(g.field);
        const QVariant value = r_.rows[row].value(g.field);
        QString text = g.header;
        text.replace(QStringLiteral("%1"),
                     c >= 0 ? r_.columns[c].format.apply(value) : ValueFormat().apply(value));
        Band b;
        b.height = p_.lineHeight;
        b.keepWithNext = true;
        b.draw = [this, text](QPainter& painter, double top) {
            painter.setFont(p_.boldFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(p_.padding, top, p_.setWidth, p_.lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        return b;
    }

    // Closes from the innermost level outwards, so a subtotal stands above the total that contains
    // it. The end is exclusive: it is the first row of the next group, or the row count at the end
    // of the report.
    void closeGroups(int fromLevel, const QList<int>& starts, int end) {
        for (int level = r_.groups.size() - 1; level >= fromLevel; --level) {
            const ReportGroup& g = r_.groups[level];
            if (!g.footer.isEmpty() || !g.totals.isEmpty())
                bands_.append(totalsBand(g.footer, g.totals, starts[level], end));
        }
    }

    // Groups are runs of neighbouring rows, so the rows must come sorted by the group fields; a
    // value that returns later opens a new group. With two levels and rows (A,x), (A,y), (B,y),
    // the second row changes level 1 and only that level closes and opens. The third changes level
    // 0, so both levels close and open although y is the same.
    void buildBands() {
        const int levels = r_.groups.size();
        QList<int> starts(levels, 0);
        for (int row = 0; row < r_.rows.size(); ++row) {
            // Set to the number of levels, it means no change: the closing and opening loops then
            // have nothing to do. The first row opens every level.
            int changed = row == 0 ? 0 : levels;
            for (int level = 0; row > 0 && level < levels; ++level) {
                const QString field = r_.groups[level].field;
                if (r_.rows[row].value(field).toString() != r_.rows[row - 1].value(field).toString()) {
                    changed = level;
                    break;
                }
            }
            // Before the new headers, so that the footers of the old groups land above them, and
            // before starts is overwritten, since the totals still need the old first rows.
            if (row > 0)
                closeGroups(changed, starts, row);
            for (int level = changed; level < levels; ++level) {
                starts[level] = row;
                if (!r_.groups[level].header.isEmpty())
                    bands_.append(groupHeaderBand(r_.groups[level], row));
            }
            bands_.append(detailBand(row));
        }
        // The last groups have no following row to close them.
        if (!r_.rows.isEmpty())
            closeGroups(0, starts, r_.rows.size());
        const ReportSummary& s = r_.summary;
        if (!s.caption.isEmpty() || !s.totals.isEmpty() || !s.notes.isEmpty() || !s.ofWhich.isEmpty()) {
            bands_.append(totalsBand(s.caption, s.totals, 0, r_.rows.size(), s.notes, s.ofWhich));
            // With a single set the summary flows on like any other band.
            bands_.last().acrossPage = sets_ > 1;
        }
    }

    const BandedReport& r_;
    QPrinter* printer_ = nullptr;
    Page p_;
    int sets_ = 1;
    QList<Band> bands_;
};

} // namespace

// Null prints as nothing in every kind, so a missing number stays blank rather than showing as 0.
// A value that does not fit its kind, such as a word in a Number column, is printed as its own
// text.
QString ValueFormat::apply(const QVariant& value) const {
    if (value.isNull())
        return {};
    switch (kind) {
    case Kind::Text:
        return value.toString();
    case Kind::Number: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Negative decimals leave the digits to numberText; with 2, the value 12.5 prints as
        // "12.50".
        return decimals < 0 ? numberText(d) : QString::number(d, 'f', decimals);
    }
    case Kind::Date: {
        const QDateTime t = asDateTime(value);
        return t.isValid() ? dateText(t.date()) : value.toString();
    }
    case Kind::DateTime: {
        const QDateTime t = asDateTime(value);
        return t.isValid() ? dateTimeText(t) : value.toString();
    }
    case Kind::Auto:
        break;
    }
    if (isNumber(value))
        return numberText(value.toDouble());
    const int type = value.metaType().id();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate || looksLikeStoredDateTime(value))
        return dateTimeText(asDateTime(value));
    return value.toString();
}

// A figure supplied with the total wins over counting and adding up the rows. The format is that
// of the total's column when it is a Number one, so that the total lines up with the values above:
// 1.5 and 2.25 under two decimals give "3.75".
QString reportTotalText(const BandedReport& report, const ReportTotal& total, const QList<ReportRow>& rows) {
    if (total.aggregate == ReportTotal::Aggregate::Count && total.figure.isNull())
        return QString::number(rows.size());
    ValueFormat format = ValueFormat::number();
    for (const ReportColumn& c : report.columns)
        if (c.field == total.field && c.format.kind == ValueFormat::Kind::Number)
            format = c.format;
    if (!total.figure.isNull())
        return format.apply(total.figure);
    long double sum = 0;
    // Null and non-numeric values add 0.
    for (const ReportRow& row : rows)
        sum += row.value(total.field).toDouble();
    return format.apply(static_cast<double>(sum));
}

void setReportPage(QPrinter& printer, const BandedReport& report) {
    printer.setPageLayout(
        QPageLayout(QPageSize(report.paper), report.orientation, report.marginsMm, QPageLayout::Millimeter));
    // Puts the painter's origin at the corner inside the margins, which is where Layout's
    // measurements begin.
    printer.setFullPage(false);
}

// The page is set before Layout measures it, and all pages are formed before painting starts, as
// the footer needs their total. Returns the pages drawn, or 0 when the painter cannot begin or
// end.
int paintBandedReport(QPrinter& printer, const BandedReport& report, const QPageRanges& ranges) {
    setReportPage(printer, report);
    const Layout layout(report, printer);
    const QList<QList<Placed>> pages = layout.paginate();
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    int drawn = 0;
    for (int p = 0; p < pages.size(); ++p) {
        if (!ranges.isEmpty() && !ranges.contains(p + 1))
            continue;
        // The printer already stands on a blank page, so a new one is asked for only between drawn
        // pages. For the range 3-4 of 10, page 3 goes on the first sheet and its footer still
        // counts it as 3 of 10.
        if (drawn++ > 0)
            printer.newPage();
        layout.drawHeader(painter);
        for (const Placed& placed : pages[p]) {
            painter.save();
            painter.translate(layout.setLeft(placed.set), 0);
            layout.bands()[placed.band].draw(painter, placed.top);
            painter.restore();
        }
        layout.drawFooter(painter, p + 1, static_cast<int>(pages.size()));
    }
    return painter.end() ? drawn : 0;
}

bool writeReportPdf(const BandedReport& report, const QString& path) {
    return writePdfFile(reportDocument(report, QString()), path);
}
