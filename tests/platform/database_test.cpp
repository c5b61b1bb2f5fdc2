/*
 * Runs the database layer against each backend: how values are bound and read back, which
 * statements are refused, how transactions nest and lock, how schema steps apply, and how failures
 * are sorted into kinds. Database_ works on one table, probe, which SetUp empties before each
 * test, and most tests write through insert() and read through count(). Tests that change a schema
 * or need a rival session open a second Database beside db(). LostSession ends a connection's
 * server session from outside and checks what the next statement does.
 */
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/dialogs/dberrorbox.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pgrelay.h"

#include <cmath>

// The binding rules, transactions and schema steps, on both databases.
class Database_ : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The table may still be there from an earlier test, so it is made only if missing and
        // then emptied. The counts below rely on starting from no rows.
        db().execute(dialect::translateDdl(
            "create table if not exists probe (iid IDENTITY, t TEXT(20), dm CODE(20), ye MONEY, f BOOL, "
            "rq DATE, sj DATETIME)",
            db().backend()));
        db().execute("delete from probe");
    }

    // One :t fills both t and dm, so the same text can be compared as TEXT and as CODE. The date
    // and time left at their defaults are invalid values, which are stored as null.
    void insert(const QString& t, double ye = 0, bool f = false, QDate rq = {}, QDateTime sj = {}) {
        Query q(db(), "insert into probe (t, dm, ye, f, rq, sj) values (:t, :t, :ye, :f, :rq, :sj)");
        q.bind("t", t).bindMoney("ye", ye).bindBool("f", f).bindDate("rq", rq).bindDateTime("sj", sj);
        q.exec();
    }

    // The statement must name its count expr1001, the name read back here. The bindings are
    // applied after the Query is built and before it runs; a statement without placeholders gets
    // an empty function.
    qint64 count(const QString& statement, const std::function<void(Query&)>& bindings) {
        Query q(db(), statement);
        bindings(q);
        q.exec();
        EXPECT_TRUE(q.next());
        return q.integer("expr1001");
    }
};

TEST_P(Database_, EmptyTextStaysEmptyTextAndNullStaysNull) {
    insert("");
    // A null QString bound as text is stored as empty text, not as null, so it counts with the row
    // above: two empty texts. Only bindNull() gives the one null.
    insert(QString());
    Query nulls(db(), "insert into probe (t) values (:t)");
    nulls.bindNull("t");
    nulls.exec();
    EXPECT_EQ(count("select count(*) as expr1001 from probe where t= :t", [](Query& q) { q.bind("t", ""); }), 2);
    EXPECT_EQ(count("select count(*) as expr1001 from probe where t is null", [](Query&) {}), 1);
}

TEST_P(Database_, MoneyRoundsToFourDecimalsHalfToEven) {
    const struct {
        double in;
        // 0.03125 and 0.09375 are exact in binary, so they are true ties: 0.0312|5 stays at the
        // even 2, while 0.0937|5 goes up from the odd 7 to 0.0938. The other values are no ties
        // and round to the nearest.
        double stored;
    } cases[] = {{0.03125, 0.0312}, {0.09375, 0.0938}, {12.34564, 12.3456}, {-3.14159, -3.1416}, {100, 100}};
    for (const auto& c : cases) {
        db().execute("delete from probe");
        insert("m", c.in);
        Query q(db(), "select ye from probe");
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.number("ye"), c.stored) << c.in;
    }
}

TEST_P(Database_, BooleansRoundTripAndCompare) {
    insert("yes", 0, true);
    insert("no", 0, false);
    Query q(db(), "select t, f from probe where f= :f");
    q.bindBool("f", true);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("t"), "yes");
    EXPECT_TRUE(q.flag("f"));
    EXPECT_FALSE(q.next());
}

TEST_P(Database_, DateRangeFindsRowsOnItsFirstAndLastDay) {
    const QDate first(2026, 12, 1), last(2026, 12, 31);
    // Five rows, from 30 November to 1 January, of which 1, 15 and 31 December lie in the range.
    // Each also has its day's midnight in sj.
    for (const QDate& d : {first.addDays(-1), first, QDate(2026, 12, 15), last, last.addDays(1)})
        insert(d.toString("MMdd"), 0, false, d, d.startOfDay());
    // One second into the first day, and without rq. The range over rq therefore finds 3 rows, and
    // the one over sj finds 4: the three midnights and this one.
    insert("timed", 0, false, {}, QDateTime(first, QTime(0, 0, 1)));
    const auto range = [&](Query& q) { q.bindDate("rq0", first).bindDate("rq1", last); };
    EXPECT_EQ(count("select count(*) as expr1001 from probe where rq>= :rq0 and rq<= :rq1", range), 3);
    EXPECT_EQ(count("select count(*) as expr1001 from probe where sj>= :rq0 and sj<= :rq1", range), 4);

    Query q(db(), "select rq, sj from probe where t= :t");
    q.bind("t", "timed");
    q.exec();
    ASSERT_TRUE(q.next());
    // A null date reads as an invalid QDateTime, not as some default day.
    EXPECT_FALSE(q.dateTime("rq").isValid());
    EXPECT_EQ(q.dateTime("sj"), QDateTime(first, QTime(0, 0, 1)));
}

TEST_P(Database_, DateTimesAreKeptInWholeSeconds) {
    // The milliseconds are cut off, not rounded: 7.654 seconds reads back as 7, where rounding
    // would give 8.
    insert("a", 0, false, QDate(2026, 3, 4), QDateTime(QDate(2026, 3, 4), QTime(9, 8, 7, 654)));
    Query q(db(), "select rq, sj from probe");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.date("rq"), QDate(2026, 3, 4));
    EXPECT_EQ(q.dateTime("sj"), QDateTime(QDate(2026, 3, 4), QTime(9, 8, 7)));
}

TEST_P(Database_, CodesCompareWithoutRegardToCase) {
    insert("Admin");
    // The placeholder is called dm even where the statement compares t, so one helper serves both
    // columns. insert() put "Admin" into each of them.
    const auto matches = [&](const char* statement, const char* typed) {
        return count(statement, [&](Query& q) { q.bind("dm", typed); });
    };
    for (const char* typed : {"admin", "ADMIN", "Admin"})
        EXPECT_EQ(matches("select count(*) as expr1001 from probe where dm= :dm", typed), 1) << typed;
    // Equality ignores case but still needs the whole code; a beginning matches only through like,
    // with its own %.
    EXPECT_EQ(matches("select count(*) as expr1001 from probe where dm= :dm", "admi"), 0);
    EXPECT_EQ(matches("select count(*) as expr1001 from probe where dm like :dm", "ADM%"), 1);
    EXPECT_EQ(matches("select count(*) as expr1001 from probe where t= :dm", "admin"), 0) << "plain text keeps case";
}

TEST_P(Database_, SumOverNoRowsReadsAsZero) {
    // In SQL a sum over no rows is one row holding null, so next() succeeds and it is number()
    // that turns the null into 0.
    Query q(db(), "select sum(ye) as expr1001 from probe");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.number("expr1001"), 0.0);
}

TEST_P(Database_, StatementsRefuseLiteralsAndUnboundParameters) {
    // Each refusal comes at a different point: a text literal when the Query is built, a
    // placeholder left unbound (dm here) at exec(), and a name the statement does not have at
    // bind().
    EXPECT_THROW(Query(db(), "select * from probe where t='x'"), DbError);
    Query q(db(), "select * from probe where t= :t and dm= :dm");
    q.bind("t", "x");
    EXPECT_THROW(q.exec(), DbError);
    EXPECT_THROW(q.bind("nosuch", "x"), DbError);
}

TEST_P(Database_, DriverErrorsCarryTheDriverText) {
    try {
        Query q(db(), "insert into probe (nosuchcolumn) values (:v)");
        q.bind("v", "x");
        q.exec();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.driverText().contains("nosuchcolumn", Qt::CaseInsensitive)) << e.what();
    }
}

TEST_P(Database_, TransactionRollsBackWhenNotCommitted) {
    try {
        Transaction t(db());
        insert("lost");
        // Leaves the block before any commit, so the destructor of t rolls back. The second block
        // then shows that the connection takes a new transaction afterwards.
        throw DbError("injected");
    } catch (const DbError&) {
    }
    {
        Transaction t(db());
        insert("kept");
        t.commit();
    }
    EXPECT_EQ(count("select count(*) as expr1001 from probe", [](Query&) {}), 1);
}

TEST_P(Database_, AnInnerRollbackFailsTheOuterCommit) {
    Transaction outer(db());
    insert("a");
    { Transaction inner(db()); } // left without commit
    // The inner transaction has no rollback of its own: leaving it uncommitted dooms the outer
    // one, which from then on refuses statements as well as the commit. Otherwise "b" could be
    // stored without the work the inner one gave up.
    EXPECT_THROW(insert("b"), DbError);
    EXPECT_THROW(outer.commit(), DbError);
    // Runs while outer is still in scope, so the failed commit has already undone "a" and made the
    // connection usable again.
    EXPECT_EQ(count("select count(*) as expr1001 from probe", [](Query&) {}), 0);
}

// A later version adds a column to an existing database without losing its rows; a failing
// step is named and leaves nothing of itself.
TEST_P(Database_, SchemaStepsApplyOnceAndKeepRows) {
    Database other("schema_probe");
    other.open(testdb::settings(GetParam(), home(), "_steps"));
    auto create = SchemaStep::run("t/1", [](Database& d) {
        d.execute(dialect::translateDdl("create table steps_probe (iid IDENTITY, a TEXT(10))", d.backend()));
        Query q(d, "insert into steps_probe (a) values (:a)");
        q.bind("a", "row");
        q.exec();
    }, SchemaStep::Kind::Structure);
    auto addColumn = SchemaStep::run("t/2", [](Database& d) {
        d.execute(dialect::translateDdl("alter table steps_probe add b MONEY default 0", d.backend()));
    }, SchemaStep::Kind::Structure);
    auto broken = SchemaStep::run("t/3", [](Database& d) {
        d.execute(dialect::translateDdl("create table steps_broken (x integer)", d.backend()));
        d.execute("this is not sql");
    }, SchemaStep::Kind::Structure);

    // apply() returns how many steps it ran. Steps already applied are known by their names and
    // passed over, so the growing list gives 1, 1 and then 0.
    EXPECT_EQ(SchemaRunner({create}).apply(other), 1);
    EXPECT_EQ(SchemaRunner({create, addColumn}).apply(other), 1);
    EXPECT_EQ(SchemaRunner({create, addColumn}).apply(other), 0);
    try {
        SchemaRunner({create, addColumn, broken}).apply(other);
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.driverText().startsWith("schema step t/3")) << e.what();
    }
    // The first statement of t/3 succeeded before the second failed. The table is gone because the
    // step is undone as a whole.
    EXPECT_FALSE(dialect::tableNames(other).contains("steps_broken"));
    Query q(other, "select a, b from steps_probe");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("a"), "row");
    // The row was written before column b existed, and reads the new column's default.
    EXPECT_EQ(q.number("b"), 0.0);
    if (GetParam() == Backend::PostgreSQL)
        other.execute("drop schema " + other.settings().schema + " cascade");
}

TEST_P(Database_, WidenedTextColumnTakesLongerTexts) {
    Database other("widen_probe");
    other.open(testdb::settings(GetParam(), home(), "_widen"));
    other.execute(dialect::translateDdl("create table narrow_probe (t TEXT(3))", other.backend()));
    const auto insert = [&] {
        Query q(other, "insert into narrow_probe (t) values (:t)");
        q.bind("t", "12345678");
        q.exec();
    };
    // Only PostgreSQL enforces the declared length; SQLite stores the eight characters in a
    // TEXT(3) column anyway, so nothing is expected of it before the widening.
    if (GetParam() == Backend::PostgreSQL) {
        EXPECT_THROW(insert(), DbError) << "varchar(3) holds three characters";
    }
    SchemaRunner({SchemaStep::widenText("t/widen", "narrow_probe", "t", 8)}).apply(other);
    EXPECT_NO_THROW(insert());
    if (GetParam() == Backend::PostgreSQL)
        other.execute("drop schema " + other.settings().schema + " cascade");
}

// The binder refuses what no column can hold, whatever the caller checked: nothing is written.
TEST_P(Database_, BinderRefusesNumbersNoColumnHolds) {
    // The refusal comes from the bind call, before anything is executed. The limit is exclusive:
    // 1e15 is refused, while 999999999999999, one less, is stored below.
    const double refused[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e15, -1e20};
    for (const double value : refused) {
        Query q(db(), "insert into probe (t, ye) values (:t, :ye)");
        q.bind("t", "x");
        EXPECT_THROW(q.bindMoney("ye", value), DbError) << value;
    }
    Query q(db(), "insert into probe (t, ye) values (:t, :ye)");
    EXPECT_THROW(q.bindNumber("ye", std::nan("")), DbError);
    // The same Query goes on after its refused bind: binding ye again with a good value is enough,
    // and the count of 1 is this row alone.
    q.bind("t", "x").bindMoney("ye", 999999999999999.0);
    q.exec();
    EXPECT_EQ(count("select count(*) as expr1001 from probe", [](Query&) {}), 1);
}

// A unique key that refuses a row is reported as such, apart from other failures.
TEST_P(Database_, UniqueKeyViolationsAreTheirOwnKind) {
    db().execute("create unique index if not exists probe_t on probe (t)");
    insert("same");
    try {
        insert("same");
        ADD_FAILURE() << "a second row with one key";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Duplicate) << e.driverText().toStdString();
    }
    try {
        Query(db(), "insert into nowhere (t) values (:t)").bind("t", "x").exec();
        ADD_FAILURE() << "a row into no table";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Failed);
    }
    // SetUp keeps an existing probe table and only empties it, so the index would stay and make
    // later tests fail that insert one text twice.
    db().execute("drop index probe_t");
}

// A locking read inside a transaction keeps another connection's write out until it ends.
TEST_P(Database_, ForUpdateHoldsTheRowUntilTheTransactionEnds) {
    insert("row", 10);
    // A row lock lasts as long as its transaction, so a locking read without one would hold
    // nothing. It is refused as soon as the Query is built.
    EXPECT_THROW(Query(db(), "select * from probe", Query::ForUpdate), DbError); // outside a transaction
    Database other(QStringLiteral("other"));
    other.open(dbSettings());
    // Both connections are used from this one thread, so a write that waited for the lock without
    // limit would never return to reach the commit. After 100 ms it gives up and is reported as a
    // conflict.
    if (GetParam() == Backend::SQLite)
        other.execute("pragma busy_timeout = 100");
    else
        other.execute("set lock_timeout = 100");
    Transaction t(db());
    {
        // The Query is gone at the end of this block, before the other connection writes. The lock
        // belongs to the transaction, not to the Query that took it.
        Query read(db(), "select * from probe where t= :t", Query::ForUpdate);
        read.bind("t", "row").exec();
        ASSERT_TRUE(read.next());
    }
    try {
        Query(other, "update probe set ye= :ye where t= :t").bindMoney("ye", 20).bind("t", "row").exec();
        ADD_FAILURE() << "another connection changed a locked row";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Conflict) << e.driverText().toStdString();
    }
    t.commit();
    // The same write as the refused one, now let through because the commit released the lock; an
    // exception here would fail the test.
    Query(other, "update probe set ye= :ye where t= :t").bindMoney("ye", 20).bind("t", "row").exec();
}

// A statement the server stopped at its time limit (statement_timeout, set by an administrator
// for the program's user) is told as such, not as data to check: a list, and a save after the
// window's own words; the limit's name is in the details, for the administrator. Nothing of the
// save is stored, and the session works on.
TEST_P(Database_, AStatementStoppedAtTheServersTimeLimitIsToldSo) {
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "an embedded file has no time limit";
    // In milliseconds: one second, against the three that each statement below sleeps.
    db().execute("set statement_timeout = 1000");
    const QString timedOut = QStringLiteral("数据库服务器因本次操作用时过长而中止了它，本次操作没有完成。"
                                            "请稍后重试，仍不行请告知系统管理员！");
    const struct {
        const char* operation;
        const char* statement; // pg_sleep as a row source takes its time before the row
        QString failed;        // the window's own words
    } cases[] = {
        {"a list", "select count(*) as n from probe, pg_sleep(3)", {}},
        {"a save", "insert into probe (ye) select 1 from pg_sleep(3)",
         QStringLiteral("退卡失败，请核对数据后，再重新操作！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        try {
            Query(db(), c.statement).exec();
            ADD_FAILURE() << "not stopped";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::TimedOut) << e.details().toStdString();
            showDbError(e, c.failed);
        }
        // last() needs a non-empty list, so the test stops here if showDbError() showed nothing.
        // Without words of the window the message is the time limit's text alone; otherwise those
        // words come first, then a line break and that text.
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.lastMessage().toStdString(),
                  (c.failed.isEmpty() ? timedOut : c.failed + u'\n' + timedOut).toStdString());
        EXPECT_TRUE(dialogs.shown().last().details.contains("statement_timeout"))
            << dialogs.shown().last().details.toStdString();
    }
    EXPECT_EQ(count("select count(*) as expr1001 from probe", [](Query&) {}), 0);
}

VQ_DB_TESTS(Database_);

// A lost server session: the next statement opens the connection again and runs; when the
// server cannot be reached, the operator reads that it cannot, not an empty text.
class LostSession : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The skip has to happen in SetUp, since a skip there keeps the test body from running.
        // Asking IsSkipped() first avoids a second skip after the base class's own.
        if (!IsSkipped() && GetParam() == Backend::SQLite)
            GTEST_SKIP() << "an embedded file has no session to lose";
    }

    // The session is ended through the fixture's connection. The victim object is not closed, so
    // it meets the loss at its next statement.
    void terminate(Database& victim) { endSession(db(), backendPid(victim)); }
};

TEST_P(LostSession, TheNextStatementReopensOnce) {
    Database desk(QStringLiteral("desk"));
    desk.open(dbSettings());
    terminate(desk);
    Query q(desk, "select count(*) as n from userk where dm= :dm");
    q.bind("dm", "admin").exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("n"), 1);

    // The second loss is met by a begin instead of a query. Nothing has been done in the
    // transaction yet, so opening the connection again loses no work, and the update and commit
    // run on the new session.
    terminate(desk);
    Transaction t(desk); // the begin reopens too
    Query(desk, "update userk set loginuser= :u where dm= :dm").bind("u", "x").bind("dm", "admin").exec();
    t.commit();
}

// The statements the connection kept went with the lost session: the same text runs on the
// session opened again.
TEST_P(LostSession, KeptStatementsGoWithTheSession) {
    Database desk(QStringLiteral("desk"));
    desk.open(dbSettings());
    const auto count = [&] {
        Query q(desk, "select count(*) as n from userk where dm= :dm");
        q.bind("dm", "admin").exec();
        EXPECT_TRUE(q.next());
        return q.integer("n");
    };
    // The first run leaves the statement kept on the session. After the loss the second run must
    // prepare it anew, and the third uses what the new session keeps. The last run does the same
    // after a begin has reopened the connection.
    EXPECT_EQ(count(), 1);
    terminate(desk);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(), 1);
    terminate(desk);
    Transaction t(desk);
    EXPECT_EQ(count(), 1);
    t.commit();
}

TEST_P(LostSession, AnUnreachableServerIsSaidSo) {
    // A database of this test alone, which stops taking connections once the desk is in.
    const QString name = QStringLiteral("vq_lost_%1").arg(QCoreApplication::applicationPid());
    db().execute("drop database if exists " + name);
    db().execute("create database " + name);
    ConnectionSettings s = dbSettings();
    s.databaseName = name;
    // The new database is empty and does not have the schema that the fixture's settings name.
    s.schema.clear();
    {
        Database desk(QStringLiteral("desk"));
        desk.open(s);
        // The order matters: the desk must be in before connections are forbidden, and the ban
        // must stand before its session is ended, or the next statement would simply connect
        // again. The ban leaves a session that is already open alone.
        db().execute("alter database " + name + " allow_connections false");
        terminate(desk);
        try {
            // pg_class is a system catalogue, present even in an empty database, so the failure
            // can only come from the connection and not from a missing table.
            Query(desk, "select count(*) as n from pg_class").exec();
            ADD_FAILURE() << "a statement ran without a server";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Lost);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("与数据库服务器的连接中断"))) << e.message().toStdString();
        }
    }
    // PostgreSQL does not drop a database that still has sessions, so this stands after the block
    // that destroys desk.
    db().execute("drop database " + name);
}

VQ_DB_TESTS(LostSession);
