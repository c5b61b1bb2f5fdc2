// The member road of a swipe: the card lookup, the start, and the settlement with its fee,
// on a database of 100,000 cards and 1,000,000 consumption records (one per card for ten
// days of a hundred thousand rides, each operator's bills numbered per day), 100,000 goods
// lines of which one in four is on account, and 50 charging items with their timing modes.
// The settlement runs beside its bare twin:
//   build/bench/benchmarks --benchmark_filter='MemberRide|BM_Settlement/|SwipeLookup'
// on SQLite; under pg_virtualenv -o fsync=off on PostgreSQL too (scripts/bench runs all)
#include "bench/baretwins.h"
#include "bench/benchsupport.h"
#include "cards/cardlookup.h"
#include "platform/clock.h"
#include "platform/text/displaytext.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "rental/swipefill.h"
#include "shell/sharedstate.h"

namespace {

constexpr int kCards = 100000;
constexpr int kRecords = 1000000;
constexpr int kGoodsLines = 100000;
constexpr int kItems = 50;

QString cardNumber(int i) {
    return QStringLiteral("M%1").arg(i % kCards, 6, 10, QLatin1Char('0'));
}
QString phone(int i) {
    return QStringLiteral("139%1").arg(i % kCards, 8, 10, QLatin1Char('0'));
}
QString itemName(int i) {
    return bench::itemName(i, kItems);
}

void fillRoad(Database& db) {
    bench::addLadderItems(db, kItems);
    Query type(db, QStringLiteral("update fyklxb set jfl= :jfl,sfymm= :sfymm where klx= :klx"));
    type.bindNumber(QStringLiteral("jfl"), 10)
        .bindBool(QStringLiteral("sfymm"), false)
        .bind(QStringLiteral("klx"), QStringLiteral("会员卡"));
    type.exec();

    const QString password = cardPasswordHash(QStringLiteral("1234")); // one slow hash serves every card
    bench::fillRows(db,
                    QStringLiteral("insert into fkb(khkh,klx,kbz,sfzy,khmc,tell,snr,cx,mm,ye,kzk,sdf) "
                                   "values(:khkh,:klx,:kbz,:sfzy,:khmc,:tell,:snr,:cx,:mm,:ye,:kzk,:sdf)"),
                    kCards, [&](Query& q, int i) {
                        q.bind(QStringLiteral("khkh"), cardNumber(i))
                            .bind(QStringLiteral("klx"), QStringLiteral("会员卡"))
                            .bind(QStringLiteral("kbz"), QStringLiteral("是"))
                            .bind(QStringLiteral("sfzy"), QStringLiteral("否"))
                            .bind(QStringLiteral("khmc"), QStringLiteral("会员%1").arg(i))
                            .bind(QStringLiteral("tell"), phone(i))
                            .bind(QStringLiteral("snr"), QString::number(3000000000LL + i))
                            .bind(QStringLiteral("cx"), itemName(i))
                            .bind(QStringLiteral("mm"), password)
                            .bindMoney(QStringLiteral("ye"), 1.0e6)
                            .bindNumber(QStringLiteral("kzk"), 9)
                            .bind(QStringLiteral("sdf"), QStringLiteral("否"));
                    });

    // Ten days before today, 100,000 rides a day by ten operators: real bill numbers.
    const QDate today = appclock::today();
    const QDateTime base = today.startOfDay();
    bench::fillRows(
        db,
        QStringLiteral(
            "insert into js_jsmxb(djh,khkh,khmc,klx,kzk,sflb,kssj,jssj,sc,zje,zkhje,yye,xye,rq,drq,czy,kbz,"
            "spzkhje,zjer,xhrs,skfs) values(:djh,:khkh,:khmc,:klx,:kzk,:sflb,:kssj,:jssj,:sc,:zje,:zkhje,"
            ":yye,:xye,:rq,:drq,:czy,:kbz,:spzkhje,:zjer,:xhrs,:skfs)"),
        kRecords, [&](Query& q, int i) {
            const int day = 10 - i / kCards;
            const int ofDay = i % kCards;
            const QDateTime end = base.addDays(-day).addSecs(8 * 3600 + ofDay / 10 * 4);
            q.bind(QStringLiteral("djh"),
                   bench::consumptionBillNumber(today.addDays(-day), ofDay % 10 + 100, ofDay / 10 + 1))
                .bind(QStringLiteral("khkh"), cardNumber(ofDay * 7919))
                .bind(QStringLiteral("khmc"), QStringLiteral("会员"))
                .bind(QStringLiteral("klx"), QStringLiteral("会员卡"))
                .bindNumber(QStringLiteral("kzk"), 9)
                .bind(QStringLiteral("sflb"), itemName(i))
                .bindDateTime(QStringLiteral("kssj"), end.addSecs(-2460))
                .bindDateTime(QStringLiteral("jssj"), end)
                .bindNumber(QStringLiteral("sc"), 0.7)
                .bind(QStringLiteral("czy"), QStringLiteral("收银员"))
                .bind(QStringLiteral("kbz"), QStringLiteral("是"))
                .bindMoney(QStringLiteral("spzkhje"), 0)
                .bindMoney(QStringLiteral("zjer"), 5.4)
                .bindNumber(QStringLiteral("xhrs"), 1)
                .bind(QStringLiteral("skfs"), QStringLiteral("会员卡"));
            bench::bindSettledAmounts(q, end);
        });

    bench::fillRows(db,
                    QStringLiteral("insert into js_spxhmxb(khkh,spmc,zkhje,sfjz,djh) "
                                   "values(:khkh,:spmc,:zkhje,:sfjz,:djh)"),
                    kGoodsLines, [](Query& q, int i) {
                        q.bind(QStringLiteral("khkh"), cardNumber(i * 13))
                            .bind(QStringLiteral("spmc"), QStringLiteral("矿泉水"))
                            .bindMoney(QStringLiteral("zkhje"), 2 + i % 7)
                            .bind(QStringLiteral("sfjz"),
                                  i % 4 == 0 ? QStringLiteral("否") : QStringLiteral("是"))
                            .bind(QStringLiteral("djh"),
                                  QStringLiteral("SP261216001%1").arg(i / 4, 5, 10, QLatin1Char('0')));
                    });
}

// The card of the next iteration: every iteration takes a fresh card, spread over the table.
int nextCard() {
    static int n = 0;
    return (n++ * 7907) % kCards;
}

SwipedCard swiped(Database& db, const QString& typed) {
    return *readSwipedCard(db, findCardNumber(db, typed));
}

MemberStartInput startOf(const RideStartFill& f, const QDateTime& at) {
    MemberStartInput in;
    in.khkh = f.khkh;
    in.khmc = f.khmc;
    in.klx = f.klx;
    in.cx = f.items.value(f.selected);
    in.balance = f.ye.toDouble();
    in.riders = 1;
    in.start = at;
    return in;
}

// Swipes an idle card and starts its ride 41 minutes before `now`.
void startRide(Database& db, int i, const QDateTime& now) {
    const RideStartFill start = rideStartFill(db, swiped(db, cardNumber(i)));
    startMemberRide(db, startOf(start, now.addSecs(-2460)), QStringLiteral("收银员"), now);
}

MemberSettlementInput settlementOf(const RideSettleFill& f) {
    MemberSettlementInput in;
    in.khkh = f.khkh;
    in.khmc = f.khmc;
    in.klx = f.klx;
    in.sflb = f.cx;
    in.kzk = f.kzk.toDouble();
    in.hours = f.hours.toDouble();
    in.timeFee = f.timeFee.toDouble();
    in.discounted = f.discounted.toDouble();
    in.goods = f.goods.toDouble();
    in.total = f.total.toDouble();
    in.riders = f.riders.toDouble();
    in.balanceShown = f.ye.toDouble();
    in.shownStart = dateTimeFromText(f.kssj);
    in.end = dateTimeFromText(f.endText);
    in.goodsLines = f.goodsLines;
    return in;
}

// The swipe's lookup alone: a holder's phone typed, the card row read.
void BM_SwipeLookup(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillRoad);
    if (!db)
        return;
    for (auto _ : state) {
        const SwipedCard card = swiped(*db, phone(nextCard()));
        benchmark::DoNotOptimize(card.ye);
    }
    state.SetItemsProcessed(state.iterations());
}

// One whole ride per iteration: swipe and start an idle card, then swipe it again, price it
// (fee and goods on account) and settle it in one transaction.
void BM_MemberRide(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillRoad);
    if (!db)
        return;
    shared.operatorId = QStringLiteral("001");
    for (auto _ : state) {
        const int i = nextCard();
        const QDateTime now = appclock::now();
        startRide(*db, i, now);
        const RideSettleFill fill = rideSettleFill(*db, swiped(*db, phone(i)), now);
        const SettlementResult r = settleMemberRide(*db, settlementOf(fill), QStringLiteral("收银员"), now);
        if (r.djh.isEmpty()) {
            state.SkipWithError("a ride was not settled");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The settlement's part alone: swipe a riding card by its holder's phone, price it and
// settle it (the start before is not timed), beside its twin: the same swipe, fee and
// settlement statements bare on another riding card, by an operator of its own. The twin's
// card is the one half the table away, which no draw of a run reaches and which has goods on
// account exactly when ours has (every card has one goods line, open for the cards whose
// number is a multiple of 4); the next card drawn never has them.
void BM_Settlement(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillRoad);
    if (!db)
        return;
    bare::Connection& c = bench::bareConnection(*db);
    shared.operatorId = QStringLiteral("002");
    bench::Twins twins(state);
    for (auto _ : state) {
        const int mine = nextCard(), theirs = (mine + kCards / 2) % kCards;
        const QDateTime now = appclock::now();
        startRide(*db, mine, now);
        startRide(*db, theirs, now);
        const std::string typed = phone(theirs).toStdString();
        twins(
            [&] {
                const RideSettleFill fill = rideSettleFill(*db, swiped(*db, phone(mine)), now);
                if (settleMemberRide(*db, settlementOf(fill), QStringLiteral("收银员"), now).djh.isEmpty())
                    state.SkipWithError("a ride was not settled");
            },
            [&] {
                if (bare::settleMemberRide(c, typed, bare::Moment(now.toSecsSinceEpoch()), "003", "收银员")
                        .empty())
                    state.SkipWithError("a ride was not settled");
            });
    }
    state.SetItemsProcessed(state.iterations());
    twins.report();
}

} // namespace

BENCHMARK_CAPTURE(BM_SwipeLookup, SQLite, Backend::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MemberRide, SQLite, Backend::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Settlement, SQLite, Backend::SQLite)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SwipeLookup, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MemberRide, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Settlement, PostgreSQL, Backend::PostgreSQL)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
