// The fee of one swipe: computeTimedFee reads one timing mode and one goods sum. Run on a
// database of 10,000 cards with 100,000 goods lines (one in four still on account) and 500
// timing modes, half of them ladders, half per-minute, beside its bare twin:
//   build/bench/benchmarks --benchmark_filter='LadderPrice|ComputeTimedFee'
// on SQLite; under pg_virtualenv -o fsync=off on PostgreSQL too (scripts/bench runs all)
#include "bench/baretwins.h"
#include "bench/benchsupport.h"
#include "rental/fee.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kCards = 10000;
constexpr int kGoodsLines = 100000;
constexpr int kModes = 500;

const QDateTime swipeTime(QDate(2026, 12, 16), QTime(18, 0, 0));

QString cardNumber(int i) {
    return QStringLiteral("C%1").arg(i % kCards, 5, 10, QLatin1Char('0'));
}
QString itemName(int i) {
    return QStringLiteral("项目%1").arg(i % kModes);
}

void fillFees(Database& db) {
    for (int i = 0; i < kModes; ++i) {
        TimingMode m;
        m.sflb = itemName(i);
        m.qyf = i % 2 ? QStringLiteral("是") : QStringLiteral("否");
        m.xs[9] = i % 15;
        for (int k = 1; k <= 25; ++k)
            m.xs[k] = k == 9 ? m.xs[9] : 5 + k * 1.5;
        for (int k = 1; k <= 24; ++k)
            m.hxs[k] = 45 + k * 1.25;
        m.avefzje = 0.02 + (i % 5) * 0.01;
        writeTimingMode(db, m);
    }
    bench::fillRows(
        db,
        QStringLiteral("insert into js_spxhmxb (khkh, spmc, sl, dj, je, zk, zkhje, djh, sfjz, rq) "
                       "values (:khkh, :spmc, :sl, :dj, :je, :zk, :zkhje, :djh, :sfjz, :rq)"),
        kGoodsLines, [](Query& q, int i) {
            const double price = 2 + i % 7;
            q.bind(QStringLiteral("khkh"), cardNumber(i))
                .bind(QStringLiteral("spmc"), QStringLiteral("矿泉水"))
                .bindNumber(QStringLiteral("sl"), 1)
                .bindMoney(QStringLiteral("dj"), price)
                .bindMoney(QStringLiteral("je"), price)
                .bindNumber(QStringLiteral("zk"), 10)
                .bindMoney(QStringLiteral("zkhje"), price)
                .bind(QStringLiteral("djh"),
                      QStringLiteral("SP261216001%1").arg(i / 4, 5, 10, QLatin1Char('0')))
                .bind(QStringLiteral("sfjz"), i % 4 == 0 ? QStringLiteral("否") : QStringLiteral("是"))
                .bindDateTime(QStringLiteral("rq"), swipeTime.addSecs(-60 * (i % 5000)));
        });
}

// The ride of iteration i: its card (spread over the cards), its item and its length.
int cardOf(int i) {
    return i % kCards * 7919;
}
int rideSeconds(int i) {
    return 60 * (5 + i % 3000 * 37 % 3000);
}

// One settlement's fee per iteration, cycling through the cards and their items, beside its
// twin: the same two statements bare on the same card and item, the mode's prices read by
// column index, the same ladder.
void BM_ComputeTimedFee(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillFees);
    if (!db)
        return;
    bare::Connection& c = bench::bareConnection(*db);
    bench::Twins twins(state);
    int i = 0;
    for (auto _ : state) {
        twins(
            [&] {
                RideCard card;
                card.khkh = cardNumber(cardOf(i));
                card.cx = itemName(i);
                card.kssj = swipeTime.addSecs(-rideSeconds(i));
                card.sdf = QStringLiteral("否");
                card.kzk = 9;
                benchmark::DoNotOptimize(computeTimedFee(*db, card, swipeTime).total);
            },
            [&] {
                char card[16];
                std::snprintf(card, sizeof card, "C%05d", cardOf(i) % kCards);
                const std::string item = "项目" + std::to_string(i % kModes);
                benchmark::DoNotOptimize(bare::timedFee(c, item, card, rideSeconds(i), 9, 1).total);
            });
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    twins.report();
}
BENCHMARK_CAPTURE(BM_ComputeTimedFee, SQLite, Backend::SQLite)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ComputeTimedFee, PostgreSQL, Backend::PostgreSQL)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The ladder alone, as the running-fee list prices each riding card.
void BM_LadderPrice(benchmark::State& state) {
    TimingMode m;
    for (int k = 1; k <= 25; ++k)
        m.xs[k] = k == 9 ? 10 : k * 1.5;
    for (int k = 1; k <= 24; ++k)
        m.hxs[k] = 40 + k;
    double minutes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ladderPrice(m, minutes));
        minutes = minutes >= 1500 ? 0 : minutes + 7.25;
    }
}
BENCHMARK(BM_LadderPrice);

} // namespace
