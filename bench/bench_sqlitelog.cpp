// SQLite's write-ahead log while desks write and other desks read long lists back to back: four
// desks top up cards as fast as they can, each on a connection of its own, for 20 s, while none,
// one or two desks read the year's 200,000 vouchers with their cards (about half a second) over
// and over, so that the log always has a reader. Shown: the desks' top-ups a second (topups_s),
// those refused after the busy timeout (failed), the 99th-percentile and the longest top-up
// (commit_p99_ms, commit_max_ms), the largest and the last size of the -wal file (log_max_mb,
// log_end_mb), the restarts of the log tried and finished, and the mean read (read_ms):
//   build/bench/benchmarks --benchmark_filter=SqliteLog
#include "bench/benchsupport.h"
#include "platform/db/sqlitewal.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kCards = 100000;
constexpr int kVouchers = 200000;
constexpr int kDesks = 4;
constexpr auto kRun = std::chrono::seconds(20);

QString cardNumber(int i) {
    return QStringLiteral("L%1").arg(i % kCards, 6, 10, QLatin1Char('0'));
}

const QString voucherInsert =
    QStringLiteral("insert into czpzb(czpzh,khkh,khmc,yye,xye,czrq,czje,jsr,dczrq,xsje,skfs,klx) "
                   "values(:czpzh,:khkh,:khmc,:yye,:xye,:czrq,:czje,:jsr,:dczrq,:xsje,:skfs,:klx)");

// A top-up voucher of 100 in cash.
void bindVoucher(Query& q, const QString& number, const QString& card, double balance, const QDateTime& at) {
    q.bind(QStringLiteral("czpzh"), number)
        .bind(QStringLiteral("khkh"), card)
        .bind(QStringLiteral("khmc"), QStringLiteral("会员"))
        .bindMoney(QStringLiteral("yye"), balance)
        .bindMoney(QStringLiteral("xye"), balance + 100)
        .bindDateTime(QStringLiteral("czrq"), at)
        .bindMoney(QStringLiteral("czje"), 100)
        .bind(QStringLiteral("jsr"), QStringLiteral("收银员"))
        .bindDate(QStringLiteral("dczrq"), at.date())
        .bindMoney(QStringLiteral("xsje"), 100)
        .bind(QStringLiteral("skfs"), QStringLiteral("现金"))
        .bind(QStringLiteral("klx"), QStringLiteral("会员卡"));
}

void fillLog(Database& db) {
    Query cards(db,
                bench::rowNumbers(Backend::SQLite) +
                    QStringLiteral("insert into fkb(khkh,klx,kbz,sfzy,khmc,ye,cvalue,kzk,sdf) "
                                   "select printf(:number, i), :klx, :kbz, :no, :khmc || i, :ye, :ye, :kzk, "
                                   ":no from n"));
    cards.bindInt(QStringLiteral("count"), kCards)
        .bind(QStringLiteral("number"), QStringLiteral("L%06d")) // as cardNumber
        .bind(QStringLiteral("klx"), QStringLiteral("会员卡"))
        .bind(QStringLiteral("kbz"), QStringLiteral("是"))
        .bind(QStringLiteral("no"), QStringLiteral("否"))
        .bind(QStringLiteral("khmc"), QStringLiteral("会员"))
        .bindMoney(QStringLiteral("ye"), 1000)
        .bindNumber(QStringLiteral("kzk"), 10)
        .exec();
    const QDateTime start = QDateTime::currentDateTime().addDays(-365);
    bench::fillRows(db, voucherInsert, kVouchers, [&](Query& q, int i) {
        const QDateTime at = start.addSecs(qint64(i) * 365 * 86400 / kVouchers);
        bindVoucher(q, QStringLiteral("CZF%1").arg(i, 8, 10, QLatin1Char('0')), cardNumber(i * 7), 1000, at);
    });
}

// A top-up as the desk writes it: the card's row read, its voucher written, the card credited.
void topUp(Database& db, int desk, int serial) {
    const QString card = cardNumber(int((quint64(serial) * 7907 + desk * 15485863ULL) % kCards));
    Transaction t(db);
    Query read(db, QStringLiteral("select ye from fkb where khkh= :khkh"), Query::ForUpdate);
    read.bind(QStringLiteral("khkh"), card).exec();
    const double balance = read.next() ? read.number(QStringLiteral("ye")) : 0;
    Query voucher(db, voucherInsert);
    bindVoucher(voucher, QStringLiteral("CZD%1%2").arg(desk).arg(serial, 8, 10, QLatin1Char('0')), card,
                balance, QDateTime::currentDateTime());
    voucher.exec();
    Query(db, QStringLiteral("update fkb set ye= ye + :value, cvalue= cvalue + :value where khkh= :khkh"))
        .bindMoney(QStringLiteral("value"), 100)
        .bind(QStringLiteral("khkh"), card)
        .exec();
    t.commit();
}

// The year's vouchers with their cards, newest first, every row read.
int readList(Database& db) {
    Query q(db, QStringLiteral("select v.czpzh, v.czrq, v.czje, c.khmc, c.ye from czpzb v "
                               "join fkb c on c.khkh = v.khkh where v.czrq >= :from order by v.czrq desc"));
    q.bindDateTime(QStringLiteral("from"), QDateTime::currentDateTime().addDays(-366)).exec();
    int rows = 0;
    while (q.next())
        rows += q.number(QStringLiteral("czje")) > 0;
    return rows;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_SqliteLog(benchmark::State& state) {
    Database* db = bench::database(state, Backend::SQLite, fillLog);
    if (!db)
        return;
    const int readers = int(state.range(0));
    const QString log = db->settings().sqlitePath + QStringLiteral("-wal");
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const sqlitewal::Restarts before = sqlitewal::restarts();
        std::atomic<bool> stop{false};
        std::atomic<int> failed{0};
        std::vector<std::vector<double>> commits(kDesks);
        std::vector<std::pair<int, double>> reads(readers);
        std::vector<std::thread> threads;
        const Clock::time_point start = Clock::now();
        for (int desk = 0; desk < kDesks; ++desk)
            threads.emplace_back([&, desk] {
                Database own(QStringLiteral("logdesk%1").arg(desk));
                own.open(db->settings());
                static std::atomic<int> serial{0};
                while (!stop) {
                    const Clock::time_point at = Clock::now();
                    try {
                        topUp(own, desk, ++serial);
                        commits[desk].push_back(seconds(Clock::now() - at));
                    } catch (const DbError&) {
                        ++failed; // the other desks' writes waited for past the busy timeout
                    }
                }
            });
        for (int reader = 0; reader < readers; ++reader)
            threads.emplace_back([&, reader] {
                Database own(QStringLiteral("logreader%1").arg(reader));
                own.open(db->settings());
                while (!stop) {
                    const Clock::time_point at = Clock::now();
                    benchmark::DoNotOptimize(readList(own));
                    reads[reader].first++;
                    reads[reader].second += seconds(Clock::now() - at);
                }
            });
        qint64 largest = 0;
        while (Clock::now() - start < kRun) {
            largest = std::max(largest, QFileInfo(log).size());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        stop = true;
        for (std::thread& t : threads)
            t.join();
        const double elapsed = seconds(Clock::now() - start);
        state.SetIterationTime(elapsed);

        std::vector<double> all;
        for (const auto& desk : commits)
            all.insert(all.end(), desk.begin(), desk.end());
        std::sort(all.begin(), all.end());
        int readCount = 0;
        double readTime = 0;
        for (const auto& [count, time] : reads) {
            readCount += count;
            readTime += time;
        }
        const sqlitewal::Restarts after = sqlitewal::restarts();
        state.counters["topups_s"] = double(all.size()) / elapsed;
        state.counters["failed"] = failed.load();
        state.counters["commit_p99_ms"] = all.empty() ? 0 : all[all.size() * 99 / 100] * 1e3;
        state.counters["commit_max_ms"] = all.empty() ? 0 : all.back() * 1e3;
        state.counters["log_max_mb"] = double(largest) / (1 << 20);
        state.counters["log_end_mb"] = double(QFileInfo(log).size()) / (1 << 20);
        state.counters["restarts_tried"] = double(after.tried - before.tried);
        state.counters["restarts_done"] = double(after.finished - before.finished);
        state.counters["read_ms"] = readCount ? readTime / readCount * 1e3 : 0;
    }
}
BENCHMARK(BM_SqliteLog)
    ->ArgName("readers")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
