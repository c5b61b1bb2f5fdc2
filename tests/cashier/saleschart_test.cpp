/*
 * Drives the sales chart window through its own controls and compares bars, page label and dialogs
 * with a fixed set of bills. SetUp stores the bills before it opens the window; a test then types
 * a date range, clicks the query button and reads the points back from the chart. The daily and
 * the monthly chart are two widgets of one window, switched by rb1 and rb2, so some tests also
 * check that a change to one leaves the other alone. Dialog texts pile up in one recorder, which
 * has to be cleared before a check that may see only the newest ones.
 */
#include "cashier/saleschart.h"
#include "cashier/xs_cpts.h"
#include "shell/datebox.h"
#include "tests/cashier/stationdesk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimeEdit>

// 销售分析图示 over a few settled bills: fourteen business days of December 2026, taken at
// noon for 10 × the day (the 3rd has a second bill of 5.5); a bill settled after midnight that
// belongs to the business day before; a bill settled at exactly midnight, just outside a
// range that ends 23:59:59; and bills of three months across a year end.
class SalesChartWindow : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so without
        // this check the bills would be inserted into a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each amount names its day, 130 for the 13th and 140 for the 14th, so a bar under the
        // wrong date shows at once in its value.
        for (int d = 1; d <= 14; ++d)
            addBill(QDate(2026, 12, d), QDateTime(QDate(2026, 12, d), QTime(12, 0)), "202612", 10 * d);
        addBill(QDate(2026, 12, 3), QDateTime(QDate(2026, 12, 3), QTime(18, 30)), "202612", 5.5);
        // Business day and settlement time differ here: the bill raises the 4th to 40 + 2 = 42,
        // but only in a range that reaches 1:30 on the 5th.
        addBill(QDate(2026, 12, 4), QDateTime(QDate(2026, 12, 5), QTime(1, 30)), "202612", 2);
        // The amount is large on purpose of the check: if the range let this bill in, the 14th
        // would read 1140 instead of 140.
        addBill(QDate(2026, 12, 14), QDateTime(QDate(2026, 12, 15), QTime(0, 0)), "202612", 1000);
        // November lies one month before the range the monthly test asks for. December 2025 adds
        // up to 200 + 50.25 = 250.25 and January 2026 to 300.
        addBill(QDate(2025, 11, 30), QDateTime(QDate(2025, 11, 30), QTime(12, 0)), "202511", 100);
        addBill(QDate(2025, 12, 1), QDateTime(QDate(2025, 12, 1), QTime(12, 0)), "202512", 200);
        addBill(QDate(2025, 12, 31), QDateTime(QDate(2025, 12, 31), QTime(12, 0)), "202512", 50.25);
        addBill(QDate(2026, 1, 2), QDateTime(QDate(2026, 1, 2), QTime(12, 0)), "202601", 300);
        ASSERT_NE(open("s_xsfs", "Txs_cptsfm"), nullptr);
        w = qobject_cast<Txs_cptsfm*>(form);
        ASSERT_NE(w, nullptr);
    }

    // Business day, settlement time and month key are separate arguments, so a bill can be settled
    // on another date than the one it counts for. Nothing here checks that they agree.
    void addBill(const QDate& djrq, const QDateTime& jzsj, const QString& nyf, double xsje) {
        Query q(db(), "insert into ftxhhzb(fjh,reallsh,djrq,jzsj,nyf,xsje,zkhje,jzfs,jzr) "
                      "values(:fjh,:r,:djrq,:jzsj,:nyf,:xsje,:zkhje,:jzfs,:jzr)");
        // The number comes from the row count, padded to four digits: JZ0001 for an empty table,
        // JZ0013 after twelve bills. It stays unique as long as no bill is deleted between calls.
        q.bind("fjh", "A01").bind("r", QStringLiteral("JZ%1").arg(rowCount("ftxhhzb") + 1, 4, 10, QChar('0')));
        q.bindDateTime("djrq", djrq.startOfDay()).bindDateTime("jzsj", jzsj).bind("nyf", nyf);
        // zkhje is 80% of xsje, 80 for a bill of 100. The expected bars are sums of xsje, so a
        // chart that summed the other column would fail.
        q.bindMoney("xsje", xsje).bindMoney("zkhje", xsje * 0.8).bind("jzfs", "现金").bind("jzr", "收银员");
        q.exec();
    }

    // Fills in the two dates only; the callers click spSkinButton4 afterwards to run the query.
    void period(const QString& from, const QString& to) {
        type("Edit1", from);
        type("Edit2", to);
    }

    static QStringList labels(const QList<SalesChart::Point>& points) {
        QStringList l;
        for (const SalesChart::Point& p : points)
            l << p.label;
        return l;
    }
    // Keeps the order of the points, as labels() does, so one index means the same bar in both
    // lists.
    static QList<double> values(const QList<SalesChart::Point>& points) {
        QList<double> v;
        for (const SalesChart::Point& p : points)
            v << p.value;
        return v;
    }

    // The page label and which of 最前页, 前一页, 后一页, 最尾页 can be clicked.
    QString pageState() const {
        // The four digits follow the order first, previous, next, last. "1/3页 0011" is page 1 of 3
        // with only the two forward buttons enabled.
        return w->Label3->text() + " " + QString::number(w->BFirstPage->isEnabled()) +
               QString::number(w->ButtonPrevious->isEnabled()) + QString::number(w->ButtonNext->isEnabled()) +
               QString::number(w->BLastPage->isEnabled());
    }

    // The same window as form, cast to its class so that tests can reach its widgets directly;
    // null until SetUp has opened it.
    Txs_cptsfm* w = nullptr;
};

TEST_P(SalesChartWindow, OpensOnTodayByDay) {
    EXPECT_EQ(w->windowTitle(), "日销售图示");
    EXPECT_FALSE(window->mdiArea()->subWindowList().first()->isMaximized()) << "it keeps its own size";
    EXPECT_EQ(w->findChild<QLineEdit*>("Edit1")->text(), "2026-12-16");
    EXPECT_EQ(w->findChild<QLineEdit*>("Edit2")->text(), "2026-12-16");
    EXPECT_EQ(w->dt1->time(), QTime(0, 0, 1));
    EXPECT_EQ(w->dt2->time(), QTime(23, 59, 59));
    EXPECT_TRUE(w->rb1->isChecked());
    // isVisibleTo(w) asks whether the chart would show if w did, so the answer does not depend on
    // the window being on screen.
    EXPECT_TRUE(w->DBChart1->isVisibleTo(w));
    EXPECT_FALSE(w->DBChart2->isVisibleTo(w));
    EXPECT_EQ(w->DBChart1->titleText(), "销售日统计");
    EXPECT_EQ(w->DBChart1->footText(), "日期：");
    EXPECT_EQ(w->spinedit1->value(), 6);
    EXPECT_EQ(w->DBChart1->maxPointsPerPage(), 6);
    EXPECT_EQ(w->DBChart2->maxPointsPerPage(), 0) << "the monthly chart shows every bar until told";
    // No points still make one page, and with a single page none of the four buttons has anywhere
    // to go.
    EXPECT_EQ(pageState(), "1/1页 0000");
    EXPECT_FALSE(w->BitBtn6->isEnabled());
    EXPECT_EQ(w->ComboBox1->currentText(), "棱柱图");
    EXPECT_EQ(w->ComboBox1->count(), 7);
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_EQ(w->ScrollBar2->value(), 15);

    // The preset range covers only the 16th, and the last bill was settled at midnight of the
    // 15th.
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有找到您需要的数据！"}) << "nothing settled today";
    snapshot(w, "opened");
}

TEST_P(SalesChartWindow, RefusesEmptyOrUnreadableDates) {
    for (QRadioButton* mode : {w->rb1, w->rb2}) {
        // Clicking the mode also changes which chart currentChart() returns, so the check at the
        // end of the loop looks at the chart of this mode.
        mode->click();
        dialogs.clear();
        period("", "2026-12-14");
        click("spSkinButton4");
        period("2026-12-01", "");
        click("spSkinButton4");
        EXPECT_EQ(dialogs.messages(), QStringList({"日期不能为空！", "日期不能为空！"}));
        dialogs.clear();
        // Month 13 cannot be read as a date; the single message has to quote the text, so the
        // operator sees which field is wrong.
        period("2026-13-01", "2026-12-14");
        click("spSkinButton4");
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.lastMessage().contains("2026-13-01")) << dialogs.lastMessage().toStdString();
        EXPECT_TRUE(w->currentChart()->points().isEmpty());
    }
}

// Fourteen days at six a page: three pages, the last one short.
TEST_P(SalesChartWindow, DailyTakingsInPages) {
    period("2026-12-01", "2026-12-14");
    click("spSkinButton4");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    SalesChart* c = w->DBChart1;
    ASSERT_EQ(c->points().size(), 14) << "the bill settled at midnight of the 15th is outside";
    EXPECT_EQ(labels(c->points()).first(), "2026-12-01");
    EXPECT_EQ(labels(c->points()).last(), "2026-12-14");
    const QList<double> v = values(c->points());
    // Index 2 is the 3rd: 10 × 3 + 5.5 = 35.5.
    EXPECT_DOUBLE_EQ(v[2], 35.5) << "two bills of the 3rd";
    EXPECT_DOUBLE_EQ(v[3], 42) << "the 4th's business day ran past midnight";
    EXPECT_DOUBLE_EQ(v[13], 140);
    EXPECT_EQ(pageState(), "1/3页 0011");
    EXPECT_EQ(labels(c->pagePoints()),
              QStringList({"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-05", "2026-12-06"}));
    snapshot(w, "page1");

    click("ButtonNext");
    EXPECT_EQ(pageState(), "2/3页 1111");
    EXPECT_EQ(labels(c->pagePoints()).first(), "2026-12-07");
    click("BLastPage");
    EXPECT_EQ(pageState(), "3/3页 1100");
    // Two full pages hold 2 × 6 = 12 bars, which leaves 14 − 12 = 2 for the third.
    EXPECT_EQ(values(c->pagePoints()), QList<double>({130, 140}));
    EXPECT_EQ(c->places(), 6) << "the short last page keeps the bar width of the others";
    // Switching the scaling of the last page changes the number of places across it from 6 to 2,
    // but must not turn the page.
    click("CheckBox2");
    EXPECT_EQ(c->places(), 2) << "its two bars spread over the page";
    EXPECT_EQ(c->page(), 3);
    click("CheckBox2");
    EXPECT_EQ(c->places(), 6);
    // A step past the last page, like the one before the first further down, leaves the page where
    // it is.
    click("ButtonNext");
    EXPECT_EQ(c->page(), 3);
    click("ButtonPrevious");
    EXPECT_EQ(pageState(), "2/3页 1111");
    click("BFirstPage");
    EXPECT_EQ(pageState(), "1/3页 0011");
    click("ButtonPrevious");
    EXPECT_EQ(c->page(), 1);

    // A query of fewer days starts again at page 1.
    click("BLastPage");
    period("2026-12-03", "2026-12-05");
    click("spSkinButton4");
    // The range is matched against the settlement time and the bars are grouped by business day.
    // The range ends on the 5th at 23:59:59, so the bill of 1:30 is in and joins the 4th: 40 + 2 =
    // 42.
    EXPECT_EQ(values(c->points()), QList<double>({35.5, 42, 50})) << "1:30 on the 5th counts on the 4th";
    EXPECT_EQ(pageState(), "1/1页 0000");
    // The bill of 1:30 on the 5th belongs to the 4th, but is outside a range ending on the 4th.
    period("2026-12-04", "2026-12-04");
    click("spSkinButton4");
    EXPECT_EQ(values(c->points()), QList<double>({40}));
}

TEST_P(SalesChartWindow, AllBarsOnOnePageOrSome) {
    period("2026-12-01", "2026-12-14");
    click("spSkinButton4");
    // Showing all bars is stored as a page size of 0, which the chart takes as no limit.
    click("RadioButton6");
    EXPECT_FALSE(w->spinedit1->isVisibleTo(w));
    EXPECT_EQ(w->spinedit1->value(), 0);
    EXPECT_EQ(w->DBChart1->pagePoints().size(), 14);
    EXPECT_EQ(pageState(), "1/1页 0000");
    snapshot(w, "all");
    // Coming back to paging shows the box again but leaves the 0 in it, so pages return only when
    // a number is set.
    click("RadioButton7");
    EXPECT_TRUE(w->spinedit1->isVisibleTo(w));
    EXPECT_EQ(w->spinedit1->value(), 0);
    // 14 bars at five a page make pages of 5, 5 and 4.
    w->spinedit1->setValue(5);
    EXPECT_EQ(pageState(), "1/3页 0011");
    click("BLastPage");
    // At ten a page there are only two pages, so page 3 is gone and the chart falls back to page 2
    // with its 14 − 10 = 4 bars.
    w->spinedit1->setValue(10);
    EXPECT_EQ(pageState(), "2/2页 1100") << "the page stays while it exists";
    EXPECT_EQ(w->DBChart1->pagePoints().size(), 4);
}

TEST_P(SalesChartWindow, ZoomIsUndoneByResetOrPageTurn) {
    period("2026-12-01", "2026-12-14");
    click("spSkinButton4");
    SalesChart* c = w->DBChart1;
    click("BitBtn1");
    EXPECT_TRUE(c->isZoomed());
    EXPECT_TRUE(w->BitBtn6->isEnabled());
    snapshot(w, "zoomed");
    click("BitBtn6");
    EXPECT_FALSE(c->isZoomed());
    EXPECT_FALSE(w->BitBtn6->isEnabled());
    // The second zoom button starts from the reset view and must enable the reset button just as
    // the first did.
    click("BitBtn2");
    EXPECT_TRUE(c->isZoomed());
    EXPECT_TRUE(w->BitBtn6->isEnabled());
    click("ButtonNext");
    EXPECT_FALSE(c->isZoomed()) << "a new page shows unzoomed";
    EXPECT_FALSE(w->DBChart2->isZoomed());
}

TEST_P(SalesChartWindow, MonthlyTakingsAcrossAYearEnd) {
    click("rb2");
    EXPECT_EQ(w->windowTitle(), "销售月图示");
    EXPECT_FALSE(w->DBChart1->isVisibleTo(w));
    EXPECT_TRUE(w->DBChart2->isVisibleTo(w));
    EXPECT_EQ(w->DBChart2->titleText(), "销售月统计");
    EXPECT_EQ(w->DBChart2->footText(), "月份：");
    // Only the months of the two dates count. The bills of 1 December and 2 January lie outside
    // these days, yet both are in the sums: 200 + 50.25 and 300.
    period("2025-12-20", "2026-01-01");
    click("spSkinButton4");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    SalesChart* c = w->DBChart2;
    EXPECT_EQ(labels(c->points()), QStringList({"202512", "202601"})) << "whole months; times do not count";
    EXPECT_EQ(values(c->points()), QList<double>({250.25, 300}));
    EXPECT_EQ(c->pagePoints().size(), 2) << "no paging on the monthly chart";
    snapshot(w, "months");

    // As months this runs from 202601 to 202512 and matches nothing; the bars of the query before
    // must go, or they would stand under the wrong range.
    period("2026-01-31", "2025-12-01");
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages(), QStringList{"没有找到您需要的数据！"}) << "the range runs backwards";
    EXPECT_TRUE(c->points().isEmpty()) << "no bars of the range before";
    period("2025-12-31", "2025-12-31");
    click("spSkinButton4");
    EXPECT_EQ(values(c->points()), QList<double>{250.25}) << "one month: one bar";

    // The daily chart keeps what it had: its settings and its page size.
    click("rb1");
    EXPECT_EQ(w->windowTitle(), "日销售图示");
    EXPECT_TRUE(w->DBChart1->isVisibleTo(w));
    EXPECT_EQ(w->DBChart1->maxPointsPerPage(), 6);
}

// The look of the current chart, and only of it.
TEST_P(SalesChartWindow, ViewSettingsBelongToEachChart) {
    period("2026-12-01", "2026-12-06");
    click("spSkinButton4");
    SalesChart* c = w->DBChart1;
    // Depth has no meaning in a flat chart, so its scroll bar is disabled together with the 3D
    // view.
    click("CheckBox1");
    EXPECT_FALSE(c->view3D());
    EXPECT_FALSE(w->ScrollBar2->isEnabled());
    click("CheckBox1");
    EXPECT_TRUE(c->view3D());
    EXPECT_TRUE(w->ScrollBar2->isEnabled());
    w->ScrollBar2->setValue(60);
    EXPECT_EQ(c->depthPercent(), 60);
    click("CheckBox3");
    EXPECT_FALSE(c->marksVisible());
    click("CheckBox3");
    // This box stays off, unlike the marks, so that the other chart's scaleLastPage() can be
    // compared with a changed setting.
    click("CheckBox2");
    EXPECT_FALSE(c->scaleLastPage());
    for (int i = 0; i < w->ComboBox1->count(); ++i) {
        w->ComboBox1->setCurrentIndex(i);
        // The list index is the enum value, so the entries of ComboBox1 must keep the order of
        // BarStyle. The loop ends on index 6, which is Gradient.
        EXPECT_EQ(int(c->barStyle()), i);
        snapshot(w, "style" + QString::number(i));
    }
    EXPECT_EQ(c->barStyle(), SalesChart::BarStyle::Gradient);
    // The other chart must still hold its opening values, such as depth 15 against the 60 set
    // above.
    const SalesChart* other = w->DBChart2;
    EXPECT_TRUE(other->view3D());
    EXPECT_EQ(other->depthPercent(), 15);
    EXPECT_EQ(other->barStyle(), SalesChart::BarStyle::Rectangle);
    EXPECT_TRUE(other->scaleLastPage());
}

TEST_P(SalesChartWindow, SavesTheChartAsABitmap) {
    period("2026-12-01", "2026-12-14");
    click("spSkinButton4");
    // The chosen name has no extension; the file is expected under the same name with .bmp added.
    const QString chosen = QDir(home()).filePath("ts");
    dialogs.file(chosen);
    click("BitBtn3");
    EXPECT_EQ(dialogs.shown().first().kind, "saveFile");
    EXPECT_EQ(dialogs.shown().first().caption, "保存图象文件");
    EXPECT_EQ(dialogs.shown().first().text, "ts.bmp");
    QImageReader reader(chosen + ".bmp");
    EXPECT_EQ(reader.format(), "bmp");
    const QImage saved = reader.read();
    ASSERT_FALSE(saved.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(saved.size(), w->DBChart1->size());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // An existing file is replaced only when the operator says so.
    QFile::resize(chosen + ".bmp", 10);
    dialogs.clear();
    dialogs.file(chosen + ".bmp");
    // Cut to ten bytes, the file is no longer a readable picture. Its size shows that No wrote
    // nothing, and loading it later shows that Yes did.
    dialogs.answer(Answer::No);
    click("BitBtn3");
    EXPECT_EQ(dialogs.messages(), QStringList{"该文件已经存在，要覆盖吗？"});
    EXPECT_EQ(QFileInfo(chosen + ".bmp").size(), 10);
    dialogs.file(chosen + ".bmp");
    dialogs.answer(Answer::Yes);
    click("BitBtn3");
    EXPECT_FALSE(QImage(chosen + ".bmp").isNull());

    dialogs.clear();
    // No file is queued for this click, so the file dialog comes back cancelled.
    click("BitBtn3");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a cancelled choice saves nothing";

    // The folder does not exist, so writing fails; the operator must get one message with the
    // file's name instead of a silent loss.
    dialogs.file(QDir(home()).filePath("no such folder/ts.bmp"));
    click("BitBtn3");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("无法保存文件“ts.bmp”")) << dialogs.lastMessage().toStdString();
}

VQ_DB_TESTS(SalesChartWindow);
