/*
 * Settles a member card's ride against a test database and checks each table the settlement
 * touches. riding() stores a card that is out on a ride and returns the input its dialog would
 * hold; settle() passes that input to settleMemberRide with a fixed operator and time. riding()
 * has to come first, because settling needs the card's row. Between the two, tests change the
 * input or the rows, as an operator or another desk would. Afterwards they read the ride record
 * (js_jsmxb), the card (fkb), the points log (js_jfb) and the goods lines (js_spxhmxb), and a
 * refused or failed settlement must leave these as they were.
 */
#include "rental/points.h"
#include "rental/settlement.h"
#include "tests/rental/ridecards.h"
#include "tests/support/dbfixture.h"

using namespace ridetest;

namespace {

// The two times are 41 minutes apart, which the dialog shows as 0.7 hours (41 / 60 = 0.683).
const QDateTime rideStart(QDate(2026, 12, 16), QTime(9, 19, 0));
// Serves both as the end of the ride and as the time of settling, so the record's jssj and rq are
// expected to be equal, and record numbers come out the same on every run.
const QDateTime swipe(QDate(2026, 12, 16), QTime(10, 0, 0));

} // namespace

// Fixture for the member settlement tests. Its helpers share one card, 1001: riding() inserts it,
// settle() ends its ride and card() reads it back. A test calls riding() once and varies copies of
// the input, since a second call would insert the same card again.
class MemberSettlement : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The number is the points rate in percent: at 10 a total of 12.125 earns 1.2125 points,
        // at 5 a total of 14.6 earns 0.73.
        setCardType(db(), "会员卡", 10, true);
        setCardType(db(), "月卡", 5, true);
        shared.operatorId = "001";
    }

    // A riding card and what its dialog shows after 41 minutes: fee 12, 8 tenths, goods 6.5.
    MemberSettlementInput riding(const QString& klx = "会员卡", double ye = 100) {
        Card c;
        c.klx = klx;
        c.ye = ye;
        c.sfzy = "是";
        c.kssj = rideStart;
        c.sdf = "是"; // locked once; the settlement unlocks it
        c.sdsj = swipe;
        c.bzsm = "借了头盔";
        addCard(db(), c);
        MemberSettlementInput in;
        in.khkh = c.khkh;
        in.khmc = c.khmc;
        in.klx = klx;
        in.sflb = "单车";
        in.remark = "备注";
        // The discount counts in tenths: 12 x 8 / 10 = 9.6, the discounted fee and, without goods,
        // the total.
        in.kzk = 8;
        in.hours = 0.7;
        in.timeFee = 12;
        in.discounted = 9.6;
        in.goods = 0;
        in.total = 9.6;
        in.riders = 1;
        // The refusal check sees only the input, so this is the balance it compares the total
        // with. The settlement itself goes by the balance in the card's row, which a test may
        // change after this point.
        in.balanceShown = ye;
        // Must equal the card's kssj, or the settlement takes the ride for another one and refuses
        // it.
        in.shownStart = rideStart;
        in.end = swipe;
        return in;
    }

    SettlementResult settle(const MemberSettlementInput& in) {
        return settleMemberRide(db(), in, "管理员", swipe);
    }

    // Reads the row afresh at each call and returns the query already standing on it, so call it
    // again after a settlement instead of keeping an earlier result.
    Query card(const QString& khkh = "1001") {
        Query q(db(), "select * from fkb where khkh= :khkh");
        q.bind("khkh", khkh);
        q.exec();
        EXPECT_TRUE(q.next());
        return q;
    }
};

TEST_P(MemberSettlement, WritesTheRecordEndsTheRideAndBooksThePoints) {
    MemberSettlementInput in = riding();
    in.total = 12.125; // typed by the operator: only the total counts
    const SettlementResult r = settle(in);
    // The number is made of XH, the day 261216, 001 as in the operator's id, and 00001 for the
    // first record.
    EXPECT_EQ(r.djh, "XH26121600100001");
    EXPECT_DOUBLE_EQ(r.balanceBefore, 100);
    // The result and the record subtract the unrounded total, 100 - 12.125 = 87.875. The card is
    // debited the rounded 12.12 and so holds 87.88 further down; the two figures are not
    // interchangeable.
    EXPECT_DOUBLE_EQ(r.balanceAfter, 87.875);

    Query rec(db(), "select * from js_jsmxb");
    rec.exec();
    ASSERT_TRUE(rec.next());
    EXPECT_EQ(rec.text("djh"), r.djh);
    EXPECT_EQ(rec.text("khkh"), "1001");
    EXPECT_EQ(rec.text("khmc"), "张三");
    EXPECT_EQ(rec.text("klx"), "会员卡");
    EXPECT_EQ(rec.number("kzk"), 8);
    EXPECT_EQ(rec.text("sflb"), "单车");
    EXPECT_EQ(rec.dateTime("kssj"), rideStart);
    EXPECT_EQ(rec.dateTime("jssj"), swipe);
    EXPECT_DOUBLE_EQ(rec.number("sc"), 0.7);
    EXPECT_DOUBLE_EQ(rec.number("zje"), 12);
    EXPECT_DOUBLE_EQ(rec.number("zkhje"), 9.6);
    EXPECT_DOUBLE_EQ(rec.number("yye"), 100);
    EXPECT_DOUBLE_EQ(rec.number("xye"), 87.875) << "the stored balance less the whole total";
    EXPECT_DOUBLE_EQ(rec.number("zjer"), 12.125);
    EXPECT_EQ(rec.dateTime("rq"), swipe);
    EXPECT_EQ(rec.date("drq"), swipe.date());
    EXPECT_EQ(rec.text("czy"), "管理员");
    EXPECT_EQ(rec.text("kbz"), "是");
    EXPECT_EQ(rec.text("bzsm"), "备注");
    EXPECT_EQ(rec.text("skfs"), "会员卡");
    EXPECT_EQ(rec.text("sfzf"), "否");
    // One settlement writes exactly one record.
    EXPECT_FALSE(rec.next());

    Query c = card();
    EXPECT_DOUBLE_EQ(c.number("ye"), 87.88) << "12.125 debits 12.12: half to even at two decimals";
    EXPECT_EQ(c.text("sfzy"), "否");
    EXPECT_EQ(c.text("sdf"), "否");
    for (const char* empty : {"kssj", "sdsj", "yjrq"})
        EXPECT_TRUE(c.isNull(empty)) << empty << ": NULL, never an empty text";
    for (const char* cleared : {"bzsm", "cx", "czy", "xmz", "sfzhz", "lxdh"})
        EXPECT_EQ(c.text(cleared), "") << cleared;
    EXPECT_DOUBLE_EQ(c.number("yjf"), 1.21) << "12.125 x 10 % = 1.2125, raised by 1.21";

    Query p(db(), "select * from js_jfb");
    p.exec();
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.text("djh"), r.djh) << "the points row names its record";
    EXPECT_DOUBLE_EQ(p.number("xhje"), 12.125);
    EXPECT_DOUBLE_EQ(p.number("jf"), 1.2125) << "the log keeps the points unrounded";
    EXPECT_EQ(p.date("drq"), swipe.date());
    EXPECT_EQ(p.text("czy"), "管理员");
    EXPECT_EQ(p.text("sfzf"), "否");
}

// A period card has no stored value: zero amounts, balance 0, points on the total shown.
TEST_P(MemberSettlement, PeriodCardRecordsNoAmounts) {
    // With a balance of 0 the total of 14.6 (9.6 for the ride and 5 for goods) would be refused on
    // a stored-value card, so passing the check below depends on the card type alone.
    MemberSettlementInput in = riding("月卡", 0);
    in.goods = 5;
    in.goodsLines = {addGoodsLine(db(), "1001", 5)};
    in.total = 14.6;
    EXPECT_TRUE(memberSettlementRefusal(in).isEmpty()) << "no balance check for a period card";
    settle(in);
    Query rec(db(), "select * from js_jsmxb");
    rec.exec();
    ASSERT_TRUE(rec.next());
    for (const char* zero : {"zje", "zkhje", "yye", "xye", "spzkhje", "zjer"})
        EXPECT_EQ(rec.number(zero), 0) << zero;
    EXPECT_EQ(card().number("ye"), 0);
    Query p(db(), "select * from js_jfb");
    p.exec();
    ASSERT_TRUE(p.next());
    // Points still come from the total in the input, 14.6 x 5 % = 0.73, although the record's own
    // amounts are all 0.
    EXPECT_DOUBLE_EQ(p.number("jf"), 0.73);
}

// The goods paid are exactly the lines whose amounts were shown: a line posted since the
// swipe, another card's line and a settled line stay as they were.
TEST_P(MemberSettlement, PaysExactlyTheGoodsLinesShown) {
    MemberSettlementInput in = riding();
    const qint64 first = addGoodsLine(db(), "1001", 4);
    const qint64 second = addGoodsLine(db(), "1001", 2.5);
    const qint64 settledBefore = addGoodsLine(db(), "1001", 9, "是");
    const qint64 otherCard = addGoodsLine(db(), "2002", 3);
    in.goods = 6.5;
    in.goodsLines = {first, second};
    // 9.6 for the ride and 6.5 for the two lines make 16.1, which leaves 83.9 of the card's 100.
    in.total = 16.1;
    // Posted after the input was filled, so its id is not in goodsLines. Settling by card number
    // instead of by id would wrongly pay this line as well.
    const qint64 postedSinceTheSwipe = addGoodsLine(db(), "1001", 7);
    const QString djh = settle(in).djh;

    Query q(db(), "select * from js_spxhmxb order by iid");
    q.exec();
    // Only the two lines shown take the ride's record number; the other three keep the number they
    // were posted with.
    const QMap<qint64, std::pair<QString, QString>> expected = {
        {first, {"是", djh}},
        {second, {"是", djh}},
        {settledBefore, {"是", "SP26121600100001"}},
        {otherCard, {"否", "SP26121600100001"}},
        {postedSinceTheSwipe, {"否", "SP26121600100001"}},
    };
    while (q.next()) {
        // An id missing from the map yields two empty texts, so an unexpected row fails the
        // comparisons below.
        const auto [sfjz, lineDjh] = expected.value(q.integer("iid"));
        EXPECT_EQ(q.text("sfjz"), sfjz) << q.integer("iid");
        EXPECT_EQ(q.text("djh"), lineDjh) << q.integer("iid");
    }
    EXPECT_DOUBLE_EQ(card().number("ye"), 83.9);
}

// A line that another desk settled after the swipe would be paid twice: nothing is written.
TEST_P(MemberSettlement, GoodsSettledElsewhereStopsTheSettlement) {
    MemberSettlementInput in = riding();
    const qint64 line = addGoodsLine(db(), "1001", 4);
    in.goods = 4;
    in.goodsLines = {line};
    in.total = 13.6;
    // Marks the line as settled after the input has been built, as another desk would while this
    // dialog is still open.
    Query elsewhere(db(), "update js_spxhmxb set sfjz= :t0 where iid= :iid");
    elsewhere.bind("t0", "是").bindInt("iid", line);
    elsewhere.exec();
    // Caught by hand because the test needs the operation named in the error, not just its type.
    try {
        settle(in);
        FAIL() << "settled";
    } catch (const SettlementError& e) {
        EXPECT_EQ(e.operation(), "结算挂账商品");
    }
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(card().text("sfzy"), "是");
}

// A goods amount of 0 leaves the card's open lines alone.
TEST_P(MemberSettlement, NoGoodsAmountLeavesOpenLines) {
    MemberSettlementInput in = riding();
    // The line is listed but the goods amount stays 0, and the amount decides: the line remains
    // open.
    in.goodsLines = {addGoodsLine(db(), "1001", 4)};
    settle(in);
    Query q(db(), "select * from js_spxhmxb");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("sfjz"), "否");
}

TEST_P(MemberSettlement, RefusalsBeforeAnyWrite) {
    // One stored card serves all cases; each case changes its own copy of the input.
    const MemberSettlementInput base = riding();
    const struct {
        const char* what;
        std::function<void(MemberSettlementInput&)> change;
        QString message;
    } cases[] = {
        {"no card number", [](MemberSettlementInput& in) { in.khkh.clear(); }, "卡号不能为空！"},
        {"negative total", [](MemberSettlementInput& in) { in.total = -0.01; }, kNegativeTotalMessage},
        {"total above the balance", [](MemberSettlementInput& in) { in.total = 100.01; },
         kBalanceBelowTotalMessage},
        {"total equal to the balance", [](MemberSettlementInput& in) { in.total = 100; }, ""},
        {"a period card over its balance",
         [](MemberSettlementInput& in) {
             in.klx = "年卡";
             in.total = 500;
         },
         ""},
        {"time fee below 0", [](MemberSettlementInput& in) { in.timeFee = -1; }, kNegativeTimeFeeMessage},
        {"discount below 0", [](MemberSettlementInput& in) { in.kzk = -8; }, kNegativeDiscountMessage},
    };
    for (const auto& c : cases) {
        MemberSettlementInput in = base;
        c.change(in);
        EXPECT_EQ(memberSettlementRefusal(in), c.message) << c.what;
        // Cases with an empty message are accepted and are not settled here, which keeps the
        // record count at 0 below. For the others settle() must throw by itself, without the
        // refusal having been asked for first.
        if (!c.message.isEmpty()) {
            EXPECT_THROW(settle(in), UserError) << c.what;
        }
    }
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
}

// The ride shown is settled only while the card still rides from the start shown: the same
// dialog confirmed again (another desk's dialog of the same ride), or a dialog of a ride since
// ended and started again, is refused and writes nothing.
TEST_P(MemberSettlement, SettlesOnlyTheRideShown) {
    const MemberSettlementInput in = riding();
    settle(in);
    // Confirms the same input once more and expects the state left by the first settlement: one
    // record, one points row and 100 - 9.6 = 90.4 on the card. The last check makes sure that the
    // refusal leaves no transaction open.
    const auto expectRefused = [&](const char* what) {
        EXPECT_EQ(toldWhy([&] { settle(in); }), kRideSettledElsewhereMessage) << what;
        EXPECT_EQ(rowCount("js_jsmxb"), 1) << what;
        EXPECT_EQ(rowCount("js_jfb"), 1) << what;
        EXPECT_DOUBLE_EQ(card().number("ye"), 90.4) << what;
        EXPECT_FALSE(db().inTransaction());
    };
    expectRefused("settled already");
    EXPECT_EQ(card().text("sfzy"), "否");

    // The card rides again, so its riding flag alone would let the old dialog through. Only the
    // start, 60 seconds later, tells the two rides apart.
    Query again(db(), "update fkb set sfzy= :s,kssj= :k where khkh= :khkh");
    again.bind("s", "是").bindDateTime("k", rideStart.addSecs(60)).bind("khkh", "1001");
    again.exec();
    expectRefused("started again since");
    EXPECT_EQ(card().text("sfzy"), "是") << "the new ride goes on";
    EXPECT_EQ(card().dateTime("kssj"), rideStart.addSecs(60));
}

// The card's own balance counts, read with its row locked: a top-up since the swipe is in the
// record's balances; a charge elsewhere that leaves too little refuses the settlement.
TEST_P(MemberSettlement, TheCardsBalanceAtTheDebitCounts) {
    MemberSettlementInput in = riding();
    const auto setBalance = [this](double ye) {
        Query q(db(), "update fkb set ye= :ye where khkh= :khkh");
        q.bindMoney("ye", ye).bind("khkh", "1001");
        q.exec();
    };
    setBalance(5); // the dialog shows 100; 9.6 is due
    // The input still says 100, which would cover the 9.6, so this refusal can only come from the
    // balance in the card's row.
    EXPECT_EQ(toldWhy([&] { settle(in); }), kBalanceBelowTotalMessage);
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(card().text("sfzy"), "是");
    EXPECT_EQ(card().number("ye"), 5);

    setBalance(150);
    const SettlementResult r = settle(in);
    EXPECT_DOUBLE_EQ(r.balanceBefore, 150);
    EXPECT_DOUBLE_EQ(r.balanceAfter, 140.4);
    Query rec(db(), "select * from js_jsmxb");
    rec.exec();
    ASSERT_TRUE(rec.next());
    EXPECT_DOUBLE_EQ(rec.number("yye"), 150);
    EXPECT_DOUBLE_EQ(rec.number("xye"), 140.4);
    EXPECT_DOUBLE_EQ(card().number("ye"), 140.4);
    // The receipt is built from the input alone, without the database. The balance found at the
    // debit has to be put in first, or the receipt would start from the 100 of the swipe.
    in.balanceShown = r.balanceBefore; // as the dialog prints it
    const ReportRow receipt = memberSettlementReceipt(in);
    EXPECT_DOUBLE_EQ(receipt.value("ye").toDouble(), 150);
    EXPECT_DOUBLE_EQ(receipt.value("lastye").toDouble(), 140.4);
}

// A failure in any operation rolls the whole settlement back and names the operation.
// A failure in any operation rolls the whole settlement back and names the operation.
TEST_P(MemberSettlement, FailureInTheMiddleWritesNothing) {
    MemberSettlementInput in = riding();
    in.goods = 4;
    in.goodsLines = {addGoodsLine(db(), "1001", 4)};
    in.total = 13.6;
    // The points come after the record and the card: the first write fails too.
    for (const auto& [table, operation] : {std::pair{"js_jfb", "记录积分"}, {"js_jsmxb", "写入消费记录"}}) {
        SCOPED_TRACE(table);
        // The fault lasts as long as this object, to the end of the pass. The checks below only
        // read, so they work while it is in place.
        FailingInserts failing(db(), table);
        try {
            settle(in);
            ADD_FAILURE() << "settled";
        } catch (const SettlementError& e) {
            EXPECT_EQ(e.operation(), operation);
            EXPECT_EQ(
                e.text(),
                QStringLiteral("结算没有完成，已全部撤销。出错的操作：%1\n数据库操作失败，请核对数据后重试！")
                    .arg(QString::fromUtf8(operation)))
                << "the database's own words stay out of it";
        }
        // With js_jfb failing, the record and the card had already been written, so these checks
        // prove a rollback and not merely an early stop.
        EXPECT_EQ(rowCount("js_jsmxb"), 0);
        EXPECT_EQ(rowCount("js_jfb"), 0);
        Query c = card();
        EXPECT_EQ(c.text("sfzy"), "是") << "the card still rides";
        EXPECT_EQ(c.number("ye"), 100);
        EXPECT_EQ(c.number("yjf"), 0);
        EXPECT_EQ(c.dateTime("kssj"), rideStart);
        Query g(db(), "select * from js_spxhmxb");
        g.exec();
        ASSERT_TRUE(g.next());
        EXPECT_EQ(g.text("sfjz"), "否");
        EXPECT_FALSE(db().inTransaction());
    }
    // The number ends in 00001 again: the two failed attempts used up no record number.
    EXPECT_EQ(settle(in).djh, "XH26121600100001") << "and it settles once the fault is gone";
}

TEST_P(MemberSettlement, PointsRateZeroOrMissingBooksNothing) {
    Card c;
    c.klx = "散客卡"; // no row in fyklxb
    addCard(db(), c);
    // Sets the type's rate to 0, so the loop covers both a rate of zero and a type without a row.
    setCardType(db(), "会员卡", 0, true);
    for (const char* klx : {"会员卡", "散客卡"})
        EXPECT_EQ(bookPoints(db(), {"1001", "张三", klx, 50, "管理员", swipe.date(), "XH1", {}},
                             PointsIncrement::Rounded),
                  0);
    EXPECT_EQ(rowCount("js_jfb"), 0);
    EXPECT_EQ(card().number("yjf"), 0);
    // The rate follows the type passed in, not the one stored on the card, which is still 散客卡: 0.5
    // x 3 % = 0.015.
    setCardType(db(), "会员卡", 3, true);
    EXPECT_DOUBLE_EQ(bookPoints(db(), {"1001", "张三", "会员卡", 0.5, "管理员", swipe.date(), "", {}},
                                PointsIncrement::Exact),
                     0.015);
    EXPECT_DOUBLE_EQ(card().number("yjf"), 0.015) << "the manual consumption adds them unrounded";
}

// GoogleTest runs a TEST_P suite only once it is instantiated with parameters, so a new fixture
// needs a line like this of its own.
VQ_DB_TESTS(MemberSettlement);
