#include "platform/db/query.h"
#include "platform/db/sqlitewal.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// The write-ahead log of a SQLite file that desks write all day: copied into the database and
// started over, so that its file stays within a bound however much is written.
class SqliteLog : public ::testing::Test {
protected:
    static constexpr int kRows = 64;       // a desk's rows, each filling most of a page
    static constexpr int kListRows = 5000; // long enough that reads at several desks overlap

    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        settings_.backend = Backend::SQLite;
        settings_.sqlitePath = folder_.filePath(QStringLiteral("iddb.sqlite3"));
        setup_.open(settings_);
        setup_.execute(QStringLiteral("create table pages (k integer primary key, n integer, v blob)"));
        setup_.execute(QStringLiteral("create table list (k integer primary key, t text)"));
        Transaction t(setup_);
        for (int k = 0; k < 4 * kRows; ++k)
            Query(setup_, QStringLiteral("insert into pages (k, n, v) values (:k, 0, :v)"))
                .bindInt(QStringLiteral("k"), k)
                .bindBytes(QStringLiteral("v"), cell_)
                .exec();
        for (int k = 0; k < kListRows; ++k)
            Query(setup_, QStringLiteral("insert into list (k, t) values (:k, :t)"))
                .bindInt(QStringLiteral("k"), k)
                .bind(QStringLiteral("t"), QStringLiteral("会员%1").arg(k))
                .exec();
        t.commit();
    }

    qint64 logSize() const { return QFileInfo(settings_.sqlitePath + QStringLiteral("-wal")).size(); }
    // A page in the log is its 4 KB and a 24-byte header.
    qint64 logPages() const { return logSize() / (4096 + 24); }

    // One transaction of desk `index`, some kRows pages into the log. Its first row is read and
    // left open until the commit, as the desks' money operations leave their locked reads.
    void writeRound(Database& db, int index) {
        Transaction t(db);
        Query first(db, QStringLiteral("select n from pages where k= :k"), Query::ForUpdate);
        first.bindInt(QStringLiteral("k"), index * kRows).exec();
        if (!first.next())
            throw DbError(QStringLiteral("no row"));
        for (int k = index * kRows; k < (index + 1) * kRows; ++k)
            Query(db, QStringLiteral("update pages set n= n + 1, v= :v where k= :k"))
                .bindBytes(QStringLiteral("v"), cell_)
                .bindInt(QStringLiteral("k"), k)
                .exec();
        t.commit();
    }

    // A report's read begun at `reports`, its first row read, and kept open: the desk's first
    // round is in the log when it begins.
    Query reportAfterARound(Database& desk, Database& reports) {
        desk.open(settings_);
        reports.open(settings_);
        writeRound(desk, 0);
        Query report(reports, QStringLiteral("select k, t from list order by k"));
        report.exec();
        EXPECT_TRUE(report.next());
        return report;
    }

    // The rows the report reads from its second on.
    static int rowsAfterTheFirst(Query& report) {
        int rows = 0;
        while (report.next())
            ++rows;
        return rows;
    }

    qint64 updatesStored() {
        Query n(setup_, QStringLiteral("select sum(n) as n from pages"));
        n.exec();
        return n.next() ? n.integer(QStringLiteral("n")) : -1;
    }

    QTemporaryDir folder_;
    ConnectionSettings settings_;
    Database setup_{QStringLiteral("setup")};
    const QByteArray cell_ = QByteArray(3000, 'x');
};

// Desks write without pause while lists are read without pause at other desks, the reads
// always overlapping: the log never has a moment without a reader to start over by itself.
TEST_F(SqliteLog, StaysBoundedWhileDesksWriteAndListsAreRead) {
    constexpr int kDesks = 3, kReaders = 3, kRounds = 64;
    static_assert(kDesks * kRounds * kRows >= 3 * sqlitewal::kRestartPages, "three logs' worth written");
    std::atomic<qint64> largest{0};
    std::atomic<int> desksDone{0};
    const sqlitewal::Restarts before = sqlitewal::restarts();
    const auto desk = [&](int index) {
        Database db(QStringLiteral("desk%1").arg(index));
        try {
            db.open(settings_);
            for (int round = 0; round < kRounds; ++round) {
                writeRound(db, index);
                const qint64 size = logSize();
                qint64 seen = largest;
                while (size > seen && !largest.compare_exchange_weak(seen, size)) {
                }
            }
        } catch (const DbError& e) {
            ADD_FAILURE() << "desk " << index << ": " << e.driverText().toStdString();
        }
        ++desksDone;
    };
    const auto reader = [&](int index) {
        Database db(QStringLiteral("reader%1").arg(index));
        try {
            db.open(settings_);
            while (desksDone < kDesks) {
                Query q(db, QStringLiteral("select k, t from list order by k"));
                q.exec();
                int rows = 0;
                while (q.next())
                    ++rows;
                EXPECT_EQ(rows, kListRows);
            }
        } catch (const DbError& e) {
            ADD_FAILURE() << "reader " << index << ": " << e.driverText().toStdString();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kReaders; ++i)
        threads.emplace_back(reader, i);
    for (int i = 0; i < kDesks; ++i)
        threads.emplace_back(desk, i);
    for (std::thread& t : threads)
        t.join();

    // The log starts over at kRestartPages, its first mark; what the desks commit while the
    // readers of that moment finish comes on top.
    constexpr qint64 bound = qint64(sqlitewal::kRestartPages) * (4096 + 24) * 3 / 2;
    EXPECT_LT(largest, bound) << "the log grew to " << largest / (1 << 20) << " MB";
    EXPECT_EQ(updatesStored(), qint64(kDesks) * kRounds * kRows);
    // Tried by the commits that passed a mark, not by every commit past it: the marks lie a
    // thousand pages apart at the least.
    EXPECT_LE(sqlitewal::restarts().tried - before.tried, kDesks * kRounds * kRows / 1000);
}

// A report that keeps its read open leaves the log no way to start over (SQLite may overwrite
// nothing the read may still need): the desks' commits try the restart, and wait for the
// report, only when the log passes a mark, not each commit past the first.
TEST_F(SqliteLog, TriesTheRestartAtMarksOnlyWhileAReadStaysOpen) {
    Database desk(QStringLiteral("desk"));
    Database reports(QStringLiteral("reports"));
    Query report = reportAfterARound(desk, reports);

    // The first three marks: 4,000 pages, then 10 pages further per ms of the wait before
    // (100 ms, then 200 ms).
    constexpr int kThirdMark = 7000;
    const sqlitewal::Restarts before = sqlitewal::restarts();
    int commits = 0;
    while (logPages() <= kThirdMark) {
        writeRound(desk, commits % 4);
        ++commits;
    }
    const sqlitewal::Restarts after = sqlitewal::restarts();
    EXPECT_EQ(after.tried - before.tried, 3) << "in " << commits << " commits";
    EXPECT_EQ(after.finished - before.finished, 0);
    EXPECT_EQ(rowsAfterTheFirst(report), kListRows - 1);
    EXPECT_EQ(updatesStored(), qint64(commits + 1) * kRows);
}

// A report that keeps its read open lets the log grow meanwhile (nothing it may still read can
// be overwritten); once it is done, the desks' next commits cut the file back, not only the
// last connection to close.
TEST_F(SqliteLog, IsCutBackOnceALongReadEnds) {
    Database desk(QStringLiteral("desk"));
    Database reports(QStringLiteral("reports"));
    int rounds = 1;
    {
        Query report = reportAfterARound(desk, reports);
        while (logSize() <= sqlitewal::kLogSizeLimit && rounds < 200) {
            writeRound(desk, 0);
            ++rounds;
        }
        ASSERT_GT(logSize(), sqlitewal::kLogSizeLimit) << "the report's read let the log start over";
        EXPECT_EQ(rowsAfterTheFirst(report), kListRows - 1);
    }
    for (int i = 0; i < 2; ++i, ++rounds)
        writeRound(desk, 0);
    EXPECT_LE(logSize(), sqlitewal::kLogSizeLimit);
    EXPECT_EQ(updatesStored(), qint64(rounds) * kRows);
}

// The restart's wait at a commit that took the log from `before` pages to `after`: that of
// the last mark passed, doubling from mark to mark up to the longest.
TEST(SqliteLogMarks, WaitOfTheLastMarkPassed) {
    const struct {
        long long before, after;
        int waitMs;
    } cases[] = {
        {0, 3999, 0},         {3990, 4000, 100}, {4000, 4064, 0},      {4990, 5010, 200},
        {5010, 6990, 0},      {3990, 7010, 400}, {10990, 11000, 800},  {18990, 19000, 1600},
        {34990, 35000, 1600}, {35000, 50999, 0}, {50999, 51000, 1600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlitewal::restartWaitMs(c.before, c.after), c.waitMs) << c.before << " to " << c.after;
}
