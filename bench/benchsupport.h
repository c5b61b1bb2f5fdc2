#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <functional>

// Support for the benchmark programs. Every bench_*.cpp is linked with benchsupport.cpp,
// which gives it its main(): an offscreen QApplication, then Google Benchmark.
//
//   static void BM_X(benchmark::State& state, Backend backend) {
//       Database* db = bench::database(state, backend, fillX);
//       if (!db) return;
//       for (auto _ : state) ...
//   }
//   BENCHMARK_CAPTURE(BM_X, SQLite, Backend::SQLite);
//   BENCHMARK_CAPTURE(BM_X, PostgreSQL, Backend::PostgreSQL);
namespace bench {

// The program's database on one backend, holding the full schema (mainSchemaSteps) and the
// rows `fill` writes: a SQLite file in a temporary folder, or a schema of its own on the
// PostgreSQL server that the libpq environment names (PGHOST, PGPORT, PGUSER, PGDATABASE; run
// the program under pg_virtualenv). Built and filled on first use (a program has one fill);
// every later call gets the same one, dropped when the program ends. Without a PostgreSQL server the
// benchmark is skipped and nullptr returned.
Database* database(benchmark::State& state, Backend backend, const std::function<void(Database&)>& fill);

// A consumption bill number as the desk makes it: "XH", the day as yymmdd, the operator's
// three-digit id and a five-digit serial.
QString consumptionBillNumber(const QDate& day, int operatorId, int serial);

// The amounts of a ride record, 6 at 9 tenths from a balance of 500 (zje, zkhje, yye, xye),
// and its moment (rq, drq).
void bindSettledAmounts(Query& q, const QDateTime& end);

// Runs `statement` `count` times in one transaction, `bind` setting the values of row i.
void fillRows(Database& db, const QString& statement, int count,
              const std::function<void(Query&, int)>& bind);

} // namespace bench
