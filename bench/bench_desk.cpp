// The desk's money operations beside their bare twins: a top-up (voucher number, voucher,
// card credited) and a goods checkout of three lines paid from the balance (debit, lines,
// points), on a database of 100,000 member cards, 100,000 top-up vouchers of the year and
// 100,000 goods lines:
//   build/bench/benchmarks --benchmark_filter='GoodsCheckout|BM_TopUp/'
// on SQLite; under pg_virtualenv -o fsync=off on PostgreSQL too (scripts/bench runs all)
#include "bench/baretwins.h"
#include "bench/benchsupport.h"
#include "cards/topup.h"
#include "goods/goodsposting.h"
#include "platform/clock.h"
#include "shell/global.h"
#include "shell/sharedstate.h"

#include <QTemporaryDir>

namespace {

// The fills step through the cards by 7 and by 13. Neither shares a factor with 100,000, so with
// these sizes every card gets exactly one voucher and one goods line.
constexpr int kCards = 100000;
constexpr int kVouchers = 100000;
constexpr int kGoodsLines = 100000;

QString cardNumber(int i) {
    return QStringLiteral("D%1").arg(i % kCards, 6, 10, QLatin1Char('0'));
}

// The installation's settings the operations read (the branch code), in a folder of the run.
void settingsOnce() {
    // Both objects are static because globalSettings keeps pointing at the second after the
    // function returns. The folder is declared first so that it is destroyed last, after the
    // settings whose file lies in it. Further calls only assign the same pointer again.
    static QTemporaryDir folder;
    static TGlobal settings(QDir(folder.path()).filePath(QStringLiteral("bench.ini")));
    globalSettings = &settings;
}

void fillDesk(Database& db) {
    settingsOnce();
    // An update, not an insert: it relies on the 会员卡 type being in fyklxb already and would change
    // nothing without it.
    Query type(db, QStringLiteral("update fyklxb set jfl= :jfl where klx= :klx"));
    type.bindNumber(QStringLiteral("jfl"), 10).bind(QStringLiteral("klx"), QStringLiteral("会员卡")).exec();
    bench::fillRows(db,
                    QStringLiteral("insert into fkb(khkh,klx,kbz,sfzy,khmc,tell,ye,cvalue,kzk,sdf) "
                                   "values(:khkh,:klx,:kbz,:sfzy,:khmc,:tell,:ye,:cvalue,:kzk,:sdf)"),
                    kCards, [](Query& q, int i) {
                        q.bind(QStringLiteral("khkh"), cardNumber(i))
                            .bind(QStringLiteral("klx"), QStringLiteral("会员卡"))
                            .bind(QStringLiteral("kbz"), QStringLiteral("是"))
                            .bind(QStringLiteral("sfzy"), QStringLiteral("否"))
                            .bind(QStringLiteral("khmc"), QStringLiteral("会员%1").arg(i))
                            .bind(QStringLiteral("tell"),
                                  QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')))
                            .bindMoney(QStringLiteral("ye"), 1.0e6)
                            .bindMoney(QStringLiteral("cvalue"), 1.0e6)
                            .bindNumber(QStringLiteral("kzk"), 10)
                            .bind(QStringLiteral("sdf"), QStringLiteral("否"));
                    });
    // A year of top-ups by four operators, numbered per business day.
    const QDate today = appclock::today();
    bench::fillRows(
        db,
        QStringLiteral("insert into czpzb(czpzh,khkh,khmc,yye,xye,czrq,czje,jsr,dczrq,xsje,skfs,klx) "
                       "values(:czpzh,:khkh,:khmc,:yye,:xye,:czrq,:czje,:jsr,:dczrq,:xsje,:skfs,:klx)"),
        kVouchers, [&](Query& q, int i) {
            // Spreads the vouchers evenly, about 274 a day, from 365 days ago (i = 0) to yesterday
            // (i = 99,999 gives 364). Today stays free of them.
            const QDate day = today.addDays(-365 + i * 365 / kVouchers);
            // Operator and serial repeat together only every 500 vouchers, the least common
            // multiple of 4 and 250. That is more than the 274 or so of one day, so a number does
            // not occur twice: voucher 500 has the operator and serial of voucher 0 but a later
            // date.
            q.bind(QStringLiteral("czpzh"), QStringLiteral("CZ%1%2%3")
                                                .arg(day.toString(QStringLiteral("yyMMdd")))
                                                .arg(i % 4 + 100, 3, 10, QLatin1Char('0'))
                                                .arg(i % 250 + 1, 4, 10, QLatin1Char('0')))
                .bind(QStringLiteral("khkh"), cardNumber(i * 7))
                .bind(QStringLiteral("khmc"), QStringLiteral("会员"))
                .bindMoney(QStringLiteral("yye"), 1.0e6)
                .bindMoney(QStringLiteral("xye"), 1.0e6 + 100)
                .bindDateTime(QStringLiteral("czrq"), day.startOfDay().addSecs(36000))
                .bindMoney(QStringLiteral("czje"), 100)
                .bind(QStringLiteral("jsr"), QStringLiteral("收银员"))
                .bindDate(QStringLiteral("dczrq"), day)
                .bindMoney(QStringLiteral("xsje"), 100)
                .bind(QStringLiteral("skfs"), QStringLiteral("现金"))
                .bind(QStringLiteral("klx"), QStringLiteral("会员卡"));
        });
    bench::fillRows(db,
                    QStringLiteral("insert into js_spxhmxb(khkh,spmc,zkhje,sfjz,djh,rq) "
                                   "values(:khkh,:spmc,:zkhje,:sfjz,:djh,:rq)"),
                    kGoodsLines, [&](Query& q, int i) {
                        // Amounts run from 2 to 8 and all lines are marked as settled in sfjz. A
                        // thousand lines fall on each day, from yesterday back to 100 days ago.
                        q.bind(QStringLiteral("khkh"), cardNumber(i * 13))
                            .bind(QStringLiteral("spmc"), QStringLiteral("矿泉水"))
                            .bindMoney(QStringLiteral("zkhje"), 2 + i % 7)
                            .bind(QStringLiteral("sfjz"), QStringLiteral("是"))
                            .bind(QStringLiteral("djh"),
                                  QStringLiteral("SP%1100%2")
                                      .arg(today.addDays(-1 - i / 1000).toString(QStringLiteral("yyMMdd")))
                                      .arg(i % 1000 + 1, 5, 10, QLatin1Char('0')))
                            .bindDateTime(QStringLiteral("rq"), today.addDays(-1 - i / 1000).startOfDay());
                    });
}

// Every iteration takes the next card, spread over the table.
int nextCard() {
    // Shared by both benchmarks and both sides of a comparison, so ours and the twin's draw from
    // one sequence: 0, 7907, 15814 and so on. The first 100,000 calls give different cards, as
    // 7907 has no factor in common with kCards.
    static int n = 0;
    return (n++ * 7907) % kCards;
}

// Each desk operator of its own: the twin's numbers never meet ours.
void deskOperator(const QString& id) {
    // The TopUp filled in by BM_TopUp names neither operator nor business date, so they have to be
    // set here before the first top-up.
    shared.operatorId = id;
    shared.operatorName = QStringLiteral("收银员");
    shared.businessDate = appclock::today();
}

// A top-up of 100 in cash on a card, beside the twin's on another card.
void BM_TopUp(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillDesk);
    if (!db)
        return;
    // fillDesk calls this too, but the branch code is read from globalSettings just below, so the
    // benchmark does not rely on the fill having run.
    settingsOnce();
    deskOperator(QStringLiteral("201"));
    bare::Connection& c = bench::bareConnection(*db);
    const std::string branch = globalSettings->strfd.toStdString();
    bench::Twins twins(state);
    for (auto _ : state) {
        TopUp t;
        t.khkh = cardNumber(nextCard());
        t.khmc = QStringLiteral("会员");
        t.klx = QStringLiteral("会员卡");
        t.skfs = QStringLiteral("现金");
        t.amount = t.cash = 100;
        // A card of its own for the twin, so that the two sides do not credit the same row.
        // Drawing it and converting it to std::string happens before the timed calls.
        const std::string theirs = cardNumber(nextCard()).toStdString();
        twins([&] { benchmark::DoNotOptimize(topUpCard(*db, t).newBalance); },
              [&] {
                  const bare::Moment now(appclock::now().toSecsSinceEpoch());
                  // Operator 202 against our 201 keeps the two series of voucher numbers apart,
                  // though both sides write on the same day.
                  benchmark::DoNotOptimize(
                      bare::topUp(c, theirs, "会员", "会员卡", "现金", 100, now, "202", "收银员", branch));
              });
    }
    state.SetItemsProcessed(state.iterations());
    twins.report();
}

// Three lines of 2.5, 4 and 6.5 (discounted to 9/10) on the bill numbered `serial`.
GoodsBill billOf(int card, int serial, const QString& operatorId) {
    // Number, card and lines are built in memory without reading the database. The balance of
    // 1,000,000 is the one fillDesk wrote, not the card's present one.
    GoodsBill bill;
    // Date, operator and five-digit serial: operator 301 with serial 7 ends in 30100007. The
    // operator is what separates two bills of the same serial.
    bill.djh = QStringLiteral("SP%1%2%3")
                   .arg(appclock::today().toString(QStringLiteral("yyMMdd")), operatorId)
                   .arg(serial, 5, 10, QLatin1Char('0'));
    bill.drq = appclock::today();
    bill.card = {
        cardNumber(card), QStringLiteral("会员"), QStringLiteral("是"), QStringLiteral("会员卡"), 1.0e6, 9};
    for (const double price : {2.5, 4.0, 6.5}) {
        GoodsLine line;
        line.spbh = QStringLiteral("0001");
        line.spmc = QStringLiteral("矿泉水");
        line.dw = QStringLiteral("瓶");
        line.dj = price;
        line.sl = 1;
        line.je = price;
        line.zk = 9;
        // zk counts in tenths, so the prices become 2.25, 3.6 and 5.85: a bill of 13 comes to
        // 11.7.
        line.zkhje = price * 9 / 10;
        bill.lines << line;
    }
    return bill;
}

// A bill of three lines paid from the balance, beside the twin's on another card.
void BM_GoodsCheckout(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillDesk);
    if (!db)
        return;
    bare::Connection& c = bench::bareConnection(*db);
    bench::Twins twins(state);
    // Static, so that numbering goes on when the library calls the function again or the other
    // backend follows.
    static int serial = 0;
    for (auto _ : state) {
        ++serial;
        // The remainder keeps the serial between 1 and 99,999 and so within five digits: 99,998
        // gives 99,999, and 99,999 gives 1. Both bills share the serial and differ in operator and
        // card.
        const GoodsBill bill = billOf(nextCard(), serial % 99999 + 1, QStringLiteral("301"));
        const GoodsBill other = billOf(nextCard(), serial % 99999 + 1, QStringLiteral("302"));
        // The twin takes standard strings, so its bill is copied over here, outside the timed
        // calls, and the conversion is not charged to it.
        bare::GoodsBill theirs{other.djh.toStdString(), other.card.khkh.toStdString(), "会员", "会员卡", {}};
        for (const GoodsLine& line : other.lines)
            theirs.lines.push_back({line.spbh.toStdString(), line.spmc.toStdString(), line.dw.toStdString(),
                                    line.dj, line.sl, line.je, line.zk, line.zkhje});
        // One moment for both sides, so that they post the same time and neither is charged for
        // reading the clock.
        const QDateTime now = appclock::now();
        twins(
            [&] {
                benchmark::DoNotOptimize(goodsposting::checkout(*db, bill, QStringLiteral("收银员"), now));
            },
            [&] {
                benchmark::DoNotOptimize(
                    bare::checkout(c, theirs, bare::Moment(now.toSecsSinceEpoch()), "收银员"));
            });
    }
    state.SetItemsProcessed(state.iterations());
    twins.report();
}

// With manual time the library uses the time handed to it for each iteration instead of its own
// clock, which would also count the preparation and both sides of the comparison together.
BENCHMARK_CAPTURE(BM_TopUp, SQLite, Backend::SQLite)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoodsCheckout, SQLite, Backend::SQLite)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TopUp, PostgreSQL, Backend::PostgreSQL)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GoodsCheckout, PostgreSQL, Backend::PostgreSQL)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
