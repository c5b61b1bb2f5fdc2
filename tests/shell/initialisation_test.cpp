/*
 * Fills the tables with known rows, deletes a choice of groups, and compares what is left with a
 * snapshot taken beforehand. The base fixture supplies the rows, the counting and the snapshot,
 * and calls initialiseSystem directly; the second fixture drives the same deletion through the
 * TFormcsh window. The third swaps the counts for full contents of both database files, so that it
 * also notices a changed row. Failing deletions are injected part of the way through to show that
 * the earlier ones are undone with them.
 */
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "shell/csh.h"
#include "shell/datebox.h"
#include "shell/initialisation.h"
#include "tests/support/dbfixture.h"
#include "tests/support/everytable.h"
#include "tests/support/failingwrites.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <memory>

// System initialisation empties exactly the tables and rows of the chosen groups, all or none.
class SystemInitialisation : public DbTest {
protected:
    // The middle one of the three days in the dated tables, and the day handed to the deletion.
    // The window test expects the date box to open on this same date.
    const QDate day = QDate(2026, 12, 16);

    // The tables of the groups, and tables that no group touches.
    const QStringList undated = {"tkb", "fkb", "bkpzh", "gsb", "czpzb", "gzkgs", "x_tpb", "js_spxhmxb"};
    // yhczrz has a date column too but belongs to no group, so its three rows must outlive a
    // consumption run.
    const QStringList dated = {"x_wpjmxb", "x_qxb", "js_jsmxb", "js_jfb", "yhczrz"};

    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        fill();
    }

    void fill() {
        // Two rows in each undated table; the dated ones hold a row on the day before, the day
        // itself and the day after.
        for (const QString& table : undated)
            for (const char* khkh : {"80001", "80002"}) {
                // The table and column names are this test's own.
                const QString column = table == QLatin1StringView("gzkgs") ? "ybh" : "khkh";
                // Identifiers cannot be bound as parameters, so the table and column names are put
                // into the text and only the value is bound.
                Query q(db(), QStringLiteral("insert into %1(%2) values(:khkh)").arg(table, column));
                q.bind(QStringLiteral("khkh"), khkh);
                q.exec();
            }
        for (const QString& table : dated)
            for (int offset : {-1, 0, 1}) {
                const QString column = table == QLatin1StringView("yhczrz") ? "yhmc" : "khkh";
                // The three rows of a table share one key and differ only in drq, so the day alone
                // decides which of them go.
                Query q(db(), QStringLiteral("insert into %1(%2,drq) values(:k,:drq)").arg(table, column));
                q.bind(QStringLiteral("k"), "80001").bindDate(QStringLiteral("drq"), day.addDays(offset));
                q.exec();
            }
        // Taken after the inserts: 2 for an undated table and 3 for a dated one, if they were
        // empty. A second fill() replaces it, so it describes the latest filling only.
        before = counts();
    }

    QMap<QString, qint64> counts() {
        QMap<QString, qint64> result;
        // fill() writes nothing to userk and fyklxb; they are counted so that a deletion straying
        // into rows they already hold would show.
        for (const QString& t : undated + dated + QStringList{"userk", "fyklxb"})
            result[t] = rowCount(t);
        return result;
    }

    // The days of a dated table's rows, in order.
    QList<QDate> days(const QString& table) {
        // Sorted, so that the result can be compared directly with a list written in ascending
        // order.
        Query q(db(), QStringLiteral("select drq from %1 order by drq").arg(table));
        q.exec();
        QList<QDate> result;
        while (q.next())
            result << q.date(QStringLiteral("drq"));
        return result;
    }

    // The reference for the tests of this fixture and of the window fixture; it is only valid
    // until something else refills the tables.
    QMap<QString, qint64> before;
};

TEST_P(SystemInitialisation, EachGroupDeletesExactlyItsTablesAndRows) {
    const struct {
        const char* name;
        InitialisationGroups groups;
        QMap<QString, qint64> emptied; // table -> rows left; every other table keeps its rows
    } cases[] = {
        {"nothing", {}, {}},
        {"cards", {true, false, false, false, {}}, {{"tkb", 0}, {"fkb", 0}, {"bkpzh", 0}, {"gsb", 0}}},
        {"top-ups", {false, true, false, false, {}}, {{"czpzb", 0}}},
        {"reissues", {false, false, true, false, {}}, {{"gzkgs", 0}}},
        // Loans and cancelled starts of the day only; consumption and points up to the day.
        {"consumption",
         {false, false, false, true, day},
         {{"x_wpjmxb", 2}, {"x_qxb", 2}, {"js_jsmxb", 1}, {"js_jfb", 1}}},
        {"all",
         {true, true, true, true, day},
         {{"tkb", 0},
          {"fkb", 0},
          {"bkpzh", 0},
          {"gsb", 0},
          {"czpzb", 0},
          {"gzkgs", 0},
          {"x_wpjmxb", 2},
          {"x_qxb", 2},
          {"js_jsmxb", 1},
          {"js_jfb", 1}}},
    };
    for (const auto& c : cases) {
        // SetUp has already filled the tables and the previous case has emptied some. Without the
        // reset the new rows would come on top of the old ones and the fixed numbers in the table
        // would no longer hold.
        SchemaRunner(mainSchemaSteps()).resetRows(db());
        fill();
        initialiseSystem(db(), c.groups);
        // Starting from the full snapshot means that a table not named in the case must keep its
        // count. For "consumption", x_wpjmxb goes from 3 to 2 because only the day's row leaves,
        // and js_jsmxb from 3 to 1 because the day before leaves too.
        QMap<QString, qint64> expected = before;
        for (auto it = c.emptied.begin(); it != c.emptied.end(); ++it)
            expected[it.key()] = it.value();
        EXPECT_EQ(counts(), expected) << c.name;
        // A count of 2 does not say which row went, so the remaining days are checked as well.
        if (c.groups.consumption) {
            EXPECT_EQ(days("x_wpjmxb"), (QList<QDate>{day.addDays(-1), day.addDays(1)})) << c.name;
            EXPECT_EQ(days("x_qxb"), (QList<QDate>{day.addDays(-1), day.addDays(1)})) << c.name;
            EXPECT_EQ(days("js_jsmxb"), QList<QDate>{day.addDays(1)}) << c.name;
            EXPECT_EQ(days("js_jfb"), QList<QDate>{day.addDays(1)}) << c.name;
        }
    }
}

TEST_P(SystemInitialisation, AFailureHalfWayDeletesNothing) {
    // The failing table is reached after the deletions of the groups before it.
    for (const char* failing : {"czpzb", "gzkgs", "x_qxb", "js_jfb"}) {
        {
            // The inner block ends the injected failure before the counts are read and before the
            // next table gets its own. No refill is needed between passes, as each must leave the
            // rows as they were.
            FailingWrites failure(db(), QString::fromLatin1(failing), FailingWrites::Write::Delete);
            EXPECT_THROW(initialiseSystem(db(), {true, true, true, true, day}), DbError) << failing;
        }
        EXPECT_EQ(counts(), before) << failing;
    }
}

// The window: its question, the date box and its messages.
class InitialisationWindow : public SystemInitialisation {
protected:
    void SetUp() override {
        SystemInitialisation::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Built here and not as a plain member, because gtest constructs the fixture before SetUp
        // has prepared the rows.
        form = std::make_unique<TFormcsh>();
        form->show();
    }

    std::unique_ptr<TFormcsh> form;
};

TEST_P(InitialisationWindow, OpensWithConsumptionOnTodayAndDeletesAfterYes) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("系统初始化"));
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_FALSE(form->CheckBox2->isChecked());
    EXPECT_FALSE(form->CheckBox3->isChecked());
    EXPECT_TRUE(form->CheckBox4->isChecked());
    EXPECT_EQ(form->dateBox->text(), QStringLiteral("2026-12-16"));
    EXPECT_EQ(form->dateBox->button()->text(), QStringLiteral("..."));

    // The answer is queued before the click, since the click does not return until the question
    // has been answered.
    dialogs.answer(Answer::No);
    form->BitBtn1->click();
    EXPECT_EQ(counts(), before);
    // One entry means that after No there was the question and nothing else, no closing message.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().text, QStringLiteral("您确定要初始化吗？"));
    EXPECT_EQ(dialogs.shown().first().caption, QStringLiteral("提示"));

    dialogs.clear();
    form->CheckBox2->setChecked(true);
    dialogs.answer(Answer::Yes);
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("系统初始化完毕!"));
    EXPECT_EQ(dialogs.shown().last().caption, QStringLiteral("系统提示"));
    EXPECT_EQ(rowCount("czpzb"), 0);
    // The consumption box is still ticked from the opening, so 1 of 3 rows is left here, while fkb
    // keeps both rows because its box was never ticked.
    EXPECT_EQ(rowCount("js_jsmxb"), 1);
    EXPECT_EQ(rowCount("fkb"), 2);
}

TEST_P(InitialisationWindow, ABadDateOrAFailureDeletesNothing) {
    // The cards box stays ticked through the three attempts below, so a deletion that began before
    // the date was checked would show in the counts.
    form->CheckBox1->setChecked(true);
    form->dateBox->setText(QString());
    dialogs.answer(Answer::Yes);
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("日期不能为空!"));
    EXPECT_EQ(dialogs.shown().last().caption, QStringLiteral("提示"));

    // A box that holds no date stops before the cards go.
    dialogs.clear();
    form->dateBox->setText(QStringLiteral("昨天"));
    dialogs.answer(Answer::Yes);
    form->BitBtn1->click();
    // The question and one further message, whose wording is left open here.
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_NE(dialogs.lastMessage(), QStringLiteral("系统初始化完毕!"));
    // Nothing refills the rows in between, so this also covers the attempt with the empty date
    // above.
    EXPECT_EQ(counts(), before);

    dialogs.clear();
    // A valid date again, so that this attempt gets as far as the deletions and meets the injected
    // failure.
    form->dateBox->setDate(day);
    {
        FailingWrites failure(db(), QStringLiteral("js_jsmxb"), FailingWrites::Write::Delete);
        dialogs.answer(Answer::Yes);
        form->BitBtn1->click();
    }
    // Only the beginning is fixed; what follows it may vary with the database's error.
    EXPECT_TRUE(dialogs.lastMessage().startsWith(QStringLiteral("系统初始化没有完成，所有数据保持原样。")))
        << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.shown().last().caption, QStringLiteral("错误"));
    EXPECT_EQ(counts(), before);
}

// The window over every table of both database files: each check box empties exactly the
// tables of its group (consumption by its day), and no other row of either file changes.
class InitialisationOfEveryTable : public SystemInitialisation {
protected:
    // Both files hold their seed rows and three rows in every table, dated the day before,
    // the day itself and the day after.
    void fillEveryTable() {
        // Replaces the rows that the base SetUp made, so `before` no longer describes the tables;
        // a test using this must take its own snapshot.
        SchemaRunner(mainSchemaSteps()).resetRows(db());
        SchemaRunner(scratchSchemaSteps()).resetRows(scratch());
        everytable::addThreeRows(db(), day);
        everytable::addThreeRows(scratch(), day);
    }
};

TEST_P(InitialisationOfEveryTable, EachBoxEmptiesItsTablesAndNothingElse) {
    const QList<QDate> otherDays = {day.addDays(-1), day.addDays(1)};
    const QList<QDate> later = {day.addDays(1)};
    const struct {
        const char* name;
        bool boxes[4]; // 办理新卡表, 充值凭证表, 换号和挂失补办, 消费表
        QStringList emptied;
        QMap<QString, QList<QDate>> left; // dated tables: the days of the rows left
    } cases[] = {
        {"nothing", {false, false, false, false}, {}, {}},
        {"cards", {true, false, false, false}, {"tkb", "fkb", "bkpzh", "gsb"}, {}},
        {"top-ups", {false, true, false, false}, {"czpzb"}, {}},
        {"reissues", {false, false, true, false}, {"gzkgs"}, {}},
        {"consumption",
         {false, false, false, true},
         {},
         {{"x_wpjmxb", otherDays}, {"x_qxb", otherDays}, {"js_jsmxb", later}, {"js_jfb", later}}},
        {"all",
         {true, true, true, true},
         {"tkb", "fkb", "bkpzh", "gsb", "czpzb", "gzkgs"},
         {{"x_wpjmxb", otherDays}, {"x_qxb", otherDays}, {"js_jsmxb", later}, {"js_jfb", later}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillEveryTable();
        const QMap<QString, QStringList> mainBefore = everytable::contents(db());
        const QMap<QString, QStringList> scratchBefore = everytable::contents(scratch());
        // An empty table would pass the checks below without proving anything, so the tables of
        // the case must hold rows first.
        for (const QString& table : c.emptied + c.left.keys())
            ASSERT_FALSE(mainBefore.value(table).isEmpty()) << table.toStdString();

        TFormcsh form;
        form.show();
        const QList<QCheckBox*> boxes = {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4};
        // Sets the unticked boxes too, because the consumption box starts ticked.
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(c.boxes[i]);
        form.dateBox->setDate(day);
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        form.BitBtn1->click();
        EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("系统初始化完毕!"));

        EXPECT_EQ(everytable::contents(scratch()), scratchBefore) << "the scratch file is not touched";
        const QMap<QString, QStringList> mainAfter = everytable::contents(db());
        // The table names must agree before the loop looks up one map by the keys of the other.
        ASSERT_EQ(mainAfter.keys(), mainBefore.keys());
        for (const QString& table : mainBefore.keys()) {
            SCOPED_TRACE(table.toStdString());
            // Emptied tables must have no rows, dated ones exactly the listed days, and the
            // remaining tables the same contents as before, not just the same count.
            if (c.emptied.contains(table))
                EXPECT_TRUE(mainAfter[table].isEmpty());
            else if (c.left.contains(table))
                EXPECT_EQ(days(table), c.left[table]);
            else
                EXPECT_EQ(mainAfter[table], mainBefore[table]);
        }
    }
}

// A TEST_P suite runs only once it is instantiated, so a new fixture needs its own line here.
VQ_DB_TESTS(SystemInitialisation);
VQ_DB_TESTS(InitialisationWindow);
VQ_DB_TESTS(InitialisationOfEveryTable);
