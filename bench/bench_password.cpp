// The stored-password check: what a login, a card prompt or a checkout pays to check a typed
// password, and what a card issue pays to store one. The same cost is what each guess costs
// anyone who has a copy of the table:
//   build/bench/benchmarks --benchmark_filter='Password|OperatorLogin'
// on SQLite; under pg_virtualenv -o fsync=off on PostgreSQL too
#include "bench/benchsupport.h"
#include "platform/crypto/passwordhash.h"
#include "shell/operatorlogin.h"

namespace {

const QString kPassword = QStringLiteral("123456");

// A hash of a fresh salt per iteration: a card issue, an operator's new password.
void BM_HashPassword(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(hashPassword(kPassword));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond);

// A typed password against a stored hash, right or wrong: the check costs the same.
void BM_VerifyPassword(benchmark::State& state) {
    const QString stored = hashPassword(kPassword);
    const QString typed = state.range(0) ? kPassword : QStringLiteral("123457");
    for (auto _ : state)
        benchmark::DoNotOptimize(verifyPassword(typed, stored));
}
BENCHMARK(BM_VerifyPassword)->ArgName("right")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void fillOperators(Database& db) {
    Query q(db, QStringLiteral("insert into userk(dm,loginuser,pd,userid) values(:dm,:n,:pd,:id)"));
    q.bind(QStringLiteral("dm"), QStringLiteral("op1"))
        .bind(QStringLiteral("n"), QStringLiteral("收银员"))
        .bind(QStringLiteral("pd"), hashPassword(kPassword))
        .bind(QStringLiteral("id"), QStringLiteral("002"));
    q.exec();
}

// The login's check as a whole: the operator's row read by code, the typed password verified.
void BM_OperatorLogin(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillOperators);
    if (!db)
        return;
    for (auto _ : state) {
        const std::optional<OperatorRow> row = findOperator(*db, QStringLiteral("op1"));
        benchmark::DoNotOptimize(row && passwordMatches(*row, kPassword));
    }
}
BENCHMARK_CAPTURE(BM_OperatorLogin, SQLite, Backend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OperatorLogin, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMillisecond);

} // namespace
