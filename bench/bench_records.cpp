// The consumption records query as its window runs it on "查询": the list of one day and of
// one month read whole into the grid, and its total, over 1,000,000 records of 250 days (4,000
// a day: rides, count-card charges and manual consumptions of 100,000 cards, one in fifty
// voided), beside its bare twin; the month in repetitions that show its spread:
//   build/bench/benchmarks --benchmark_filter='BM_Records'
// on SQLite; under pg_virtualenv -t on PostgreSQL too
#include "bench/benchsupport.h"
#include "platform/clock.h"
#include "platform/grid/querygrid.h"
#include "rental/records.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr int kRecords = 1000000;
constexpr int kDays = 250;
constexpr int kPerDay = kRecords / kDays;
constexpr int kCards = 100000;

QString cardNumber(int i) {
    return QStringLiteral("M%1").arg(i % kCards, 6, 10, QLatin1Char('0'));
}

void fillRecords(Database& db) {
    const QDate today = appclock::today();
    const QDateTime base = today.startOfDay();
    const QString operators[] = {QStringLiteral("收银员一"), QStringLiteral("收银员二"),
                                 QStringLiteral("收银员三")};
    bench::fillRows(
        db,
        QStringLiteral(
            "insert into js_jsmxb(djh,khkh,khmc,klx,kzk,sflb,kssj,jssj,sc,zje,zkhje,yye,xye,rq,drq,czy,kbz,"
            "spzkhje,zjer,xhrs,skfs,sfzf) "
            "values(:djh,:khkh,:khmc,:klx,:kzk,:sflb,:kssj,:jssj,:sc,:zje,:zkhje,"
            ":yye,:xye,:rq,:drq,:czy,:kbz,:spzkhje,:zjer,:xhrs,:skfs,:sfzf)"),
        kRecords, [&](Query& q, int i) {
            const int day = kDays - 1 - i / kPerDay;
            const int ofDay = i % kPerDay;
            const QDateTime end = base.addDays(-day).addSecs(8 * 3600 + ofDay * 10);
            const int kind = i % 10; // 7 member rides, 2 count-card charges, 1 manual consumption
            const bool ride = kind < 7;
            q.bind(QStringLiteral("djh"),
                   bench::consumptionBillNumber(today.addDays(-day), ofDay % 3 + 1, ofDay / 3 + 1))
                .bind(QStringLiteral("khkh"), cardNumber(i * 7919))
                .bind(QStringLiteral("khmc"), QStringLiteral("会员"))
                .bind(QStringLiteral("klx"),
                      kind < 7 || kind == 9 ? QStringLiteral("会员卡") : QStringLiteral("次数卡"))
                .bindNumber(QStringLiteral("kzk"), 9)
                .bind(QStringLiteral("sflb"), ride ? QStringLiteral("单车") : QStringLiteral(" "))
                .bindDateTime(QStringLiteral("kssj"), ride ? end.addSecs(-2460) : QDateTime())
                .bindDateTime(QStringLiteral("jssj"), end)
                .bindNumber(QStringLiteral("sc"), ride ? 0.7 : 0)
                .bind(QStringLiteral("czy"), operators[ofDay % 3])
                .bind(QStringLiteral("kbz"), QStringLiteral("是"))
                .bindMoney(QStringLiteral("spzkhje"), 0)
                .bindMoney(QStringLiteral("zjer"), 5.4)
                .bindNumber(QStringLiteral("xhrs"), 1)
                .bind(QStringLiteral("skfs"), kind < 8 ? QStringLiteral("会员卡") : QStringLiteral("现金"))
                .bind(QStringLiteral("sfzf"), i % 50 == 0 ? QStringLiteral("是") : QStringLiteral("否"));
            bench::bindSettledAmounts(q, end);
        });
}

// "查询" with the card box empty, every list on "所有", from `days` days back to today: the
// list opened in the grid (every row read) and the total; beside its bare twin, the same two
// statements read bare (the rows kept as the grid keeps them).
void BM_Records(benchmark::State& state, Backend backend, int days) {
    Database* db = bench::database(state, backend, fillRecords);
    if (!db)
        return;
    records::Filter filter;
    filter.from = appclock::today().addDays(1 - days).toString(QStringLiteral("yyyy-MM-dd"));
    filter.to = appclock::today().toString(QStringLiteral("yyyy-MM-dd"));
    const records::Select select = records::select(filter);
    QueryGrid grid;
    grid.setColumns({{QStringLiteral("khkh"), QStringLiteral("卡号"), 90},
                     {QStringLiteral("zjer"), QStringLiteral("合计金额/次数"), 100}});
    const std::string where = " where (khkh like $1 or jzkh like $2) and drq>= $3 and drq<= $4";
    bare::Connection& c = bench::bareConnection(*db);
    bare::Statement& list = c.statement("select * from js_jsmxb" + where + " order by iid");
    bare::Statement& sum = c.statement("select sum(zjer) as expr1001 from js_jsmxb" + where);
    const auto bind = [&](bare::Statement& s) -> bare::Statement& {
        const auto day = [](const QString& typed) { return typed.toStdString() + " 00:00:00"; };
        return s.text(1, "%").text(2, "%").text(3, day(filter.from)).text(4, day(filter.to));
    };
    bench::Twins twins(state);
    int rows = 0, bareRows = 0;
    double total = 0, bareTotal = 0;
    for (auto _ : state)
        twins(
            [&] {
                grid.open(*db, select.list, select.bind);
                total = records::total(*db, select);
                rows = grid.recordCount();
            },
            [&] {
                bind(list).run();
                bareRows = bench::keepListBare(list, {});
                bind(sum).run();
                bareTotal = sum.next() ? sum.number(0) : 0;
                sum.reset();
            });
    twins.report(benchmark::kMillisecond);
    if (rows != days * kPerDay || bareRows != rows || std::abs(bareTotal - total) > 0.005)
        state.SkipWithError("the list or its twin does not hold the days' records");
    state.counters["rows"] = rows;
    state.counters["total"] = total;
    state.SetItemsProcessed(state.iterations() * rows);
}

// A day, and a month in repetitions that show its spread.
const bool registered = [] {
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL})
        for (const auto& [period, days] : {std::pair("OneDay", 1), std::pair("OneMonth", 30)}) {
            const std::string name =
                std::string("BM_Records/") + period + "_" + backendName(backend).toStdString();
            auto* b = benchmark::RegisterBenchmark(
                name.c_str(), [backend, days = days](benchmark::State& s) { BM_Records(s, backend, days); });
            (days > 1 ? bench::withSpread(b) : b)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
