/*
 * Drives two query windows through the main window against a test database: rows go straight into
 * the tables, the test sets boxes and clicks buttons, then compares grid columns with the rows
 * expected. Rows for the change log must be written before it opens, because it queries at once,
 * while the points window stays empty until its button is clicked. Later steps in each test build
 * on the rows the earlier ones left in the grid, so their order matters.
 */
#include "platform/grid/querygrid.h"
#include "rental/hccx.h"
#include "rental/jfmxcx.h"
#include "shell/datebox.h"
#include "shell/statuspanels.h"
#include "tests/support/gridhelper.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/scriptedmifarereader.h"
#include "tests/support/snapshot.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The vehicle-change log and the points detail, opened from their menu entries.
class RideLogWindows : public MainWindowTest {
protected:
    // Must agree with the date the windows see: the expected default ranges, from 2026-12-09 and
    // from 2026-11-16, are counted back from this day.
    QDate today() const { return QDate(2026, 12, 16); }

    // The rental time djsj is set one hour before the change, so a change at 15:00 shows 14:00:00.
    // Rows differ only in number and time, and the test recognises them by hcqbh.
    void addChange(const QString& before, const QDate& day, const QTime& at) {
        Query q(db(),
                "insert into x_hcb(hcqbh,hcqmc,hchbh,hchmc,djsj,bzsm,drq,hcsj,xmz,sfzhz,lxdh,hcsc,jsff) "
                "values(:a,:b,:c,:d,:djsj,:bzsm,:drq,:hcsj,:xmz,:sfzhz,:lxdh,:hcsc,:jsff)");
        q.bind("a", before)
            .bind("b", "租车卡")
            .bind("c", "V09")
            .bind("d", "租车卡")
            .bindDateTime("djsj", QDateTime(day, at).addSecs(-3600))
            .bind("bzsm", "刹车坏了")
            .bindDate("drq", day)
            .bindDateTime("hcsj", QDateTime(day, at))
            .bind("xmz", "王小明")
            .bind("sfzhz", "11010119900307123X")
            .bind("lxdh", "13800000001")
            .bindNumber("hcsc", 0)
            .bind("jsff", "单车");
        q.exec();
    }

    // The amount is ten times the points, and voided is stored as given, 是 or 否, for the radio
    // buttons to filter on. The test tells rows apart by their points, so each row needs its own
    // figure.
    void addPoints(const QString& khkh, const QDate& day, double jf, const char* voided) {
        Query q(db(), "insert into js_jfb(khkh,khmc,klx,drq,xhje,jf,czy,bzsm,sfzf,djh) "
                      "values(:khkh,:khmc,:klx,:drq,:xhje,:jf,:czy,:bzsm,:sfzf,:djh)");
        q.bind("khkh", khkh)
            .bind("khmc", "张三")
            .bind("klx", "会员卡")
            .bindDate("drq", day)
            .bindMoney("xhje", jf * 10)
            .bindNumber("jf", jf)
            .bind("czy", "管理员")
            .bind("bzsm", "")
            .bind("sfzf", voided)
            .bind("djh", "XH");
        q.exec();
    }
};

// The last 7 days at once, in the order of the changes; one entry deleted; dates that are
// not dates keep the list as it was.
TEST_P(RideLogWindows, VehicleChangeLog) {
    // V01 lies a day before the range and V05 a day after it, while V03 sits on the lower bound.
    // V02 is inserted before V04 but happened an hour later, so insertion order would fail the
    // check.
    addChange("V01", today().addDays(-8), QTime(9, 0));
    addChange("V02", today(), QTime(9, 0));
    addChange("V03", today().addDays(-7), QTime(15, 0));
    addChange("V04", today(), QTime(8, 0));
    addChange("V05", today().addDays(1), QTime(8, 0));
    auto* form = qobject_cast<TFormhccx*>(openAsSuperUser("N20", "TFormhccx"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "换车查询");
    EXPECT_TRUE(form->parentWidget()->isMaximized());
    QueryGrid& list = *form->DBGrid1;
    EXPECT_EQ(gridtest::titles(list),
              QStringList({"换前卡号/车号", "换前类型", "换后卡号/车号", "换后类型", "租车时间", "租车人姓名",
                           "联系电话", "备注说明", "换车时间"}));
    EXPECT_EQ(form->fromBox->text(), "2026-12-09");
    EXPECT_EQ(form->toBox->text(), "2026-12-16");
    EXPECT_EQ(gridtest::column(list, "hcqbh"), QStringList({"V03", "V04", "V02"})) << "both bounds, by time";
    EXPECT_EQ(form->sb1->text(0), "总记录数：");
    EXPECT_EQ(form->sb1->text(1), "3");
    EXPECT_EQ(gridtest::column(list, "djsj").first(), "2026-12-09 14:00:00");
    snapshot(form, "vehicle-changes");

    // Rows count from 0, so this selects V04. Each answer is set before the click because the
    // question comes up during it.
    gridtest::click(list, 1);
    dialogs.answer(Answer::No);
    form->BitBtn2->click();
    EXPECT_EQ(list.recordCount(), 3);
    dialogs.answer(Answer::Yes);
    form->BitBtn2->click();
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(gridtest::column(list, "hcqbh"), QStringList({"V03", "V02"}));
    EXPECT_EQ(form->sb1->text(1), "2");
    // Five rows were written and one deleted; the two outside the range are still in the table.
    EXPECT_EQ(rowCount("x_hcb"), 4);

    for (const char* notADate : {"", "2026-13-01"}) {
        dialogs.clear();
        form->toBox->setText(notADate);
        form->BitBtn1->click();
        EXPECT_EQ(dialogs.messages().size(), 1) << notADate;
        EXPECT_EQ(list.recordCount(), 2) << "the list keeps its rows";
    }
}

TEST_P(RideLogWindows, PointsDetail) {
    // Only the 5 is voided, and the 7, from 2026-11-06, falls before the default lower bound.
    addPoints("1001", today(), 3, "否");
    addPoints("1001", today().addDays(-3), 5, "是");
    addPoints("1002", today().addDays(-40), 7, "否");
    addPoints("2001", today().addDays(-1), 2, "否");
    auto* form = qobject_cast<TFormjfmxcx*>(openAsSuperUser("s_jzfstj", "TFormjfmxcx"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "积分明细查询");
    QueryGrid& list = *form->DBGrid1;
    EXPECT_EQ(list.recordCount(), 0) << "nothing before 查询";
    EXPECT_EQ(gridtest::titles(list),
              QStringList({"卡号", "姓名", "卡类型", "日期", "消费金额", "积分", "作废否", "操作员"}));
    EXPECT_EQ(form->fromBox->text(), "2026-11-16");

    const auto points = [&] { return gridtest::column(list, "jf"); };
    const struct {
        const char* card;
        const char* from;
        // A pointer to member lets the table name a button without the form. rb1 takes both kinds
        // of row, rb2 those marked 否, rb3 those marked 是. Card text matches in part: "100" finds
        // 1001 but not 2001.
        QRadioButton* TFormjfmxcx::*voided;
        QStringList jf;
    } cases[] = {
        {"", "2026-11-16", &TFormjfmxcx::rb1, {"5", "2", "3"}}, // by day
        {"100", "2026-11-16", &TFormjfmxcx::rb1, {"5", "3"}},
        {"", "2026-11-16", &TFormjfmxcx::rb2, {"2", "3"}},
        {"", "2026-11-16", &TFormjfmxcx::rb3, {"5"}},
        {"", "", &TFormjfmxcx::rb1, {"7", "5", "2", "3"}}, // no lower bound
    };
    for (const auto& c : cases) {
        form->Edit3->setText(c.card);
        form->fromBox->setText(c.from);
        (form->*c.voided)->setChecked(true);
        form->BitBtn1->click();
        EXPECT_EQ(points(), c.jf) << c.card << ' ' << c.from;
    }
    // These are the marks of the last case's rows, 7, 5, 2, 3, so a case appended to the table
    // would change them.
    EXPECT_EQ(gridtest::column(list, "sfzf"), QStringList({"否", "是", "否", "否"}));
    snapshot(form, "points-detail");

    // The card on the reader: its number is looked up; a card without one, or a failed read,
    // is a read error and changes nothing.
    ScriptedMifareReader reader;
    form->rb1->setChecked(true);
    // The number ends at the first blank, so the name behind it must not reach the card box.
    reader.block4 = QByteArray("2001 WANG.").leftJustified(16, '\0');
    form->BitBtn4->click();
    EXPECT_EQ(form->Edit3->text(), "2001");
    EXPECT_EQ(points(), QStringList({"2"}));
    for (const char* failing : {"", "rf_card"}) {
        dialogs.clear();
        // The digits are followed by zero bytes, not by a blank, so no number is found even when
        // the reader itself works.
        reader.block4 = QByteArray("2001").leftJustified(16, '\0'); // blank: no number
        reader.failAt = QString::fromLatin1(failing);
        form->BitBtn4->click();
        EXPECT_EQ(dialogs.messages(), QStringList({"读写卡出错！"})) << failing;
        EXPECT_EQ(form->Edit3->text(), "2001");
        EXPECT_EQ(points(), QStringList({"2"})) << "not every card";
    }

    dialogs.clear();
    // Shaped like a date, but February has no 30th. The grid still holds the row of the card read,
    // so a count of 0 proves it was emptied, where the change log would have kept its rows.
    form->fromBox->setText("2026-02-30");
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(list.recordCount(), 0) << "a date box that is not a date leaves the list empty";
}

VQ_DB_TESTS(RideLogWindows);
