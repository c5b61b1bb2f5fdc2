/*
 * Keeps one filled database and one bare connection per backend in two static maps, so that
 * benchmarks with the same fill share their data. database() compares the fill it is given with
 * the one on record and, when they differ, drops the old pair, creates the schema, runs the fill
 * and refreshes the statistics. The fills write their rows through insertRows() or fillRows(), and
 * the twins reach the same data through bareConnection(). A bare connection therefore has to go
 * before its database does, both there and at the end of main().
 */
#include "bench/benchsupport.h"

#include "cards/chargingitems.h"
#include "cashier/subsystem.h"
#include "platform/memory.h"
#include "rental/timingmode.h"
#include "shell/dbware.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>

namespace bench {

namespace {

class BenchDatabase {
public:
    explicit BenchDatabase(Backend backend) : db_(QStringLiteral("bench_") + backendName(backend)) {
        ConnectionSettings s;
        s.backend = backend;
        if (backend == Backend::SQLite) {
            s.sqlitePath = QDir(folder_.path()).filePath(QStringLiteral("iddb.sqlite3"));
        } else {
            s.host = qEnvironmentVariable("PGHOST");
            s.port = qEnvironmentVariableIntValue("PGPORT");
            s.databaseName = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
            s.user = qEnvironmentVariable("PGUSER");
            // The process id keeps two runs on one server apart: process 4711 works in
            // vq_bench_4711.
            s.schema = QStringLiteral("vq_bench_%1").arg(QCoreApplication::applicationPid());
        }
        db_.open(s);
        SchemaRunner(mainSchemaSteps()).apply(db_);
    }

    // The schema is dropped while the connection is still open. A DbError must not get out of
    // here, since an exception leaving a destructor ends the program.
    ~BenchDatabase() {
        try {
            if (db_.backend() == Backend::PostgreSQL) {
                // Without a notice for each of the schema's tables between the results.
                db_.execute(QStringLiteral("set client_min_messages = warning"));
                db_.execute(QStringLiteral("drop schema %1 cascade").arg(db_.settings().schema));
            }
        } catch (const DbError&) {
            // A throw-away server goes with its schema anyway.
        }
        db_.close();
    }

    Database& db() { return db_; }

private:
    // Declared before db_, so it exists when the constructor asks for its path and is removed only
    // after db_ is destroyed.
    QTemporaryDir folder_;
    Database db_;
};

// Each backend's data set, with the fill that made it.
using DataSets = std::map<Backend, std::pair<void (*)(Database&), std::unique_ptr<BenchDatabase>>>;

DataSets& databases() {
    static DataSets all;
    return all;
}

std::map<Backend, std::unique_ptr<bare::Connection>>& bareConnections() {
    static std::map<Backend, std::unique_ptr<bare::Connection>> all;
    return all;
}

} // namespace

Database* database(benchmark::State& state, Backend backend, void (*fill)(Database&)) {
    if (backend == Backend::PostgreSQL && !qEnvironmentVariableIsSet("PGHOST") &&
        !qEnvironmentVariableIsSet("PGPORT")) {
        state.SkipWithError("no PostgreSQL server in the environment (run under pg_virtualenv)");
        return nullptr;
    }
    // operator[] makes an empty entry on first use. A null filledBy means that no usable data set
    // is there, and so differs from any real fill.
    auto& [filledBy, slot] = databases()[backend];
    if (filledBy != fill) {
        // The bare twin's connection and the database go before their successor takes their names.
        bareConnections().erase(backend);
        slot.reset();
        // Cleared before the attempt: if set-up throws, the entry stays empty and the next
        // benchmark tries again instead of using half-filled tables.
        filledBy = nullptr;
        try {
            auto fresh = std::make_unique<BenchDatabase>(backend);
            fill(fresh->db());
            // Fresh statistics, so that the planner sees the filled tables as they are; on
            // PostgreSQL the tables vacuumed too, or the server's own vacuum of the fresh rows
            // runs during the first benchmark.
            fresh->db().execute(backend == Backend::PostgreSQL ? QStringLiteral("vacuum analyze")
                                                               : QStringLiteral("analyze"));
            // Handed over only once schema, fill and statistics have all succeeded; until then
            // `fresh` owns the database and drops it on an exception.
            slot = std::move(fresh);
            filledBy = fill;
        } catch (const DbError& e) {
            state.SkipWithError(("database set-up: " + e.driverText()).toStdString().c_str());
            return nullptr;
        }
    }
    return &slot->db();
}

// A TZ that the caller has set is kept. tzset() makes the C library take up the new value at once.
void keepLocalTimeZone() {
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

QString itemName(int i, int count) {
    // Wraps around, so a fill can pass its row number: itemName(7, 5) is "项目2". `count` must not
    // be 0.
    return QStringLiteral("项目%1").arg(i % count);
}

void addLadderItems(Database& db, int count) {
    for (int i = 0; i < count; ++i) {
        addChargingItem(db, itemName(i, count), QStringLiteral("20"));
        TimingMode m;
        m.sflb = itemName(i, count);
        m.qyf = QStringLiteral("否");
        // Slot 9 stands outside the ladder: slots 8, 9 and 10 get 12, 10 and 14. Both loops count
        // from 1, so slot 0 is left as TimingMode made it.
        for (int k = 1; k <= 25; ++k)
            m.xs[k] = k == 9 ? 10 : 4 + k;
        for (int k = 1; k <= 24; ++k)
            m.hxs[k] = 60 + k;
        writeTimingMode(db, m);
    }
}

// With :count = 3 the recursion starts at 0, adds 1 and 2, and stops because 2 + 1 is not below 3.
// It needs a count of at least 1, as its first row comes without a test. PostgreSQL gets the same
// numbers from generate_series(0, 2).
QString rowNumbers(Backend backend) {
    return backend == Backend::SQLite
               ? QStringLiteral(
                     "with recursive n(i) as (select 0 union all select i+1 from n where i+1 < :count) ")
               : QStringLiteral("with n(i) as (select generate_series(0, cast(:count as integer) - 1)) ");
}

// On SQLite printf() turns the seconds into a modifier for datetime(): 90 with "+%d seconds"
// becomes "+90 seconds".
QString momentAfterStart(Backend backend, const QString& seconds) {
    return backend == Backend::SQLite
               ? QStringLiteral("datetime(:start, printf(:step, %1))").arg(seconds)
               : QStringLiteral("(cast(:start as timestamp) + make_interval(secs => %1))").arg(seconds);
}

void insertRows(Database& db, const QString& insert, const QString& select, int count, int spacing,
                const QDateTime& start, const std::function<void(Query&)>& bind) {
    const Backend b = db.backend();
    QString statement =
        rowNumbers(b) + insert + QStringLiteral(" select ") + select + QStringLiteral(" from n");
    // Replaced after the parts are joined. With a spacing of 30, row 3 falls 90 seconds after the
    // start.
    statement.replace(QStringLiteral("$moment"), momentAfterStart(b, QStringLiteral("i*%1").arg(spacing)));
    Query q(db, statement);
    q.bindInt(QStringLiteral("count"), count).bindDateTime(QStringLiteral("start"), start);
    // Only SQLite's form of the moment contains :step.
    if (b == Backend::SQLite)
        q.bind(QStringLiteral("step"), QStringLiteral("+%d seconds"));
    if (bind)
        bind(q);
    q.exec();
}

// The widths are minimums filled with zeros: operator 7 and serial 42 on 5 March 2024 give
// "XH24030500700042", while a serial above 99999 makes the number longer.
QString consumptionBillNumber(const QDate& day, int operatorId, int serial) {
    return QStringLiteral("XH%1%2%3")
        .arg(day.toString(QStringLiteral("yyMMdd")))
        .arg(operatorId, 3, 10, QLatin1Char('0'))
        .arg(serial, 5, 10, QLatin1Char('0'));
}

// The four amounts have to agree with each other: 6 * 0.9 = 5.4, and 500 - 5.4 = 494.6.
void bindSettledAmounts(Query& q, const QDateTime& end) {
    q.bindMoney(QStringLiteral("zje"), 6)
        .bindMoney(QStringLiteral("zkhje"), 5.4)
        .bindMoney(QStringLiteral("yye"), 500)
        .bindMoney(QStringLiteral("xye"), 494.6)
        .bindDateTime(QStringLiteral("rq"), end)
        .bindDate(QStringLiteral("drq"), end.date());
}

void allowLongFills(Database& db) {
    db.allowStatementsUpTo(10 * 60 * 1000);
}

// One Query serves all the rows. An exception from `bind` or from a row leaves before the commit.
void fillRows(Database& db, const QString& statement, int count,
              const std::function<void(Query&, int)>& bind) {
    Transaction t(db);
    Query q(db, statement);
    for (int i = 0; i < count; ++i) {
        bind(q, i);
        q.exec();
    }
    t.commit();
}

// database() erases this entry when it changes the data set, so fetch the reference after that
// call and don't keep it across fills.
bare::Connection& bareConnection(Database& db) {
    auto& slot = bareConnections()[db.backend()];
    if (!slot)
        slot = bare::Connection::open(db);
    return *slot;
}

// The column names are resolved once, before the loop, so that the time per row holds no lookup by
// name. The buffer is static and shared by all calls, which rules out calling this from two
// threads.
int keepListBare(bare::Statement& s, const std::vector<const char*>& summed) {
    std::vector<int> columns;
    for (const char* name : summed)
        columns.push_back(s.column(name));
    static std::string rows;
    rows.clear();
    std::vector<double> totals(columns.size(), 0);
    int count = 0;
    while (s.next()) {
        s.keepRow(rows);
        for (size_t i = 0; i < columns.size(); ++i)
            totals[i] += s.number(columns[i]);
        ++count;
    }
    // Nothing else reads the totals or the kept rows, so without these calls the compiler could
    // drop the work being measured.
    benchmark::DoNotOptimize(totals.data());
    benchmark::DoNotOptimize(rows.data());
    return count;
}

// The lambdas get one value per repetition; the five repetitions make sure there is an element to
// dereference. Returns the benchmark for further chaining.
benchmark::internal::Benchmark* withSpread(benchmark::internal::Benchmark* b) {
    const auto fastest = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const auto slowest = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    return b->Repetitions(5)
        ->DisplayAggregatesOnly(true)
        ->ComputeStatistics("min", fastest)
        ->ComputeStatistics("max", slowest);
}

// Without a round or a measurable bare time there is nothing to divide by, and no counter is set.
// For 10000 rounds with 0.36 s bare and 0.52 s ours, bare_us is 36 and the ratio 1.44; the ratio
// can use the totals because both sides ran equally often.
void Twins::report(benchmark::TimeUnit unit) {
    if (count_ == 0 || bare_ <= 0)
        return;
    const bool ms = unit == benchmark::kMillisecond;
    state_.counters[ms ? "bare_ms" : "bare_us"] = bare_ / double(count_) * (ms ? 1e3 : 1e6);
    state_.counters["ratio"] = ours_ / bare_;
}

} // namespace bench

int main(int argc, char** argv) {
    keepFreedMemory();
    bench::keepLocalTimeZone();
    // Has to be set before QApplication is constructed, which is when Qt chooses its platform
    // plugin. A platform named by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerCashier();
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken its own flags out of argv, so whatever is left besides the program
    // name is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared here, while the application object still lives, because the static maps themselves
    // are destroyed only after main() has returned.
    bench::bareConnections().clear();
    bench::databases().clear();
    return 0;
}
