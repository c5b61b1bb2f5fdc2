// A batch of 10,000 temporary cards issued in one go: the numbers counted, the numbers already
// in use looked up, and every card written with its loss-register row and its issue voucher in
// one transaction. Each iteration issues the next 10,000 numbers, so the table grows as a
// shop's would:
//   build/bench/benchmarks --benchmark_filter='IssueBatch'
// on SQLite; under pg_virtualenv -t -o fsync=off on PostgreSQL too
#include "bench/benchsupport.h"
#include "cards/cardbatch.h"

namespace {

constexpr int kCards = 10000;

void fillTypes(Database& db) {
    Query q(db, QStringLiteral("insert into fyklxb(klx,zk,sfymm,sfczk) values(:klx,:zk,:sfymm,:sfczk)"));
    q.bind(QStringLiteral("klx"), QStringLiteral("临时卡"))
        .bindNumber(QStringLiteral("zk"), 10)
        .bindBool(QStringLiteral("sfymm"), false)
        .bindBool(QStringLiteral("sfczk"), false);
    q.exec();
}

void BM_IssueBatchOf10000(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillTypes);
    if (!db)
        return;
    static int next = 0; // iterations of both backends take numbers of their own
    for (auto _ : state) {
        const qint64 first = 10000000000LL + qint64(next++) * kCards;
        CardBatch batch;
        batch.klx = QStringLiteral("临时卡");
        batch.cx = QStringLiteral("单人车");
        batch.first = QString::number(first);
        batch.last = QString::number(first + kCards - 1);
        batch.date = QDate(2026, 12, 16);
        batch.operatorName = QStringLiteral("收银员");
        batch.branch = QStringLiteral("A01");
        benchmark::DoNotOptimize(issueTemporaryCardBatch(*db, batch));
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK_CAPTURE(BM_IssueBatchOf10000, SQLite, Backend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IssueBatchOf10000, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMillisecond);

} // namespace
