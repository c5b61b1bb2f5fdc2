#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/resultrows.h"
#include "tests/support/dbfixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>
#include <sqlite3.h>

// Statements kept prepared by the connection: each text prepared once and used again, its
// rows let go of after use, its values read as the Qt drivers read them.
class KeptStatements : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().execute(
            dialect::translateDdl("create table if not exists kept_probe (iid IDENTITY, t TEXT(20), "
                                  "n integer, ye MONEY, f FLOAT, b BOOL, rq DATE, sj DATETIME, bin BLOB)",
                                  db().backend()));
        db().execute("delete from kept_probe");
    }

    void insert(const QString& t, double ye) {
        Query q(db(), "insert into kept_probe (t, ye) values (:t, :ye)");
        q.bind("t", t).bindMoney("ye", ye).exec();
    }

    // The statements of the connection prepared from a text holding `part`, each with the
    // number of times it ran (PostgreSQL counts no runs: -1).
    QList<QPair<QString, int>> prepared(const QString& part) {
        QList<QPair<QString, int>> found;
        if (GetParam() == Backend::PostgreSQL) {
            Query q(db(), "select name from pg_prepared_statements where statement like :p order by name");
            q.bind("p", "%" + part + "%").exec();
            while (q.next())
                found << qMakePair(q.text("name"), -1);
            return found;
        }
        sqlite3* c = db().sqliteConnection();
        for (sqlite3_stmt* s = sqlite3_next_stmt(c, nullptr); s; s = sqlite3_next_stmt(c, s))
            if (QString::fromUtf8(sqlite3_sql(s)).contains(part))
                found << qMakePair(QString::number(quintptr(s)),
                                   sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0));
        return found;
    }

    qint64 sumOfYe(Database& on) {
        Query q(on, "select sum(ye) as s from kept_probe");
        q.exec();
        q.next();
        return q.integer("s");
    }
};

TEST_P(KeptStatements, ATextIsPreparedOnceAndBoundAfresh) {
    insert("a", 1);
    const auto first = prepared("insert into kept_probe");
    ASSERT_EQ(first.size(), 1);
    for (int i = 0; i < 5; ++i)
        insert(QString::number(i), 2);
    const auto later = prepared("insert into kept_probe");
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later[0].first, first[0].first) << "the insert was prepared again";
    if (GetParam() == Backend::SQLite) {
        EXPECT_EQ(later[0].second, 6);
    }

    // A use binds its own values: none are left over from the one before.
    Query q(db(), "insert into kept_probe (t, ye) values (:t, :ye)");
    q.bind("t", "x");
    EXPECT_THROW(q.exec(), DbError);
    EXPECT_EQ(rowCount("kept_probe"), 6);
}

// Two uses of one text at once each get a statement of their own.
TEST_P(KeptStatements, NestedUsesOfOneTextReadTheirOwnRows) {
    for (const char* t : {"a", "b", "c"})
        insert(t, 1);
    const QString text = "select t from kept_probe where t>= :t order by t";
    Query outer(db(), text);
    outer.bind("t", "a").exec();
    QStringList pairs;
    while (outer.next()) {
        Query inner(db(), text);
        inner.bind("t", outer.text("t")).exec();
        int later = 0;
        while (inner.next())
            ++later;
        pairs << outer.text("t") + QString::number(later);
    }
    EXPECT_EQ(pairs, QStringList({"a3", "b2", "c1"}));
}

// A kept statement lets go of its rows: the connection holds no read open, so that its next
// writing transaction sees what another connection committed meanwhile and is not refused.
TEST_P(KeptStatements, AReadLeavesNoSnapshotBehind) {
    insert("a", 1);
    insert("b", 1);
    Database other(QStringLiteral("other"));
    other.open(dbSettings());
    for (const bool readAll : {false, true}) {
        {
            Query read(db(), "select t from kept_probe order by t");
            read.exec();
            ASSERT_TRUE(read.next());
            if (readAll)
                while (read.next()) {
                }
        }
        Transaction theirs(other);
        Query(other, "update kept_probe set ye= ye + :d").bindMoney("d", 1).exec();
        theirs.commit();

        Transaction mine(db());
        Query(db(), "update kept_probe set ye= ye + :d").bindMoney("d", 10).exec();
        mine.commit();
    }
    EXPECT_EQ(sumOfYe(other), 2 + 2 * 2 + 2 * 20);
}

// A statement still reading when its connection begins or ends a transaction lets go of its
// read and reads on as before. A SQLite read left open would keep the write-ahead log from ever
// starting over (nothing but a checkpoint that restarts the log, waiting for no reader, shows
// it), and a transaction begun on it would start from its old snapshot: refused once another
// desk wrote meanwhile.
TEST_P(KeptStatements, AReadLeftOpenEndsWithTheTransaction) {
    for (const char* t : {"a", "b", "c"})
        insert(t, 0.7);
    Database other(QStringLiteral("other"));
    other.open(dbSettings());
    if (GetParam() == Backend::SQLite)
        other.execute("pragma busy_timeout = 100");
    enum End { Commit, Rollback };
    const struct {
        const char* name;
        int readBefore; // rows read before the transaction begins or ends
        bool readBeforeBegin;
        End end;
        bool restAsList; // the rows left read as a list, not row by row
    } cases[] = {
        {"read before the transaction begins", 1, true, Commit, false},
        {"run, no row read yet, at the commit", 0, false, Commit, false},
        {"in the middle, at the commit", 1, false, Commit, false},
        {"on its last row, at the commit", 3, false, Commit, false},
        {"in the middle, at a rollback", 2, false, Rollback, false},
        {"in the middle, the rest taken as a list", 1, false, Commit, true},
    };
    int round = 0;
    const auto otherWrites = [&] {
        Query(other, "insert into kept_probe (t, ye) values (:t, :ye)")
            .bind("t", "o" + QString::number(round))
            .bindMoney("ye", 0.1)
            .exec();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mine = "m" + QString::number(++round);
        otherWrites(); // the log holds pages when the read begins
        Query read(db(), "select t, ye from kept_probe where t<= :t order by t");
        read.bind("t", "c");
        QStringList seen;
        QVariant ye;
        const auto readRows = [&](int rows) {
            for (int i = 0; i < rows && read.next(); ++i) {
                seen << read.text("t");
                ye = read.value("ye");
            }
        };
        {
            if (c.readBeforeBegin) {
                read.exec();
                readRows(c.readBefore);
                otherWrites();
            }
            std::optional<Transaction> t;
            try {
                t.emplace(db());
            } catch (const DbError& e) {
                ADD_FAILURE() << "the transaction was refused: " << e.driverText().toStdString();
                continue;
            }
            if (!c.readBeforeBegin) {
                read.exec();
                readRows(c.readBefore);
            }
            insert(mine, 0.7);
            if (c.end == Commit)
                t->commit();
        }
        if (GetParam() == Backend::SQLite) {
            Query restart(other, "pragma wal_checkpoint(restart)");
            restart.exec();
            ASSERT_TRUE(restart.next());
            EXPECT_EQ(restart.integer("busy"), 0) << "a read is still open: the log cannot start over";
        }
        if (c.readBefore > 0) {
            EXPECT_EQ(read.text("t"), seen.last()) << "the row being read";
            EXPECT_EQ(read.value("ye"), ye);
            EXPECT_EQ(read.value("ye").metaType(), ye.metaType());
        }
        if (c.restAsList) {
            const ResultRows rest = read.takeRows();
            for (int row = 0; row < rest.size(); ++row)
                seen << rest.value(row, "t").toString();
        } else {
            readRows(10);
        }
        EXPECT_EQ(seen, QStringList({"a", "b", "c"}));
        EXPECT_FALSE(read.next());
        {
            Query written(db(), "select count(*) as n from kept_probe where t= :t");
            written.bind("t", mine).exec();
            ASSERT_TRUE(written.next());
            EXPECT_EQ(written.integer("n"), c.end == Commit ? 1 : 0) << "the transaction's own row";
        }
    }
}

// On SQLite in WAL mode a report reading its rows does not hold up another desk's write.
TEST_P(KeptStatements, AReportReadingDoesNotHoldUpAWrite) {
    for (int i = 0; i < 3; ++i)
        insert(QString::number(i), 1);
    Database desk(QStringLiteral("desk"));
    desk.open(dbSettings());
    desk.execute(GetParam() == Backend::SQLite ? "pragma busy_timeout = 100" : "set lock_timeout = 100");
    Query report(db(), "select t, ye from kept_probe order by t");
    report.exec();
    ASSERT_TRUE(report.next()); // the report is in the middle of its rows
    Transaction t(desk);
    EXPECT_NO_THROW(Query(desk, "insert into kept_probe (t, ye) values (:t, :ye)")
                        .bind("t", "w")
                        .bindMoney("ye", 5)
                        .exec());
    EXPECT_NO_THROW(t.commit());
    int rows = 1;
    while (report.next())
        ++rows;
    EXPECT_EQ(rows, 3) << "the report reads the rows as they were when it began";

    if (GetParam() == Backend::SQLite) {
        for (Database* d : {&db(), &scratch()}) {
            Query mode(*d, "pragma journal_mode");
            mode.exec();
            ASSERT_TRUE(mode.next());
            EXPECT_EQ(mode.text("journal_mode"), "wal") << d->connectionName().toStdString();
            Query sync(*d, "pragma synchronous");
            sync.exec();
            ASSERT_TRUE(sync.next());
            EXPECT_EQ(sync.integer("synchronous"), 2) << "full: a commit is on the disk when it returns";
        }
    }
}

// A reading statement that runs long (a report over a period) is planned with its values at
// every run, never with the one plan the server would keep for any values after five runs.
TEST_P(KeptStatements, ALongReadIsPlannedWithItsValues) {
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "SQLite plans a statement once, when it is prepared";
    for (int i = 0; i < 8; ++i) {
        Query slow(db(), "select pg_sleep(cast(:s as float)) as x");
        slow.bind("s", "0.02").exec();
        ASSERT_TRUE(slow.next());
    }
    Query plans(db(), "select generic_plans as g from pg_prepared_statements where statement like :p");
    plans.bind("p", "%pg_sleep%").exec();
    ASSERT_TRUE(plans.next());
    EXPECT_EQ(plans.integer("g"), 0);
}

// A table whose columns change: "select *" reads the new shape, not the one it was prepared for.
TEST_P(KeptStatements, ASchemaChangeLetsGoOfTheKeptStatements) {
    db().execute("drop table if exists shape_probe");
    db().execute(
        dialect::translateDdl("create table shape_probe (iid IDENTITY, a TEXT(10))", db().backend()));
    Query(db(), "insert into shape_probe (a) values (:a)").bind("a", "x").exec();
    const auto columns = [&] {
        Query q(db(), "select * from shape_probe");
        q.exec();
        EXPECT_TRUE(q.next());
        return q.columns();
    };
    EXPECT_EQ(columns(), QStringList({"iid", "a"}));
    db().execute(dialect::translateDdl("alter table shape_probe add b MONEY default 7", db().backend()));
    Transaction t(db()); // where a failed statement cannot simply be run again
    EXPECT_EQ(columns(), QStringList({"iid", "a", "b"}));
    t.commit();
    db().execute("drop table shape_probe");
}

// Closing lets go of the file for good: SQLite closes no connection that still has
// statements, and only the last connection to close folds the WAL file back into the database.
TEST_P(KeptStatements, ClosingLetsGoOfTheFile) {
    if (GetParam() == Backend::PostgreSQL)
        GTEST_SKIP() << "a server keeps its own files";
    ConnectionSettings s = dbSettings();
    s.sqlitePath = QDir(home()).filePath("dat/closing.sqlite3");
    {
        Database own(QStringLiteral("own"));
        own.open(s);
        own.execute("create table t (a integer)");
        Query(own, "insert into t (a) values (:a)").bindInt("a", 1).exec();
        Query read(own, "select a from t");
        read.exec();
        ASSERT_TRUE(read.next());
        EXPECT_TRUE(QFile::exists(s.sqlitePath + "-wal"));
        own.close();
        EXPECT_FALSE(QFile::exists(s.sqlitePath + "-wal")) << "the connection is still open";
    }
    Database again(QStringLiteral("again"));
    again.open(s);
    Query q(again, "select count(*) as n from t");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("n"), 1);
}

// Values read through the kept statements have the types and values that Qt's own drivers
// give (the grids and templates format by type).
namespace {

// One row of every type, and one of nulls.
void insertEveryType(Database& db) {
    Query insert(
        db,
        "insert into kept_probe (t, n, ye, f, b, rq, sj, bin) values (:t, :n, :ye, :f, :b, :rq, :sj, :bin)");
    insert.bind("t", "文本").bindInt("n", 42).bindMoney("ye", 12.5).bindNumber("f", 0.1).bindBool("b", true);
    insert.bindDate("rq", QDate(2026, 3, 4)).bindDateTime("sj", QDateTime(QDate(2026, 3, 4), QTime(9, 8, 7)));
    insert.bindBytes("bin", QByteArray("\x01\x00\xff", 3)).exec();
    Query(db, "insert into kept_probe (t) values (:t)").bindNull("t").exec();
}

const QString everyType = "select iid, t, n, ye, f, b, rq, sj, bin, sum(ye) over () as total, "
                          "count(*) over () as rows_ from kept_probe order by iid";

// Every row of the statement as Qt's own driver reads it.
QSqlQuery readByQt(Database& db) {
    QSqlQuery qt(db.backend() == Backend::SQLite
                     ? db.handle()
                     : testdb::qtPostgres(db.settings(), QStringLiteral("qtreader")));
    qt.setForwardOnly(false); // every row fetched at once: the connection is free for ours
    qt.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    EXPECT_TRUE(qt.exec(everyType));
    return qt;
}

void expectSameValue(const QVariant& actual, const QVariant& expected, const QString& name, int row) {
    EXPECT_EQ(actual.metaType(), expected.metaType()) << name.toStdString() << " row " << row;
    EXPECT_EQ(actual.isNull(), expected.isNull()) << name.toStdString() << " row " << row;
    EXPECT_EQ(actual, expected) << name.toStdString() << " row " << row;
}

} // namespace

TEST_P(KeptStatements, ValuesReadAsTheQtDriversReadThem) {
    insertEveryType(db());
    QSqlQuery qt = readByQt(db());
    Query ours(db(), everyType);
    ours.exec();
    int rows = 0;
    while (qt.next()) {
        ASSERT_TRUE(ours.next());
        for (int i = 0; i < qt.record().count(); ++i) {
            const QString name = qt.record().fieldName(i);
            expectSameValue(ours.value(name), qt.value(i), name, rows);
        }
        ++rows;
    }
    EXPECT_FALSE(ours.next());
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(ours.columns().size(), 11);
}

// A long list keeps its rows as the database returned them: they read as the rows of a query
// do, outlive the query and later runs of its text, and sum without a cell lost.
TEST_P(KeptStatements, TakenRowsReadAsTheQueryWouldHaveReadThem) {
    insertEveryType(db());
    // Negative, and more digits than the quick reading of a decimal takes.
    Query(db(), "insert into kept_probe (n, ye, f) values (:n, :ye, :f)")
        .bindInt("n", -7)
        .bindMoney("ye", -123456789.1234)
        .bindNumber("f", 1.2345678901234567)
        .exec();
    // An empty text (not NULL), a number of many digits and bytes longer than a short length.
    Query(db(), "insert into kept_probe (t, n, bin) values (:t, :n, :bin)")
        .bind("t", "")
        .bindInt("n", 2000000011)
        .bindBytes("bin", QByteArray(300, '\x7f') + QByteArray("\x00\x80", 2))
        .exec();
    ResultRows taken;
    {
        Query ours(db(), everyType);
        ours.exec();
        taken = ours.takeRows();
        EXPECT_FALSE(ours.next()) << "the rows were taken";
    }
    Query again(db(), everyType);
    again.exec();
    ASSERT_TRUE(again.next());
    const ResultRows rest = again.takeRows();

    QSqlQuery qt = readByQt(db());
    ASSERT_EQ(taken.size(), 4);
    EXPECT_EQ(taken.fields().size(), 11);
    for (int row = 0; qt.next(); ++row)
        for (int i = 0; i < qt.record().count(); ++i) {
            const QString name = qt.record().fieldName(i);
            expectSameValue(taken.value(row, name.toUpper()), qt.value(i), name, row);
        }
    EXPECT_EQ(taken.money("ye"), -123456776.6234);
    EXPECT_EQ(taken.sum("n"), 2000000046);
    EXPECT_DOUBLE_EQ(taken.sum("f"), 0.1 + 1.2345678901234567);
    EXPECT_EQ(taken.sum("no_such_field"), 0);
    EXPECT_EQ(taken.money({"ye", "f", "no_such_field"}), QList<double>({-123456776.6234, 1.3346, 0}))
        << "several columns in one reading";
    EXPECT_FALSE(taken.value(4, "t").isValid()) << "a row beyond the last";
    EXPECT_FALSE(taken.value(0, "no_such_field").isValid());

    ASSERT_EQ(rest.size(), 3) << "the rows after the one read";
    EXPECT_TRUE(rest.value(0, "t").isNull());
}

VQ_DB_TESTS(KeptStatements);
