#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"

#include "bench/bare.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Support for the benchmarks. Every bench_*.cpp is linked into one program with benchsupport.cpp,
// which gives it its main(): an offscreen QApplication, then Google Benchmark.
//
//   static void BM_X(benchmark::State& state, Backend backend) {
//       Database* db = bench::database(state, backend, fillX);
//       if (!db) return;
//       for (auto _ : state) ...
//   }
//   BENCHMARK_CAPTURE(BM_X, SQLite, Backend::SQLite);
//   BENCHMARK_CAPTURE(BM_X, PostgreSQL, Backend::PostgreSQL);
//
// A money operation runs beside its bare twin: the same statements through the database's
// own C interface (bench/bare.h), on the same data, in the same iterations. Each iteration
// runs one of each, in turns first, timed apart (Twins, with UseManualTime): the time shown
// is ours, the twin's mean and the ratio ours / bare are counters, so that both meet the same
// disk and the same load:
//   BM_ComputeTimedFee/SQLite/manual_time   52 us   bare_us=36 ratio=1.44
namespace bench {

// The program's database on one backend, holding the full schema (mainSchemaSteps) and the
// rows `fill` writes: a SQLite file in a temporary folder, or a schema of its own on the
// PostgreSQL server that the libpq environment names (PGHOST, PGPORT, PGUSER, PGDATABASE; run
// the program under pg_virtualenv). One set a backend at a time: built and filled when a benchmark
// asks for another fill than the one before on that backend (the benchmarks of one file follow each
// other, so each file's set is filled once), dropped at the next fill or when the program ends.
// Without a PostgreSQL server the benchmark is skipped and nullptr returned.
Database* database(benchmark::State& state, Backend backend, void (*fill)(Database&));

// Without TZ the C library looks at /etc/localtime again for every local date-time that Qt
// converts: a third of a large fill's time. Sets TZ to that same zone; main() does it for
// the program.
void keepLocalTimeZone();

// The charging items "项目0" … of `count`, each with a deposit of 20 and its ladder: 10 grace
// minutes, step k priced 4 + k, hxs k 60 + k.
QString itemName(int i, int count);
void addLadderItems(Database& db, int count);

// "with n(i) ...": the numbers 0 to :count - 1 as a row source, for filling a table with one
// insert ... select (bind :count).
QString rowNumbers(Backend backend);
// The moment `seconds` (an expression of i) after :start; on SQLite bind :step to
// "+%d seconds".
QString momentAfterStart(Backend backend, const QString& seconds);

// One insert ... select of the rows 0 to `count` - 1 (rowNumbers): `select` makes row i, "$moment"
// in it standing for the moment i * `spacing` seconds after `start`; `bind` binds its other values.
void insertRows(Database& db, const QString& insert, const QString& select, int count, int spacing,
                const QDateTime& start, const std::function<void(Query&)>& bind = {});

// A consumption bill number as the desk makes it: "XH", the day as yymmdd, the operator's
// three-digit id and a five-digit serial.
QString consumptionBillNumber(const QDate& day, int operatorId, int serial);

// The amounts of a ride record, 6 at 9 tenths from a balance of 500 (zje, zkhje, yye, xye),
// and its moment (rq, drq).
void bindSettledAmounts(Query& q, const QDateTime& end);

// In a fill's transaction: each of its statements may take as long as inserting a year's rows at
// once takes (tens of seconds on a server), beyond the ceiling of a desk's statement.
void allowLongFills(Database& db);

// Runs `statement` `count` times in one transaction, `bind` setting the values of row i.
void fillRows(Database& db, const QString& statement, int count,
              const std::function<void(Query&, int)>& bind);

// A second connection to `db`'s database for the bare twins, opened on first use and kept
// for the program's run.
bare::Connection& bareConnection(Database& db);

// A list read bare as a window keeps it, after `s` ran: its rows kept (bare::Statement::keepRow)
// in one buffer that keeps its room from one list to the next, and the columns `summed` added
// up for its totals. Returns the rows.
int keepListBare(bare::Statement& s, const std::vector<const char*>& summed);

// A long list's benchmark in repetitions, so that its spread shows: the aggregates only, with
// the fastest and the slowest repetition beside the median.
benchmark::internal::Benchmark* withSpread(benchmark::internal::Benchmark* b);

// Ours and the bare twin, once each per iteration, the iteration's time being ours.
class Twins {
public:
    explicit Twins(benchmark::State& state) : state_(state) {}

    template <class Ours, class Bare> void operator()(Ours&& ours, Bare&& bare) {
        // In turns first: neither always finds the caches warmed by the other.
        double mine = 0;
        if (++count_ % 2) {
            mine = timed(ours);
            bare_ += timed(bare);
        } else {
            bare_ += timed(bare);
            mine = timed(ours);
        }
        ours_ += mine;
        state_.SetIterationTime(mine);
    }

    // The twin's mean time (bare_us, or bare_ms for a benchmark in milliseconds) and the
    // ratio of ours to it, as counters; after the loop.
    void report(benchmark::TimeUnit unit = benchmark::kMicrosecond);

private:
    template <class Part> static double timed(Part&& part) {
        const auto start = std::chrono::steady_clock::now();
        part();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& state_;
    double ours_ = 0;
    double bare_ = 0;
    long count_ = 0;
};

} // namespace bench
