#include "cashier/saleschart.h"

#include "platform/text/displaytext.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor barColour(Qt::red);
const QColor navy(0, 0, 128);
constexpr double barWidthShare = 0.7; // of a bar's place on the axis
constexpr double markLine = 20;       // from the bar's end to its mark
constexpr int legendRows = 40;        // the legend lists no more bars than this
constexpr int legendGap = 8;          // around the legend, to the plot and to the chart's edge

QFont chartFont(int points, bool bold = false) {
    QFont f(QStringLiteral("宋体"), points);
    f.setBold(bold);
    return f;
}

QPolygonF shifted(const QPolygonF& p, QPointF by) {
    return p.translated(by);
}

} // namespace

SalesChart::SalesChart(const QString& seriesName, QWidget* parent)
    : QChartView(parent), series_(new QBarSeries), set_(new QBarSet(seriesName)), axisX_(new QBarCategoryAxis),
      axisY_(new QValueAxis) {
    auto* c = new QChart;
    setChart(c);
    setRenderHint(QPainter::Antialiasing);
    // The bars are drawn over the plot area; the series only spans the axes.
    set_->setBrush(Qt::NoBrush);
    set_->setPen(Qt::NoPen);
    series_->append(set_);
    series_->setBarWidth(barWidthShare);
    c->addSeries(series_);
    c->addAxis(axisX_, Qt::AlignBottom);
    c->addAxis(axisY_, Qt::AlignLeft);
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);
    c->legend()->hide();
    c->setTitleFont(chartFont(9, true));
    c->setTitleBrush(navy);
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, QColor(Qt::lightGray));
    background.setColorAt(1, QColor(64, 128, 128));
    c->setBackgroundBrush(background);
    c->setPlotAreaBackgroundVisible(false);
    axisX_->setLabelsFont(chartFont(8));
    axisY_->setLabelsFont(chartFont(8));

    plot_ = new QGraphicsRectItem(c);
    plot_->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    plot_->setPen(Qt::NoPen);
    plot_->setZValue(10);
    legend_ = new QGraphicsRectItem(c);
    legend_->setBrush(Qt::white);
    legend_->setPen(QPen(Qt::black));
    legend_->setZValue(10);
    foot_ = new QGraphicsSimpleTextItem(c);
    foot_->setFont(chartFont(9));
    foot_->setBrush(Qt::red);
    foot_->setZValue(10);

    connect(c, &QChart::plotAreaChanged, this, [this] { drawBars(); });
    showPage();
}

void SalesChart::setTitleText(const QString& text) {
    chart()->setTitle(text);
}

QString SalesChart::titleText() const {
    return chart()->title();
}

void SalesChart::setFootText(const QString& text) {
    foot_->setText(text);
    layoutFrame();
}

QString SalesChart::footText() const {
    return foot_->text();
}

void SalesChart::load(const QList<Point>& points) {
    points_ = points;
    page_ = 1;
    showPage();
    emit pageChanged();
}

QList<SalesChart::Point> SalesChart::pagePoints() const {
    if (perPage_ <= 0)
        return points_;
    return points_.mid((page_ - 1) * perPage_, perPage_);
}

void SalesChart::setView3D(bool on) {
    view3D_ = on;
    layoutFrame();
}

void SalesChart::setDepthPercent(int percent) {
    depthPercent_ = std::clamp(percent, 1, 100);
    layoutFrame();
}

// The depth is a share of the chart's size, not of a bar's width, so that bars keep their depth
// whatever their number.
double SalesChart::depthPixels() const {
    if (!view3D_)
        return 0;
    const QSizeF size = chart()->size();
    return depthPercent_ / 100.0 * std::min(size.width(), size.height()) / 4;
}

void SalesChart::setBarStyle(BarStyle style) {
    style_ = style;
    drawBars();
}

void SalesChart::setMarksVisible(bool visible) {
    marksVisible_ = visible;
    showPage(); // the axis leaves room above the bars for the marks only when they show
}

int SalesChart::numPages() const {
    if (perPage_ <= 0 || points_.isEmpty())
        return 1;
    return int((points_.size() + perPage_ - 1) / perPage_);
}

void SalesChart::setMaxPointsPerPage(int count) {
    perPage_ = std::max(0, count);
    page_ = std::clamp(page_, 1, numPages());
    showPage();
}

void SalesChart::setScaleLastPage(bool on) {
    scaleLastPage_ = on;
    showPage();
}

void SalesChart::setPage(int page) {
    const int wanted = std::clamp(page, 1, numPages());
    if (wanted == page_)
        return;
    page_ = wanted;
    showPage();
    emit pageChanged();
}

void SalesChart::zoomPercent(double percent) {
    chart()->zoom(percent / 100.0);
    // Zoomed ticks fall between round values: shown as they are.
    axisY_->setLabelFormat(QStringLiteral("%g"));
    settle();
    drawBars();
}

void SalesChart::undoZoom() {
    chart()->zoomReset();
    axisY_->setLabelFormat(valueFormat_);
    settle();
    drawBars();
}

bool SalesChart::isZoomed() const {
    return chart()->isZoomed();
}

QImage SalesChart::picture() {
    drawBars();
    return grab().toImage();
}

void SalesChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    layoutFrame();
}

// The page's bars onto the axes: a label per place, values spanning zero and the largest.
void SalesChart::showPage() {
    chart()->zoomReset();
    const QList<Point> shown = pagePoints();
    slots_ = int(shown.size());
    if (perPage_ > 0 && scaleLastPage_ && numPages() > 1)
        slots_ = perPage_;
    QStringList labels;
    QList<qreal> values;
    double low = 0;
    double high = 0;
    for (const Point& p : shown) {
        labels << p.label;
        values << p.value;
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    // Empty places of a scaled last page: distinct blank labels.
    for (int i = int(shown.size()); i < slots_; ++i) {
        labels << QString(i + 1, QLatin1Char(' '));
        values << 0;
    }
    if (high == low)
        high = low + 1;
    const double room = marksVisible_ ? 0.2 * (high - low) : 0.05 * (high - low);
    set_->remove(0, set_->count());
    set_->append(values);
    axisX_->clear();
    axisX_->append(labels);
    axisX_->setLabelsAngle(labels.size() > 12 ? -90 : 0);
    // Round steps of 1, 2 or 5 times a power of ten, about five of them.
    const double from = low < 0 ? low - room : 0;
    const double to = high + room;
    const double rough = (to - from) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double share = rough / power;
    const double step = (share <= 1 ? 1 : share <= 2 ? 2 : share <= 5 ? 5 : 10) * power;
    const double first = std::floor(from / step) * step;
    const double last = std::ceil(to / step) * step;
    axisY_->setRange(first, last);
    axisY_->setTickCount(int(std::lround((last - first) / step)) + 1);
    valueFormat_ = step >= 1 ? QStringLiteral("%.0f") : QStringLiteral("%g");
    axisY_->setLabelFormat(valueFormat_);
    layoutFrame();
}

// Room for the legend at the right and the foot below; where they sit follows the chart's size.
void SalesChart::layoutFrame() {
    const QFontMetricsF metrics(chartFont(9));
    const QList<Point> shown = pagePoints();
    double widest = metrics.horizontalAdvance(QStringLiteral("0000-00-00 0"));
    for (const Point& p : shown)
        widest = std::max(widest, metrics.horizontalAdvance(p.label + QStringLiteral("  ") + numberText(p.value)));
    const double legendWidth = shown.isEmpty() ? 0 : widest + 30;
    const double footHeight = metrics.height() + 8;
    chart()->setMargins(QMargins(8, 8, int(legendWidth + depthPixels()) + 2 * legendGap, int(footHeight)));
    settle();
    foot_->setPos(10, chart()->size().height() - footHeight);
    drawBars();
}

// Laid out now rather than on the next pass of the event loop, so that the bars drawn next,
// and a picture taken at once, fit the new plot area and axes.
void SalesChart::settle() {
    if (QGraphicsLayout* layout = chart()->layout())
        layout->activate();
}

QGraphicsItem* SalesChart::keep(QGraphicsItem* item) {
    drawn_.append(item);
    return item;
}

void SalesChart::drawBars() {
    qDeleteAll(drawn_);
    drawn_.clear();
    const QRectF area = chart()->plotArea();
    drawLegend();
    if (area.isEmpty() || slots_ == 0) {
        plot_->setRect(area);
        return;
    }
    const double barWidth =
        std::abs(chart()->mapToPosition(QPointF(1, 0), series_).x() - chart()->mapToPosition(QPointF(0, 0), series_).x()) *
        barWidthShare;
    const double depth = depthPixels();
    // Marks and depth may rise past the plot's top, depth past its right side.
    plot_->setRect(area.adjusted(-1, -60, depth + 1, 1));
    if (view3D_)
        drawLeftWall(depth);
    const QList<Point> shown = pagePoints();
    for (int i = 0; i < shown.size(); ++i)
        drawBar(i, shown[i].value, barWidth, depth);
}

void SalesChart::drawLeftWall(double depth) {
    const QRectF area = chart()->plotArea();
    const QPointF off(std::max(depth, 4.0), -std::max(depth, 4.0));
    QPolygonF wall{area.bottomLeft(), area.topLeft(), area.topLeft() + off, area.bottomLeft() + off};
    auto* item = new QGraphicsPolygonItem(wall, plot_);
    item->setBrush(Qt::yellow);
    item->setPen(QPen(Qt::darkGray));
    item->setZValue(-1);
    keep(item);
}

void SalesChart::drawBar(int slot, double value, double barWidth, double depth) {
    const QPointF base = chart()->mapToPosition(QPointF(slot, 0), series_);
    const QPointF end = chart()->mapToPosition(QPointF(slot, value), series_);
    const QRectF bar(QPointF(base.x() - barWidth / 2, std::min(base.y(), end.y())),
                     QSizeF(barWidth, std::abs(base.y() - end.y())));
    const QPointF off(depth, -depth);
    const QPen pen(Qt::black, 0.8);
    const QColor top = barColour.lighter(150);
    const QColor side = barColour.darker(160);
    auto polygon = [&](const QPolygonF& p, const QBrush& brush) {
        auto* item = new QGraphicsPolygonItem(p, plot_);
        item->setBrush(brush);
        item->setPen(pen);
        keep(item);
    };
    // The face of a box and, with depth, its top and right side.
    auto box = [&](const QBrush& front) {
        if (depth > 0) {
            polygon({bar.topLeft(), bar.topLeft() + off, bar.topRight() + off, bar.topRight()}, top);
            polygon({bar.topRight(), bar.topRight() + off, bar.bottomRight() + off, bar.bottomRight()}, side);
        }
        polygon(QPolygonF(bar), front);
    };
    const bool up = value >= 0;
    const QPointF tip(bar.center().x(), up ? bar.top() : bar.bottom());
    const QPointF far(bar.center().x(), up ? bar.bottom() : bar.top());
    const QLineF baseLine = up ? QLineF(bar.bottomLeft(), bar.bottomRight()) : QLineF(bar.topLeft(), bar.topRight());
    const QLineF endLine = up ? QLineF(bar.topLeft(), bar.topRight()) : QLineF(bar.bottomLeft(), bar.bottomRight());

    switch (style_) {
    case BarStyle::Rectangle:
        box(barColour);
        break;
    case BarStyle::Gradient: {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, barColour);
        box(g);
        break;
    }
    case BarStyle::Pyramid: {
        // The apex stands over the middle of a base that runs back by the depth.
        const QPointF apex = tip + off / 2;
        if (depth > 0)
            polygon({baseLine.p2(), baseLine.p2() + off, apex}, side);
        polygon({baseLine.p1(), apex, baseLine.p2()}, barColour);
        break;
    }
    case BarStyle::InvertedPyramid: {
        const QPointF apex = far + off / 2;
        if (depth > 0) {
            polygon({endLine.p2(), endLine.p2() + off, apex}, side);
            polygon({endLine.p1(), endLine.p1() + off, endLine.p2() + off, endLine.p2()}, top);
        }
        polygon({endLine.p1(), endLine.p2(), apex}, barColour);
        break;
    }
    case BarStyle::Cylinder: {
        QLinearGradient g(0, 0, 1, 0);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, side);
        g.setColorAt(0.4, top);
        g.setColorAt(1, side);
        polygon(QPolygonF(bar), g);
        if (depth > 0) {
            auto* cap = new QGraphicsEllipseItem(QRectF(bar.left(), tip.y() - depth / 2, bar.width(), depth), plot_);
            cap->setBrush(top);
            cap->setPen(pen);
            keep(cap);
        }
        break;
    }
    case BarStyle::Ellipse: {
        if (depth > 0) {
            auto* back = new QGraphicsEllipseItem(bar.translated(off), plot_);
            back->setBrush(side);
            back->setPen(pen);
            keep(back);
        }
        auto* face = new QGraphicsEllipseItem(bar, plot_);
        face->setBrush(barColour);
        face->setPen(pen);
        keep(face);
        break;
    }
    case BarStyle::Arrow: {
        // A shaft half the bar's width under a head as wide as the bar.
        const double head = std::min(bar.width(), bar.height() / 2) * (up ? 1 : -1);
        const double quarter = bar.width() / 4;
        const double neck = tip.y() + head;
        const QPolygonF arrow{QPointF(bar.center().x() - quarter, far.y()), QPointF(bar.center().x() - quarter, neck),
                              QPointF(bar.left(), neck), tip, QPointF(bar.right(), neck),
                              QPointF(bar.center().x() + quarter, neck), QPointF(bar.center().x() + quarter, far.y())};
        if (depth > 0)
            polygon(shifted(arrow, off), side);
        polygon(arrow, barColour);
        break;
    }
    }
    if (marksVisible_)
        drawMark(bar, value, depth);
}

// The value in a small box, joined to the end of its bar by a short line.
void SalesChart::drawMark(const QRectF& bar, double value, double depth) {
    const bool up = value >= 0;
    const QPointF from(bar.center().x() + depth / 2, (up ? bar.top() : bar.bottom()) - depth / 2);
    const QPointF to = from + QPointF(0, up ? -markLine : markLine);
    auto* line = new QGraphicsLineItem(QLineF(from, to), plot_);
    line->setPen(QPen(Qt::white));
    keep(line);
    auto* text = new QGraphicsSimpleTextItem(numberText(value));
    text->setFont(chartFont(8));
    const QRectF textRect = text->boundingRect();
    const QRectF box(QPointF(to.x() - textRect.width() / 2 - 3, up ? to.y() - textRect.height() - 2 : to.y()),
                     QSizeF(textRect.width() + 6, textRect.height() + 2));
    auto* frame = new QGraphicsRectItem(box, plot_);
    frame->setBrush(QColor(255, 255, 225));
    frame->setPen(QPen(Qt::black, 0.6));
    keep(frame);
    text->setParentItem(frame);
    text->setPos(box.left() + 3, box.top() + 1);
}

// Each bar of the page with its value at the right, as many as the chart's height holds.
void SalesChart::drawLegend() {
    const QList<Point> shown = pagePoints();
    if (shown.isEmpty()) {
        legend_->hide();
        return;
    }
    const QFont font = chartFont(9);
    const QFontMetricsF metrics(font);
    const double rowHeight = metrics.height() + 2;
    const QRectF area = chart()->plotArea();
    const int fits = std::max(1, int((area.height() - 8) / rowHeight));
    const int rows = std::min({int(shown.size()), fits, legendRows});
    // Between the plot (with its depth) and the chart's right edge, a gap on either side.
    const double left = area.right() + depthPixels() + legendGap;
    const double width = chart()->margins().right() - depthPixels() - 2 * legendGap;
    legend_->setRect(QRectF(left, area.top(), width, rows * rowHeight + 6));
    legend_->show();
    for (int i = 0; i < rows; ++i) {
        const double y = area.top() + 3 + i * rowHeight;
        auto* mark = new QGraphicsRectItem(QRectF(left + 4, y + rowHeight / 2 - 4, 8, 8), legend_);
        mark->setBrush(barColour);
        mark->setPen(QPen(Qt::black, 0.6));
        keep(mark);
        auto* label = new QGraphicsSimpleTextItem(shown[i].label, legend_);
        label->setFont(font);
        label->setPos(left + 16, y);
        keep(label);
        auto* value = new QGraphicsSimpleTextItem(numberText(shown[i].value), legend_);
        value->setFont(font);
        value->setPos(left + width - 4 - value->boundingRect().width(), y);
        keep(value);
    }
}
