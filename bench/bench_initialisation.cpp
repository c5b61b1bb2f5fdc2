// The system initialisation, every group at once, over a year of a shop's data: 1,000,000
// consumption records and 600,000 points rows up to the chosen day, 100,000 cards with their
// issue vouchers and loss rows, 100,000 top-up vouchers, 5,000 refunds, 2,000 reissues and a
// day's loans and cancelled starts, all deleted in one transaction. Each iteration fills the year
// again first (not timed); the fill takes longer than the deletion:
//   build/bench/benchmarks --benchmark_filter='InitialiseAYear'
// on SQLite; under pg_virtualenv -t -o fsync=off on PostgreSQL too
#include "bench/benchsupport.h"
#include "shell/initialisation.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kPointsRows = 600000;
constexpr int kCards = 100000;
constexpr int kRefunds = 5000;
constexpr int kReissues = 2000;
constexpr int kLoans = 300;

const QDateTime yearStart(QDate(2026, 1, 1), QTime(0, 0, 0));

// A year in every table the initialisation empties; the loans and cancelled starts on its last day.
void fillYear(Database& db) {
    const QString cards = QString::number(kCards);
    const QDateTime lastDay(QDate(2026, 12, 31), QTime(8, 0));
    const struct {
        const char* insert;
        QString select; // of row i; :who is the operator
        int count;
        int spacing; // seconds from one row to the next
        QDateTime from = yearStart;
    } tables[] = {
        {"insert into js_jsmxb(djh,khkh,zkhje,rq,drq,czy)",
         "cast(i as text), cast(i%" + cards + " as text), (i%50)+0.5, $moment, $moment, :who", kRecords, 31},
        {"insert into js_jfb(khkh,drq,xhje,jf,djh,czy)",
         "cast(i%" + cards + " as text), $moment, (i%50)+0.5, (i%50)+0.5, cast(i as text), :who", kPointsRows,
         52},
        {"insert into fkb(khkh,khmc,ye,cvalue,bkrq,czy)",
         "cast(i as text), cast(i as text), 100, 100, $moment, :who", kCards, 315},
        {"insert into bkpzh(khkh,khmc,bkrq,jbr,cvalue,ye)",
         "cast(i as text), cast(i as text), $moment, :who, 100, 100", kCards, 315},
        {"insert into gsb(khkh,sfzh,drq)", "cast(i as text), cast(i as text), $moment", kCards, 315},
        {"insert into czpzb(czpzh,khkh,khmc,czrq,czje,xsje,jsr)",
         "cast(i as text), cast(i%" + cards + " as text), cast(i as text), $moment, 50, 50, :who", kCards,
         315},
        {"insert into tkb(khkh,tkjez,rq,czy)", "cast(i as text), 20, $moment, :who", kRefunds, 6301},
        {"insert into gzkgs(ybh,xbh,hkrq,jsr)",
         "cast(i as text), cast(i+" + cards + " as text), $moment, :who", kReissues, 15700},
        {"insert into x_wpjmxb(khkh,drq)", "cast(i as text), $moment", kLoans, 60, lastDay},
        {"insert into x_qxb(khkh,drq)", "cast(i as text), $moment", kLoans, 60, lastDay},
    };
    Transaction t(db);
    bench::allowLongFills(db);
    for (const auto& table : tables)
        bench::insertRows(db, QString::fromLatin1(table.insert), table.select, table.count, table.spacing,
                          table.from, [&](Query& q) {
                              if (table.select.contains(QStringLiteral(":who")))
                                  q.bind(QStringLiteral("who"), QStringLiteral("收银员"));
                          });
    t.commit();
    if (db.backend() == Backend::PostgreSQL)
        db.execute(QStringLiteral("vacuum analyze"));
}

void fillNothing(Database&) {}

void BM_InitialiseAYear(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillNothing);
    if (!db)
        return;
    InitialisationGroups all;
    all.cards = all.topUps = all.reissues = all.consumption = true;
    all.before = QDate(2026, 12, 31);
    for (auto _ : state) {
        state.PauseTiming();
        fillYear(*db);
        state.ResumeTiming();
        try {
            initialiseSystem(*db, all);
        } catch (const DbError& e) {
            state.SkipWithError(e.details().toStdString().c_str());
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_InitialiseAYear, SQLite, Backend::SQLite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InitialiseAYear, PostgreSQL, Backend::PostgreSQL)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
