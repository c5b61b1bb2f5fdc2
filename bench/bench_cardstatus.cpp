// The card status list: "查询" prices every riding card (its running fee stored on the card)
// and lists the cards, on a database of 100,000 cards of which 2,000 ride, over 50 charging
// items with their timing modes; one ride in ten is locked.
//   build/bench/benchmarks --benchmark_filter='CardStatus|RunningFees'
// on SQLite; under pg_virtualenv -t on PostgreSQL too
#include "bench/benchsupport.h"
#include "platform/grid/querygrid.h"
#include "rental/cardstatus.h"
#include "rental/runningfee.h"

namespace {

constexpr int kCards = 100000;
constexpr int kRiding = 2000;
constexpr int kItems = 50;

QString itemName(int i) {
    return bench::itemName(i, kItems);
}

const QDateTime opening(QDate(2026, 12, 16), QTime(10, 0, 0));

void fillCards(Database& db) {
    bench::addLadderItems(db, kItems);
    // Every 50th card rides, started over the last two days; every tenth ride is locked.
    bench::fillRows(
        db,
        QStringLiteral("insert into fkb(khkh,klx,kbz,sfzy,khmc,tell,cx,ye,kzk,xhrs,kssj,sdf,sdsj,zwmc) "
                       "values(:khkh,:klx,:kbz,:sfzy,:khmc,:tell,:cx,:ye,:kzk,:xhrs,:kssj,:sdf,:sdsj,:zwmc)"),
        kCards, [](Query& q, int i) {
            const bool riding = i % (kCards / kRiding) == 0;
            const bool locked = riding && (i / (kCards / kRiding)) % 10 == 0;
            const QDateTime start = opening.addSecs(-60 * (i % 2880) - 17);
            q.bind(QStringLiteral("khkh"), QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')))
                .bind(QStringLiteral("klx"), i % 3 == 0 ? QStringLiteral("租车卡") : QStringLiteral("会员卡"))
                .bind(QStringLiteral("kbz"), i % 3 == 0 ? QStringLiteral("否") : QStringLiteral("是"))
                .bind(QStringLiteral("sfzy"), riding ? QStringLiteral("是") : QStringLiteral("否"))
                .bind(QStringLiteral("khmc"), QStringLiteral("会员%1").arg(i))
                .bind(QStringLiteral("tell"), QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')))
                .bind(QStringLiteral("cx"), itemName(i))
                .bindMoney(QStringLiteral("ye"), 500)
                .bindNumber(QStringLiteral("kzk"), 9)
                .bindNumber(QStringLiteral("xhrs"), riding ? 1 + i % 2 : 0)
                .bindDateTime(QStringLiteral("kssj"), riding ? start : QDateTime())
                .bind(QStringLiteral("sdf"), locked ? QStringLiteral("是") : QStringLiteral("否"))
                .bindDateTime(QStringLiteral("sdsj"), locked ? start.addSecs(3600) : QDateTime())
                .bind(QStringLiteral("zwmc"), riding && i % 3 == 0 ? QStringLiteral("现金") : QString());
        });
}

// Each iteration a minute later, so that every running fee changes and is stored again.
QDateTime nextMinute() {
    static int n = 0;
    return opening.addSecs(60 * ++n);
}

// The hidden button alone: every riding card priced and its fee stored.
void BM_RunningFees(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillCards);
    if (!db)
        return;
    for (auto _ : state)
        recomputeRunningFees(*db, nextMinute());
    state.SetItemsProcessed(state.iterations() * kRiding);
}

// "查询" again within the same minute: every fee is priced, none has changed, none is written.
void BM_RunningFeesUnchanged(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillCards);
    if (!db)
        return;
    const QDateTime now = nextMinute();
    recomputeRunningFees(*db, now);
    for (auto _ : state)
        recomputeRunningFees(*db, now);
    state.SetItemsProcessed(state.iterations() * kRiding);
}

// "查询" as the window runs it: the running fees, then the list into the grid, for the
// riding cards ("开始计时") or for every card ("所有", the list as it opens).
void BM_CardStatusList(benchmark::State& state, Backend backend, cardstatus::Filter::Riding riding) {
    Database* db = bench::database(state, backend, fillCards);
    if (!db)
        return;
    QueryGrid grid;
    cardstatus::Filter filter;
    filter.klx = QStringLiteral("所有");
    filter.paymentMethod = QStringLiteral("所有");
    filter.riding = riding;
    const ListSelect s = cardstatus::select(filter);
    for (auto _ : state) {
        recomputeRunningFees(*db, nextMinute());
        grid.open(*db, s.statement, s.bind);
        benchmark::DoNotOptimize(grid.recordCount());
    }
    state.counters["rows"] = grid.recordCount();
}

void BM_CardStatusRiding(benchmark::State& state, Backend backend) {
    BM_CardStatusList(state, backend, cardstatus::Filter::Riding::Riding);
}
void BM_CardStatusAll(benchmark::State& state, Backend backend) {
    BM_CardStatusList(state, backend, cardstatus::Filter::Riding::All);
}

} // namespace

BENCHMARK_CAPTURE(BM_RunningFees, SQLite, Backend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunningFeesUnchanged, SQLite, Backend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CardStatusRiding, SQLite, Backend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CardStatusAll, SQLite, Backend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunningFees, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunningFeesUnchanged, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CardStatusRiding, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CardStatusAll, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMillisecond);
