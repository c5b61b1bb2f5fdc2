// The checkout of a station's bill of 30 lines paid from a member card's stored value, on a
// database of 100,000 cards and a year of station bills (300 bills a day of 8 lines each, a
// third of them paid by card with their voucher and points, every bill with its commission
// rows), 200 fee items of which 50 are kept in stock:
//   build/bench/benchmarks --benchmark_filter='BM_Checkout|PickAndCheckout'
// on SQLite; under pg_virtualenv -t on PostgreSQL too
// BM_Checkout times the checkout alone (the station opened, its lines ordered and picked
// beforehand); BM_PickAndCheckout the cashier list's pick and the checkout's own reading of the
// bill as the dialog shows it, too.
#include "bench/benchsupport.h"
#include "cashier/billlines.h"
#include "cashier/cashierlist.h"
#include "cashier/checkout.h"
#include "cashier/paymentmodes.h"
#include "platform/clock.h"
#include "shell/sharedstate.h"

namespace {

// These sizes multiply out to 109,500 bills (365 days of 300), 876,000 bill lines and, with every
// third bill paid by card, 36,500 card bills. The bill rows below carry fixed totals that assume 8
// lines of 10 each, so kLinesABill cannot change without them.
constexpr int kCards = 100000;
constexpr int kItems = 200;
constexpr int kDays = 365;
constexpr int kBillsADay = 300;
constexpr int kLinesABill = 8;
constexpr int kBillLines = 30;

// Wraps at kCards, so callers can spread their picks by multiplying an index without watching the
// range: 100,005 gives M000005, a card that fillYear has written.
QString cardNumber(int i) {
    return QStringLiteral("M%1").arg(i % kCards, 6, 10, QLatin1Char('0'));
}
QString itemName(int i) {
    return QStringLiteral("项目%1").arg(i % kItems, 3, 10, QLatin1Char('0'));
}
// Reduces to the item first and only then to one of 12 groups, so that one i gives the name and
// the sub-category of the same item. For i = 203 that is item 003 in group 3; 203 % 12 alone would
// give 11.
QString subCategory(int i) {
    return QStringLiteral("小类%1").arg(i % kItems % 12);
}
// n is the bill's place within its day, 0 to 299, dealt out to five number ranges (100 to 104)
// that each count from 1. n = 7 gives 102 and 00002, and n = 299 gives 104 and 00060, so no two
// bills of one day share a number.
QString billNumber(const QDate& day, int n) {
    return QStringLiteral("XH%1%2%3")
        .arg(day.toString(QStringLiteral("yyMMdd")))
        .arg(n % 5 + 100, 3, 10, QLatin1Char('0'))
        .arg(n / 5 + 1, 5, 10, QLatin1Char('0'));
}

// The tables must agree with each other: a card bill stands under the same number and card in
// ftxhhzb, xhpzhhz and xfjfhzb because each fill works both out from the bill's index. A formula
// changed in one fill has to change in the others, and openBill repeats those for items and
// stations.
void fillYear(Database& db) {
    Query type(db, QStringLiteral("insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values(:k,:z,:j,:m,:c)"));
    type.bind(QStringLiteral("k"), QStringLiteral("贵宾卡"))
        .bindNumber(QStringLiteral("z"), 8)
        .bindNumber(QStringLiteral("j"), 10)
        .bindBool(QStringLiteral("m"), false)
        .bindBool(QStringLiteral("c"), true)
        .exec();
    bench::fillRows(db,
                    QStringLiteral("insert into fkb(khkh,khmc,klx,kbz,ye,kzk,kdhzjf) "
                                   "values(:khkh,:khmc,:klx,:kbz,:ye,:kzk,:kdhzjf)"),
                    kCards, [](Query& q, int i) {
                        // Every card starts with a million, far more than one bill costs, so a
                        // card drawn again in a long run can still pay.
                        q.bind(QStringLiteral("khkh"), cardNumber(i))
                            .bind(QStringLiteral("khmc"), QStringLiteral("会员%1").arg(i))
                            .bind(QStringLiteral("klx"), QStringLiteral("贵宾卡"))
                            .bind(QStringLiteral("kbz"), QStringLiteral("是"))
                            .bindMoney(QStringLiteral("ye"), 1.0e6)
                            .bindNumber(QStringLiteral("kzk"), 8)
                            .bindNumber(QStringLiteral("kdhzjf"), 0);
                    });
    bench::fillRows(
        db,
        QStringLiteral("insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,ygtc,pyjsm) "
                       "values(:xh,:xmmc,:dl,:xl,:dw,:cbdj,:yhhdj,:kc,:jf,:yf,:tc,:py)"),
        kItems, [](Query& q, int i) {
            // Price, dl and sub-category follow from the item's index, and openBill computes them
            // again by the same formulas: item 25 costs 8 + 5 = 13 and falls under 吧台. The flags
            // go by different divisors (4, 3, 5 and 7), so a bill mixes items with and without
            // each of them.
            q.bindInt(QStringLiteral("xh"), i + 1)
                .bind(QStringLiteral("xmmc"), itemName(i))
                .bind(QStringLiteral("dl"), i % 2 ? QStringLiteral("吧台") : QStringLiteral("厨部"))
                .bind(QStringLiteral("xl"), subCategory(i))
                .bind(QStringLiteral("dw"), QStringLiteral("份"))
                .bindMoney(QStringLiteral("cbdj"), 3)
                .bindMoney(QStringLiteral("yhhdj"), 8 + i % 20)
                .bindBool(QStringLiteral("kc"), i % 4 == 0)
                .bindBool(QStringLiteral("jf"), i % 3 != 0)
                .bindBool(QStringLiteral("yf"), i % 5 != 0)
                .bindMoney(QStringLiteral("tc"), i % 7 == 0 ? 0.5 : 0)
                .bind(QStringLiteral("py"), QString());
        });
    bench::fillRows(db,
                    QStringLiteral("insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,kcje) "
                                   "values(:cplb,:xmmc,:pyjsm,:dw,:dj,:kcsl,:kcje)"),
                    kItems / 4, [](Query& q, int i) {
                        // Writes a row for just those items that have :kc set above, indexes 0, 4,
                        // 8 up to 196. The factor 4 and the row count kItems / 4 have to match the
                        // i % 4 there.
                        q.bind(QStringLiteral("cplb"), subCategory(i * 4))
                            .bind(QStringLiteral("xmmc"), itemName(i * 4))
                            .bind(QStringLiteral("pyjsm"), QString())
                            .bind(QStringLiteral("dw"), QStringLiteral("份"))
                            .bindMoney(QStringLiteral("dj"), 3)
                            .bindNumber(QStringLiteral("kcsl"), 1.0e6)
                            .bindMoney(QStringLiteral("kcje"), 0);
                    });

    // A year of settled bills before today.
    const QDate today = appclock::today();
    // Bill 0 falls 365 days ago and the last one, 109,499, falls yesterday (109,499 / 300 = 364),
    // so today holds none of these bills.
    const auto dayOf = [today](int bill) { return today.addDays(-kDays + bill / kBillsADay); };
    // One bill every two minutes from 9:00. The last of a day starts 299 * 120 = 35,880 seconds
    // later, at 18:58, so the closing time stays on the bill's own day.
    const auto timeOf = [dayOf](int bill) {
        return dayOf(bill).startOfDay().addSecs(9 * 3600 + bill % kBillsADay * 120);
    };
    bench::fillRows(db, billlines::insertStatement("ftxhmxb"), kDays * kBillsADay * kLinesABill,
                    [&](Query& q, int i) {
                        const int bill = i / kLinesABill;
                        billlines::BillLine l;
                        l.iid = i + 1;
                        l.xh = i % kLinesABill + 1;
                        l.fjh = QStringLiteral("T%1").arg(bill % 40);
                        l.fjmc = l.fjh + QStringLiteral(" 大厅");
                        l.zdlsh = l.reallsh = billNumber(dayOf(bill), bill % kBillsADay);
                        l.rs = 4;
                        l.djsj = timeOf(bill).addSecs(-3600);
                        l.djrq = dayOf(bill).startOfDay();
                        l.czy = l.jzr = QStringLiteral("收银员");
                        // Steps of 7 through 200 items give the eight lines of a bill eight
                        // different items, odd and even ones in turn.
                        l.xmmc = l.xmmcbz = itemName(i * 7);
                        l.xl = subCategory(i * 7);
                        l.sl = 1;
                        // Eight lines of 10 add up to the 80 written as xsje in the bill's row.
                        l.yfhdj = l.xsje = l.zkhje = l.zkdj = 10;
                        l.jzfs = QStringLiteral("现金结帐");
                        l.jzsj = timeOf(bill);
                        l.hbbz = QStringLiteral("N");
                        billlines::bind(q, l);
                    });
    bench::fillRows(
        db,
        QStringLiteral("insert into ftxhhzb(fjh,fjmc,zdlsh,djsj,djrq,xsje,zkd,zkhje,khkh,jzfs,jzsj,jzr,"
                       "reallsh,nyf,btje,cbje,qtje) values(:fjh,:fjmc,:zdlsh,:djsj,:djrq,:xsje,:zkd,"
                       ":zkhje,:khkh,:jzfs,:jzsj,:jzr,:reallsh,:nyf,:btje,:cbje,:qtje)"),
        kDays * kBillsADay, [&](Query& q, int bill) {
            const QString number = billNumber(dayOf(bill), bill % kBillsADay);
            // A card bill pays 64, which is 80 at eight tenths; the others pay the full 80. This
            // test must stay in step with bill = i * 3 in the two fills that follow, which add the
            // voucher and the points for just these bills.
            const bool byCard = bill % 3 == 0;
            q.bind(QStringLiteral("fjh"), QStringLiteral("T%1").arg(bill % 40))
                .bind(QStringLiteral("fjmc"), QStringLiteral("大厅"))
                .bind(QStringLiteral("zdlsh"), number)
                .bindDateTime(QStringLiteral("djsj"), timeOf(bill).addSecs(-3600))
                .bindDateTime(QStringLiteral("djrq"), dayOf(bill).startOfDay())
                .bindMoney(QStringLiteral("xsje"), 80)
                .bindNumber(QStringLiteral("zkd"), byCard ? 8 : 10)
                .bindMoney(QStringLiteral("zkhje"), byCard ? 64 : 80)
                .bind(QStringLiteral("khkh"), byCard ? cardNumber(bill * 31) : QString())
                .bind(QStringLiteral("jzfs"),
                      byCard ? QStringLiteral("储值卡结帐") : QStringLiteral("现金结帐"))
                .bindDateTime(QStringLiteral("jzsj"), timeOf(bill))
                .bind(QStringLiteral("jzr"), QStringLiteral("收银员"))
                .bind(QStringLiteral("reallsh"), number)
                .bind(QStringLiteral("nyf"), dayOf(bill).toString(QStringLiteral("yyyyMM")))
                .bindMoney(QStringLiteral("btje"), 40)
                .bindMoney(QStringLiteral("cbje"), 40)
                .bindMoney(QStringLiteral("qtje"), 0);
        });
    const int cardBills = kDays * kBillsADay / 3;
    bench::fillRows(
        db,
        QStringLiteral("insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,drq,xhzt,fd,xhje,kzk,kbz) "
                       "values(:xhpzh,:khkh,:khmc,:yhhje,:xye,:jsr,:rq,:yye,:drq,:xhzt,:fd,:xhje,:kzk,:kbz)"),
        cardBills, [&](Query& q, int i) {
            // Turns the row back into the index of a card bill: rows 0, 1 and 2 stand for bills 0,
            // 3 and 6, and the last row, 36,499, for bill 109,497.
            const int bill = i * 3;
            q.bind(QStringLiteral("xhpzh"), billNumber(dayOf(bill), bill % kBillsADay))
                .bind(QStringLiteral("khkh"), cardNumber(bill * 31))
                .bind(QStringLiteral("khmc"), QStringLiteral("会员"))
                .bindMoney(QStringLiteral("yhhje"), 64)
                .bindMoney(QStringLiteral("xye"), 500)
                .bind(QStringLiteral("jsr"), QStringLiteral("收银员"))
                .bindDateTime(QStringLiteral("rq"), timeOf(bill))
                .bindMoney(QStringLiteral("yye"), 564)
                .bindDate(QStringLiteral("drq"), dayOf(bill))
                .bind(QStringLiteral("xhzt"), QStringLiteral("正常消费"))
                .bind(QStringLiteral("fd"), QStringLiteral("01"))
                .bindMoney(QStringLiteral("xhje"), 80)
                .bindNumber(QStringLiteral("kzk"), 8)
                .bind(QStringLiteral("kbz"), QStringLiteral("是"));
        });
    bench::fillRows(
        db,
        QStringLiteral("insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values(:reallsh,:khkh,:bcjf,:rq,:czy)"),
        cardBills, [&](Query& q, int i) {
            const int bill = i * 3;
            q.bind(QStringLiteral("reallsh"), billNumber(dayOf(bill), bill % kBillsADay))
                .bind(QStringLiteral("khkh"), cardNumber(bill * 31))
                .bindNumber(QStringLiteral("bcjf"), 6.4)
                .bindDate(QStringLiteral("rq"), dayOf(bill))
                .bind(QStringLiteral("czy"), QStringLiteral("收银员"));
        });
    bench::fillRows(db,
                    QStringLiteral("insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                                   "values(:ygxm,:xmmc,:sl,:dwtcje,:ztcje,:rq,:zdlsh,:xmdj)"),
                    kDays * kBillsADay * 2, [&](Query& q, int i) {
                        // Two rows to a bill, 219,000 in all: rows 0 and 1 go to bill 0, rows 2
                        // and 3 to bill 1.
                        const int bill = i / 2;
                        q.bind(QStringLiteral("ygxm"), QStringLiteral("王芳"))
                            .bind(QStringLiteral("xmmc"), itemName(i * 7))
                            .bindNumber(QStringLiteral("sl"), 1)
                            .bindMoney(QStringLiteral("dwtcje"), 0.5)
                            .bindMoney(QStringLiteral("ztcje"), 0.5)
                            .bindDateTime(QStringLiteral("rq"), dayOf(bill).startOfDay())
                            .bind(QStringLiteral("zdlsh"), billNumber(dayOf(bill), bill % kBillsADay))
                            .bindMoney(QStringLiteral("xmdj"), 10);
                    });
    // The stations the benchmark opens, one bill each.
    bench::fillRows(db,
                    QStringLiteral("insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf,bxfy,bxlfy,xhrs,fwy) "
                                   "values(:xh,:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:bxfy,:bxlfy,:xhrs,:fwy)"),
                    40, [](Query& q, int i) {
                        // Writes T0 to T39, the names openBill derives from n % 40; its update
                        // would match no row for a station left out here. Even stations have sfjf
                        // set and odd ones do not, so successive bills alternate between the two.
                        q.bindInt(QStringLiteral("xh"), i + 1)
                            .bind(QStringLiteral("fjh"), QStringLiteral("T%1").arg(i))
                            .bind(QStringLiteral("fjmc"), QStringLiteral("T%1 大厅").arg(i))
                            .bind(QStringLiteral("fjzt"), QStringLiteral("空闲"))
                            .bind(QStringLiteral("ftlx"), QStringLiteral("大厅"))
                            .bindInt(QStringLiteral("edrs"), 4)
                            .bindBool(QStringLiteral("sfjf"), i % 2 == 0)
                            .bindMoney(QStringLiteral("bxfy"), 20)
                            .bindMoney(QStringLiteral("bxlfy"), 30)
                            .bindInt(QStringLiteral("xhrs"), 4)
                            .bind(QStringLiteral("fwy"), QStringLiteral("王芳"));
                    });
}

// Counts the bills opened by both benchmarks on both backends. It is not reset when the library
// calls a benchmark function again with more iterations, so a KT number is not given twice in a
// run. openBill has already raised it on return: the bill just opened is iteration - 1.
int iteration = 0;

// Opens the next station with a bill of 30 lines (some of one item at one price, to be folded,
// one free, one taken back) and, unless told not to, picks it.
void openBill(Database& db, bool pick) {
    // Bill 0 takes T0 as KT00000000, and bill 40 takes T0 again as KT00000040. A station thus
    // comes round after 40 bills, and each iteration runs the checkout before the next bill is
    // opened.
    const int n = iteration++;
    const QString fjh = QStringLiteral("T%1").arg(n % 40);
    // Read once, so that the station and all its lines carry the same opening time, three hours
    // back, and pickStation reckons from the same moment.
    const QDateTime now = appclock::now();
    Query station(db, QStringLiteral("update ftb set fjzt= :z,zdlsh= :s,djsj= :d,rq= :r where fjh= :f"));
    station.bind(QStringLiteral("z"), QStringLiteral("占用"))
        .bind(QStringLiteral("s"), QStringLiteral("KT%1").arg(n, 8, 10, QLatin1Char('0')))
        .bindDateTime(QStringLiteral("d"), now.addSecs(-3 * 3600))
        .bindDateTime(QStringLiteral("r"), now.date().startOfDay())
        .bind(QStringLiteral("f"), fjh)
        .exec();
    // One statement serves all 30 lines. Each pass binds a fresh BillLine, so nothing set for one
    // line carries over to the next.
    Query line(db, billlines::insertOpenLineStatement());
    for (int k = 0; k < kBillLines; ++k) {
        billlines::BillLine l;
        l.fjh = fjh;
        l.fjmc = fjh + QStringLiteral(" 大厅");
        l.zdlsh = QStringLiteral("KT%1").arg(n, 8, 10, QLatin1Char('0'));
        l.rs = 4;
        l.djsj = now.addSecs(-3 * 3600);
        l.djrq = now.date().startOfDay();
        l.czy = QStringLiteral("点菜员");
        const int item = (n * 13 + k % 24) % kItems;
        l.xmmc = itemName(item);
        l.xmmcbz = l.xmmc + (k == 28   ? QStringLiteral("(赠单)")
                             : k == 29 ? QStringLiteral("(退单)")
                                       : QString());
        l.xl = subCategory(item);
        l.dl = item % 2 ? QStringLiteral("吧台") : QStringLiteral("厨部");
        l.sl = k == 29 ? -1 : 1 + k % 3;
        l.yfhdj = l.zkdj = 8 + item % 20;
        l.xsje = l.sl * l.yfhdj;
        // The free line keeps its full xsje but costs nothing after discount: in bill 0, two of
        // item 4 at 12 give 24 and 0.
        l.zkhje = k == 28 ? 0 : l.xsje;
        l.fwy = QStringLiteral("王芳");
        l.hbbz = QStringLiteral("N");
        billlines::bind(line, l);
        line.exec();
    }
    if (pick)
        cashierlist::pickStation(db, fjh, cashierlist::FeeRule::Hours, QStringLiteral("收银员"), now);
}

// Call this once the station has been picked: readShownBill is given no station number, so the
// request depends on what the pick has left in the database.
checkout::Request paidByCard(Database& db) {
    checkout::Request r;
    r.mode = paymentmodes::StoredValue;
    r.shown = checkout::readShownBill(db);
    // 7907 shares no factor with 100,000, so successive bills jump about the card table and a card
    // comes up again only after 100,000 of them. Iteration 13 gives 102,791 and so card M002791.
    r.cardNumber = cardNumber((iteration * 7907) % kCards);
    r.discountAmount = 1;
    r.operatorName = QStringLiteral("收银员");
    r.businessDate = appclock::today();
    r.branch = QStringLiteral("01");
    r.stockDecrement = true;
    r.now = appclock::now();
    return r;
}

void BM_Checkout(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillYear);
    if (!db)
        return;
    // Each benchmark works under an operator id of its own, 001 here and 002 in the other; the
    // bills of the past year carry 100 to 104 in their numbers.
    shared.operatorId = QStringLiteral("001");
    for (auto _ : state) {
        // Ordering, picking and reading the shown bill happen while the clock stands still, so
        // checkoutBill alone is measured.
        state.PauseTiming();
        openBill(*db, true);
        const checkout::Request r = paidByCard(*db);
        state.ResumeTiming();
        const checkout::Result result = checkout::checkoutBill(*db, r);
        // The bill holds 24 different items, so folding lines of one item cannot by itself bring
        // it below 20. A shorter result stops the run with an error instead of reporting a time
        // for a partial bill.
        if (result.lines.size() < 20) {
            state.SkipWithError("the bill was not settled whole");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PickAndCheckout(benchmark::State& state, Backend backend) {
    Database* db = bench::database(state, backend, fillYear);
    if (!db)
        return;
    shared.operatorId = QStringLiteral("002");
    for (auto _ : state) {
        state.PauseTiming();
        openBill(*db, false);
        state.ResumeTiming();
        // openBill has already advanced the counter, hence the 1 taken off to name the station it
        // has just opened.
        cashierlist::pickStation(*db, QStringLiteral("T%1").arg((iteration - 1) % 40),
                                 cashierlist::FeeRule::Hours, QStringLiteral("收银员"), appclock::now());
        // paidByCard runs inside the timed part here, so its readShownBill counts towards the
        // result, unlike in BM_Checkout.
        benchmark::DoNotOptimize(checkout::checkoutBill(*db, paidByCard(*db)));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// The second argument becomes part of the name, as in BM_Checkout/SQLite, so a filter can choose a
// backend as well as a benchmark.
BENCHMARK_CAPTURE(BM_Checkout, SQLite, Backend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PickAndCheckout, SQLite, Backend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Checkout, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PickAndCheckout, PostgreSQL, Backend::PostgreSQL)->Unit(benchmark::kMillisecond);
