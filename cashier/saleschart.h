#pragma once

#include <QChartView>
#include <QList>
#include <QString>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QValueAxis;

// One bar chart of the sales chart window: a titled chart of labelled values, shown a page
// of bars at a time, drawn flat or with depth in one of several bar shapes, with each bar's
// value marked above it and listed in a legend at the right. Qt Charts lays out the title,
// the axes and the zoom; the bars, their marks and the legend are drawn over its plot area,
// since Qt Charts draws neither depth nor any bar but a flat rectangle.
class SalesChart : public QChartView {
    Q_OBJECT
public:
    // In the order of the style box's items.
    enum class BarStyle { Rectangle, Pyramid, InvertedPyramid, Cylinder, Ellipse, Arrow, Gradient };
    struct Point {
        QString label;
        double value = 0;
    };

    explicit SalesChart(const QString& seriesName, QWidget* parent = nullptr);

    void setTitleText(const QString& text);
    QString titleText() const;
    void setFootText(const QString& text);
    QString footText() const;

    // Replaces every bar and shows page 1 (pageChanged is emitted).
    void load(const QList<Point>& points);
    void clear() { load({}); }
    const QList<Point>& points() const { return points_; }
    QList<Point> pagePoints() const; // the bars of the page shown

    bool view3D() const { return view3D_; }
    void setView3D(bool on);
    int depthPercent() const { return depthPercent_; }
    void setDepthPercent(int percent);
    BarStyle barStyle() const { return style_; }
    void setBarStyle(BarStyle style);
    bool marksVisible() const { return marksVisible_; }
    void setMarksVisible(bool visible);

    // Paging: 0 bars per page shows every bar on one page. Pages count from 1.
    int maxPointsPerPage() const { return perPage_; }
    void setMaxPointsPerPage(int count); // keeps the page, or the last one when fewer remain
    // Whether a short last page keeps the bar width of the full pages (else its bars spread).
    bool scaleLastPage() const { return scaleLastPage_; }
    void setScaleLastPage(bool on);
    int places() const { return slots_; } // the bar places across the page shown
    int page() const { return page_; }
    int numPages() const;
    void setPage(int page); // emits pageChanged when the page changes
    void nextPage() { setPage(page_ + 1); }
    void previousPage() { setPage(page_ - 1); }

    // Zoom about the centre: 120 enlarges, 80 shrinks.
    void zoomPercent(double percent);
    void undoZoom();
    bool isZoomed() const;

    // The chart as shown, at its own size.
    QImage picture();

signals:
    void pageChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage();
    void layoutFrame();
    void settle();
    void drawBars();
    void drawBar(int slot, double value, double barWidth, double depth);
    void drawMark(const QRectF& bar, double value, double depth);
    void drawLegend();
    double depthPixels() const;
    void drawLeftWall(double depth);
    QGraphicsItem* keep(QGraphicsItem* item);

    QList<Point> points_;
    int slots_ = 0; // bars the page has room for: its bars, and the empty places of a scaled last page
    bool view3D_ = true;
    int depthPercent_ = 15;
    BarStyle style_ = BarStyle::Rectangle;
    bool marksVisible_ = true;
    int perPage_ = 0;
    bool scaleLastPage_ = true;
    int page_ = 1;
    QString valueFormat_; // of the value axis's labels while not zoomed

    QBarSeries* series_;
    QBarSet* set_;
    QBarCategoryAxis* axisX_;
    QValueAxis* axisY_;
    QGraphicsRectItem* plot_;             // clips the bars to the plot area
    QGraphicsRectItem* legend_;           // the legend's box
    QGraphicsSimpleTextItem* foot_;       // the foot text, bottom left
    QList<QGraphicsItem*> drawn_;         // what drawBars made; replaced on every drawing
};
