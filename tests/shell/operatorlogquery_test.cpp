/*
 * Checks the operator log window against a database filled with known exit records. The fixture
 * writes the records and shows a new form before each test; the tests then type dates into its two
 * boxes, press its buttons, and compare the grid, the dialogs raised and the rows left in the
 * table. Dialog answers and messages go through the shared dialogs object, which is cleared
 * wherever a check must see only the latest action.
 */
#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "shell/exitrecord.h"
#include "shell/rzcx.h"
#include "tests/support/dbfixture.h"
#include "tests/support/gridhelper.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

// The operator log query lists the exit records of a range of days and empties the log.
class OperatorLogQuery : public DbTest {
protected:
    const QDate today = QDate(2026, 12, 16);

    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two records a day from the 14th to the 17th, each operator leaving at a time of its own.
        for (int day = 14; day <= 17; ++day)
            for (const char* name : {"张三", "李四"})
                writeExitRecord(db(), QString::fromUtf8(name),
                                QDateTime(QDate(2026, 12, day), QTime(day, 30, 5)));
        form = std::make_unique<TFormrzcx>();
        form->show();
    }

    // Takes raw text rather than dates, so that a test can also enter an empty or unreadable
    // value.
    void query(const QString& from, const QString& to) {
        form->fromBox->setText(from);
        form->toBox->setText(to);
        form->BitBtn1->click();
    }

    QStringList shownDays() const { return gridtest::column(*form->DBGrid1, QStringLiteral("drq")); }

    std::unique_ptr<TFormrzcx> form;
};

TEST_P(OperatorLogQuery, OpensOnTodayAndListsTheRangeWithBothDaysIncluded) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("操作员日志查询"));
    EXPECT_EQ(form->fromBox->text(), QStringLiteral("2026-12-16"));
    EXPECT_EQ(form->toBox->text(), QStringLiteral("2026-12-16"));
    EXPECT_EQ(
        gridtest::titles(*form->DBGrid1),
        (QStringList{QStringLiteral("操作员"), QStringLiteral("上、下班时间"), QStringLiteral("日期")}));

    const struct {
        const char* from;
        const char* to;
        QStringList days;
    } cases[] = {
        {"2026-12-16", "2026-12-16", {"2026-12-16", "2026-12-16"}},
        {"2026-12-15", "2026-12-16", {"2026-12-15", "2026-12-15", "2026-12-16", "2026-12-16"}},
        {"2026-12-17", "2026-12-20", {"2026-12-17", "2026-12-17"}},
        {"2026-12-10", "2026-12-14", {"2026-12-14", "2026-12-14"}},
    };
    // Records exist only from the 14th to the 17th, two a day: 17 to 20 therefore gives just the
    // two of the 17th, and 10 to 14 the two of the 14th.
    for (const auto& c : cases) {
        dialogs.clear();
        query(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(shownDays(), c.days) << c.from << ".." << c.to;
        EXPECT_TRUE(dialogs.messages().isEmpty()) << c.from;
    }
    // Rows in the order they were added, with the time each operator left.
    query(QStringLiteral("2026-12-16"), QStringLiteral("2026-12-16"));
    EXPECT_EQ(gridtest::column(*form->DBGrid1, QStringLiteral("yhmc")),
              (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
    // The fixture uses the day as the hour, so the 16th gives 16:30:05 for both operators,
    // whichever row is current.
    EXPECT_EQ(form->DBGrid1->text(QStringLiteral("sbsj")), QStringLiteral("退出时间：16:30:05"));
}

TEST_P(OperatorLogQuery, RefusesEmptyOrWrongDatesAndSaysWhenNothingIsFound) {
    query(QString(), QStringLiteral("2026-12-16"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("日期不能为空！")});
    EXPECT_FALSE(form->DBGrid1->isOpen());

    dialogs.clear();
    query(QStringLiteral("2026-12-16"), QStringLiteral("十二月"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(form->DBGrid1->isOpen());

    dialogs.clear();
    query(QStringLiteral("2026-11-01"), QStringLiteral("2026-11-30"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("没有查询到您需要的数据！")});
    // Unlike a refused date, which leaves the grid closed, a valid range without records opens it
    // with no rows.
    EXPECT_TRUE(form->DBGrid1->isOpen());
    EXPECT_EQ(form->DBGrid1->recordCount(), 0);
}

TEST_P(OperatorLogQuery, ClearingEmptiesTheWholeLogOnlyAfterYes) {
    EXPECT_TRUE(form->BitBtn5->isHidden()); // as shipped
    query(QStringLiteral("2026-12-16"), QStringLiteral("2026-12-16"));

    dialogs.answer(Answer::No);
    form->BitBtn5->click();
    // Four days with two operators each make 8 rows, all still there after No.
    EXPECT_EQ(rowCount("yhczrz"), 8);
    // Stops the test here if no dialog was shown, since last() must not be called on an empty
    // list.
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("您确定要清空数据吗？"));
    EXPECT_EQ(dialogs.shown().last().caption, QStringLiteral("询问"));

    dialogs.answer(Answer::Yes);
    form->BitBtn5->click();
    EXPECT_EQ(rowCount("yhczrz"), 0); // also the days outside the range
    EXPECT_TRUE(form->DBGrid1->isOpen());
    EXPECT_EQ(form->DBGrid1->recordCount(), 0);
}

VQ_DB_TESTS(OperatorLogQuery);
