/*
 * Draws sales as bars on two charts, one by day and one by month, of which one is visible at a
 * time. A single set of controls serves both: the handlers ask currentChart, which follows the
 * radio buttons, at the moment they run. A query picks its chart by the same choice, turns the
 * rows into points and loads them. Page changes of either chart come back through pageChange,
 * which brings the page label and the four paging buttons up to date.
 */
#include "cashier/xs_cpts.h"

#include "cashier/saleschart.h"
#include "cashier/settlementqueries.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so a widget can be created and named in one
// expression of the constructor's initialiser list.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A business day as read back: a date-time, or its text on SQLite.
QString dayLabel(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return dateText(v.toDateTime().date());
    if (v.typeId() == QMetaType::QDate)
        return dateText(v.toDate());
    // A null that has neither date type gives an empty label. Other values are parsed from their
    // text, and the time of day is dropped as in the branches above.
    return v.isNull() ? QString() : dateText(dateTimeFromText(v.toString()).date());
}

// Makes one point per row, in the order of the rows. With days set, the label goes through
// dayLabel; otherwise it is the field's text as it stands. The height comes from expr1001, where a
// null or unreadable value becomes 0.
QList<SalesChart::Point> chartPoints(const settlement::Listing& rows, const QString& labelField, bool days) {
    QList<SalesChart::Point> points;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariant label = rows.value(r, labelField);
        points.append({days ? dayLabel(label) : label.toString(),
                       rows.value(r, QStringLiteral("expr1001")).toDouble()});
    }
    return points;
}

} // namespace

Txs_cptsfm::Txs_cptsfm(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn7"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn8"), this)),
      dt1(named(new QTimeEdit(this), "dt1")), dt2(named(new QTimeEdit(this), "dt2")),
      rb1(named(new QRadioButton(QStringLiteral("按日期"), this), "rb1")),
      rb2(named(new QRadioButton(QStringLiteral("按月份"), this), "rb2")),
      spSkinButton4(namedButton(this, "spSkinButton4", "查询统计")),
      spSkinButton1(namedButton(this, "spSkinButton1", "返回")),
      DBChart1(named(new SalesChart(QStringLiteral("Series1"), this), "DBChart1")),
      DBChart2(named(new SalesChart(QStringLiteral("BarSeries1"), this), "DBChart2")),
      BitBtn1(namedButton(this, "BitBtn1", "放 大")), BitBtn2(namedButton(this, "BitBtn2", "缩 小")),
      BitBtn6(namedButton(this, "BitBtn6", "重 设")), BitBtn3(namedButton(this, "BitBtn3", "保存&S")),
      CheckBox1(named(new QCheckBox(QStringLiteral("立体"), this), "CheckBox1")),
      ScrollBar2(named(new QScrollBar(Qt::Horizontal, this), "ScrollBar2")),
      ComboBox1(formparts::choiceBox("ComboBox1", this)),
      CheckBox3(named(new QCheckBox(QStringLiteral("标示1"), this), "CheckBox3")),
      RadioButton6(named(new QRadioButton(QStringLiteral("全部"), this), "RadioButton6")),
      RadioButton7(named(new QRadioButton(QStringLiteral("部分"), this), "RadioButton7")),
      spinedit1(named(new QSpinBox(this), "spinedit1")),
      CheckBox2(named(new QCheckBox(QStringLiteral("最后页自动处理"), this), "CheckBox2")),
      Label3(named(new QLabel(this), "Label3")), BFirstPage(namedButton(this, "BFirstPage", "最前页")),
      ButtonPrevious(namedButton(this, "ButtonPrevious", "前一页")),
      ButtonNext(namedButton(this, "ButtonNext", "后一页")),
      BLastPage(namedButton(this, "BLastPage", "最尾页")) {
    setWindowTitle(QStringLiteral("销售分析图示"));
    resize(980, 660);
    fromBox->setNextBox(toBox->box());
    for (QTimeEdit* t : {dt1, dt2})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    for (SalesChart* c : {DBChart1, DBChart2}) {
        c->setTitleText(QStringLiteral("销售日统计"));
        c->setFootText(QStringLiteral("日期："));
        c->setMinimumSize(600, 380);
    }
    DBChart2->hide();
    // Two pairs of choices with the same parent: each pair is a group of its own.
    for (auto [one, other] : {std::pair{rb1, rb2}, std::pair{RadioButton6, RadioButton7}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(one);
        group->addButton(other);
    }
    // The starting states from here on are set before connectControls, so none of them runs a
    // handler while the form is still being put together.
    rb1->setChecked(true);
    CheckBox1->setChecked(true);
    ScrollBar2->setRange(1, 100);
    ScrollBar2->setValue(15);
    ScrollBar2->setFixedWidth(120);
    ComboBox1->addItems({QStringLiteral("棱柱图"), QStringLiteral("棱锥图"), QStringLiteral("反棱锥"),
                         QStringLiteral("圆柱图"), QStringLiteral("圆饼图"), QStringLiteral("箭矢图"),
                         QStringLiteral("渐变图")});
    CheckBox3->setChecked(true);
    RadioButton7->setChecked(true);
    // The spin box starts at 0, which makes the later setValue(6) a real change. Setting 6 already
    // here would leave that call without a signal, and the page size would not reach the chart.
    spinedit1->setRange(0, 100000);
    CheckBox2->setChecked(true);
    BitBtn6->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildConditions());
    layout->addWidget(DBChart1, 1);
    layout->addWidget(DBChart2, 1);
    layout->addWidget(buildControls());
    connectControls();

    // As the window opens: six bars a page on the daily chart, both charts' page shown, today.
    spinedit1->setValue(6);
    // Both calls write the same label and buttons. The daily chart comes last because it is the
    // one on view.
    pageChange(DBChart2);
    pageChange(DBChart1);
    showDaily();
    fromBox->setDate(appclock::today());
    toBox->setDate(appclock::today());
    dt1->setTime(QTime(0, 0, 1));
    dt2->setTime(QTime(23, 59, 59));
}

// The widgets already exist as children of the form. Adding them to a layout installed on the
// group box makes them its children, so they move and hide with it.
QWidget* Txs_cptsfm::buildConditions() {
    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(formparts::label("日期从", this));
    row->addWidget(fromBox);
    row->addWidget(dt1);
    row->addSpacing(8);
    row->addWidget(formparts::label("到", this));
    row->addWidget(toBox);
    row->addWidget(dt2);
    row->addSpacing(12);
    row->addWidget(rb1);
    row->addWidget(rb2);
    row->addSpacing(12);
    row->addWidget(spSkinButton4);
    row->addWidget(spSkinButton1);
    row->addStretch();
    return group;
}

QWidget* Txs_cptsfm::buildControls() {
    auto* panel = new QWidget(this);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn6, BitBtn3})
        first->addWidget(b);
    first->addSpacing(12);
    first->addWidget(CheckBox1);
    first->addWidget(formparts::label("平面", this));
    first->addWidget(ScrollBar2);
    first->addWidget(formparts::label("立体", this));
    first->addSpacing(12);
    first->addWidget(formparts::label("图形风格：", this));
    first->addWidget(ComboBox1);
    first->addWidget(CheckBox3);
    first->addStretch();
    auto* pageSize = new QGroupBox(QStringLiteral("页面记录数"), this);
    auto* pageRow = new QHBoxLayout(pageSize);
    pageRow->setContentsMargins(6, 2, 6, 2);
    pageRow->addWidget(RadioButton6);
    pageRow->addWidget(RadioButton7);
    pageRow->addWidget(spinedit1);
    auto* second = new QHBoxLayout;
    second->addWidget(pageSize);
    second->addWidget(CheckBox2);
    second->addSpacing(12);
    second->addWidget(formparts::label("页面位置：", this));
    Label3->setMinimumWidth(60);
    second->addWidget(Label3);
    for (QPushButton* b : {BFirstPage, ButtonPrevious, ButtonNext, BLastPage})
        second->addWidget(b);
    second->addStretch();
    // The two rows have no parent widget until they are added here. Only now do their widgets
    // become children of the panel.
    rows->addLayout(first);
    rows->addLayout(second);
    return panel;
}

// The check boxes and radio buttons are connected by clicked, which setChecked in code does not
// emit, so those handlers answer the operator only. The scroll bar, the list and the spin box use
// change signals, which a value set in code triggers as well.
void Txs_cptsfm::connectControls() {
    connect(spSkinButton4, &QPushButton::clicked, this, &Txs_cptsfm::runQuery);
    connect(spSkinButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(rb1, &QRadioButton::clicked, this, &Txs_cptsfm::showDaily);
    connect(rb2, &QRadioButton::clicked, this, &Txs_cptsfm::showMonthly);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // The reset button is enabled by either zoom step and disabled again once it has been
        // used. The steps are 120 and 80 percent.
        currentChart()->zoomPercent(120);
        BitBtn6->setEnabled(true);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        currentChart()->zoomPercent(80);
        BitBtn6->setEnabled(true);
    });
    connect(BitBtn6, &QPushButton::clicked, this, [this] {
        currentChart()->undoZoom();
        BitBtn6->setEnabled(false);
    });
    connect(BitBtn3, &QPushButton::clicked, this, &Txs_cptsfm::savePicture);
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        currentChart()->setView3D(on);
        // The depth setting belongs to the 3D view, so its scroll bar can be used only while that
        // view is on.
        ScrollBar2->setEnabled(on);
    });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int v) { currentChart()->setDepthPercent(v); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Qt reports -1 when no entry is selected. Other indexes are cast straight to BarStyle, so
        // the order of the entries added in the constructor must match the order of that
        // enumeration.
        if (i >= 0)
            currentChart()->setBarStyle(SalesChart::BarStyle(i));
    });
    connect(CheckBox3, &QCheckBox::clicked, this, [this](bool on) { currentChart()->setMarksVisible(on); });
    connect(RadioButton6, &QRadioButton::clicked, this, [this] {
        // Setting 0 before hiding the box passes the new page size to the chart through
        // valueChanged. If the value is already 0, no signal comes and the chart keeps what it
        // has.
        spinedit1->setValue(0);
        spinedit1->hide();
    });
    connect(RadioButton7, &QRadioButton::clicked, this, [this] { spinedit1->setVisible(RadioButton7->isChecked()); });
    connect(spinedit1, &QSpinBox::valueChanged, this, [this](int v) {
        // The page size must be set first, because pageChange reads the page and the number of
        // pages that result from it.
        currentChart()->setMaxPointsPerPage(v);
        pageChange(currentChart());
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) { currentChart()->setScaleLastPage(on); });
    connect(BFirstPage, &QPushButton::clicked, this, [this] { currentChart()->setPage(1); });
    connect(BLastPage, &QPushButton::clicked, this,
            [this] { currentChart()->setPage(currentChart()->numPages()); });
    connect(ButtonPrevious, &QPushButton::clicked, this, [this] {
        SalesChart* c = currentChart();
        // Paging needs a page size above 0 and a page to go back to: on page 1 the click does
        // nothing. The next button keeps the same rule at the other end.
        if (c->maxPointsPerPage() > 0 && c->page() > 1)
            c->previousPage();
    });
    connect(ButtonNext, &QPushButton::clicked, this, [this] {
        SalesChart* c = currentChart();
        if (c->maxPointsPerPage() > 0 && c->page() < c->numPages())
            c->nextPage();
    });
    // Each connection captures its own chart by value, so pageChange is told which chart turned
    // its page, whatever the radio buttons say.
    for (SalesChart* c : {DBChart1, DBChart2})
        connect(c, &SalesChart::pageChanged, this, [this, c] { pageChange(c); });
}

// The answer depends on rb1 and not on which chart is visible. Code that switches the charts must
// keep the two in step.
SalesChart* Txs_cptsfm::currentChart() const {
    return rb1->isChecked() ? DBChart1 : DBChart2;
}

// Does not touch the radio buttons: both callers come here with rb1 already checked. The other
// chart is hidden first, so the two do not compete for the height of the window.
void Txs_cptsfm::showDaily() {
    DBChart2->hide();
    DBChart1->show();
    setWindowTitle(QStringLiteral("日销售图示"));
    DBChart1->setTitleText(QStringLiteral("销售日统计"));
    DBChart1->setFootText(QStringLiteral("日期："));
}

void Txs_cptsfm::showMonthly() {
    DBChart1->hide();
    DBChart2->show();
    setWindowTitle(QStringLiteral("销售月图示"));
    DBChart2->setTitleText(QStringLiteral("销售月统计"));
    DBChart2->setFootText(QStringLiteral("月份："));
}

void Txs_cptsfm::runQuery() {
    // An empty date stops the query here, before either box is asked for its date. The check also
    // applies to the monthly query.
    if (fromBox->isEmpty() || toBox->isEmpty()) {
        showMessage(QStringLiteral("日期不能为空！"));
        return;
    }
    guarded([this] {
        // The choice is read once, so that the query, the chart and the label field all belong to
        // the same kind of report.
        const bool daily = rb1->isChecked();
        const QDate from = fromBox->dateTime().date();
        const QDate to = toBox->dateTime().date();
        // The daily query joins each date with its time box. The monthly one uses only year and
        // month: 15 March 2024 becomes "202403", and the day and both time boxes have no effect.
        const settlement::Listing rows =
            daily ? settlement::dailySales(dbhouse->adoacccon, {QDateTime(from, dt1->time()), QDateTime(to, dt2->time())})
                  : settlement::monthlySales(dbhouse->adoacccon, from.toString(QStringLiteral("yyyyMM")),
                                             to.toString(QStringLiteral("yyyyMM")));
        SalesChart* chart = daily ? DBChart1 : DBChart2;
        if (rows.isEmpty()) {
            // Bars of an earlier period would read as this one's.
            chart->clear();
            showMessage(QStringLiteral("没有找到您需要的数据！"));
            return;
        }
        // The chart is made visible and titled before it is loaded. An empty result leaves
        // earlier, so it does not switch charts or titles.
        if (daily)
            showDaily();
        else
            showMonthly();
        chart->load(chartPoints(rows, daily ? QStringLiteral("djrq") : QStringLiteral("nyf"), daily));
    });
}

// The zoom is undone first, so a new page starts in the normal view. On page 1 of 3 the label
// reads "1/3页", first and previous are disabled, and next and last are enabled. On page 3 it is
// the other way round, and with a single page all four are disabled.
void Txs_cptsfm::pageChange(SalesChart* chart) {
    chart->undoZoom();
    const int page = chart->page();
    const int pages = chart->numPages();
    Label3->setText(QStringLiteral("%1/%2页").arg(page).arg(pages));
    ButtonPrevious->setEnabled(page > 1);
    BFirstPage->setEnabled(page > 1);
    ButtonNext->setEnabled(page < pages);
    BLastPage->setEnabled(page < pages);
}

void Txs_cptsfm::savePicture() {
    QString path = dialogs().saveFile(QStringLiteral("保存图象文件"), QStringLiteral("ts.bmp"),
                                      QStringLiteral("Bitmaps (*.bmp)"));
    if (path.isEmpty())
        return;
    // The suffix is added before the check for an existing file, so the question concerns the name
    // really written: "ts" is looked up as "ts.bmp".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    if (QFileInfo::exists(path) &&
        !askYesNo(QStringLiteral("该文件已经存在，要覆盖吗？"), QStringLiteral("询问")))
        return;
    guarded([&] {
        const QImage picture = currentChart()->picture();
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a
        // failure part way leaves an existing picture as it was. The chain stops at the first step
        // that fails, and the exception takes the reason to guarded.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit())
            throw UserError(QStringLiteral("无法保存文件“%1”：%2").arg(QFileInfo(path).fileName(), file.errorString()));
    });
}
