#include "goods/goodsbills.h"
#include "rental/manualcharge.h"
#include "rental/recordvoid.h"
#include "tests/rental/recordrows.h"
#include "tests/support/dbfixture.h"
#include "tests/support/fourplaces.h"
#include "tests/support/pointcases.h"

using namespace recordtest;
using ridetest::addCard;
using ridetest::Card;
using ridetest::toldWhy;

// Voiding a consumption record and undoing the void: the money goes back to the card that
// paid it, the points the record booked and no others are taken back, the goods lines paid
// with it are deleted; what cannot be undone is refused with nothing written.
class RecordVoid : public RecordsDbTest {
protected:
    void SetUp() override {
        RecordsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::setCardType(db(), "月卡", 10, true);
        Card member;
        member.ye = 100;
        addCard(db(), member);
        addCard(db(), vehicleCard());
        addCard(db(), countCard(10));
    }

    double ye(const QString& khkh = "1001") { return cardNumber(db(), khkh, "ye"); }
    double yjf(const QString& khkh = "1001") { return cardNumber(db(), khkh, "yjf"); }
    VoidOutcome voidIt(const QString& djh) { return voidConsumption(db(), recordId(db(), djh)); }
    VoidOutcome undo(const QString& djh) { return unvoidConsumption(db(), recordId(db(), djh)); }
};

// A member ride with goods: the void gives back the whole debit, takes back its points and
// deletes the goods lines it paid; the undoing is then refused, as the lines are gone.
TEST_P(RecordVoid, MemberRideWithGoods) {
    const QString djh = memberRide(db(), "1001", 20, 8); // 100 -> 72, 2.8 points
    ASSERT_DOUBLE_EQ(ye(), 72);
    ASSERT_DOUBLE_EQ(yjf(), 2.8);
    ASSERT_EQ(goodsLines(db(), djh), 1);

    const VoidOutcome out = voidIt(djh);
    EXPECT_EQ(out.card, "1001");
    EXPECT_DOUBLE_EQ(out.money, 28);
    EXPECT_DOUBLE_EQ(out.points, 2.8);
    EXPECT_EQ(out.goodsLines, 1);
    EXPECT_DOUBLE_EQ(ye(), 100);
    EXPECT_NEAR(yjf(), 0, 1e-9);
    EXPECT_EQ(recordText(db(), djh, "sfzf"), "是");
    EXPECT_EQ(pointsRows(db(), djh, "是"), 1);
    EXPECT_EQ(goodsLines(db(), djh), 0);

    EXPECT_EQ(toldWhy([&] { undo(djh); }), kUnvoidGoodsGoneMessage);
    EXPECT_EQ(recordText(db(), djh, "sfzf"), "是");
    EXPECT_DOUBLE_EQ(ye(), 100);
    EXPECT_NEAR(yjf(), 0, 1e-9);
}

// Without goods the void is undone: the ride's debit and points come back as they were.
// A total of 12.125 debited 12.12 and raised the points by 1.21 (1.2125 rounded): the void
// gives back exactly those, and the undoing takes them again.
TEST_P(RecordVoid, MemberRideVoidedAndUndone) {
    const QString djh = memberRide(db(), "1001", 12.125);
    ASSERT_DOUBLE_EQ(ye(), 87.88);
    ASSERT_DOUBLE_EQ(yjf(), 1.21);

    voidIt(djh);
    EXPECT_DOUBLE_EQ(ye(), 100);
    EXPECT_NEAR(yjf(), 0, 1e-9);

    const VoidOutcome out = undo(djh);
    EXPECT_DOUBLE_EQ(out.money, 12.12);
    EXPECT_DOUBLE_EQ(ye(), 87.88);
    EXPECT_DOUBLE_EQ(yjf(), 1.21);
    EXPECT_EQ(recordText(db(), djh, "sfzf"), "否");
    EXPECT_EQ(pointsRows(db(), djh, "否"), 1);
    EXPECT_EQ(pointsRows(db(), djh, "是"), 0);
}

// A ride adds its points rounded once to two places, a manual consumption books them at four;
// the log keeps the four-place points of either, and a void takes back exactly what was added.
TEST_P(RecordVoid, PointsRoundedOnceAndTakenBackExactly) {
    int ride = 0;
    for (const pointcases::Case& c : pointcases::cases) {
        SCOPED_TRACE(QString("%1 at %2 %").arg(c.amount).arg(c.rate).toStdString());
        ridetest::setCardType(db(), "会员卡", c.rate, true);
        const QString djh = memberRide(db(), "1001", c.amount, 0, startedAt.addSecs(60 * ++ride));
        EXPECT_EQ(fourPlaces(yjf()), fourPlaces(c.ride));
        EXPECT_EQ(fourPlaces(scalar(db(), "select jf as expr1000 from js_jfb where djh= :d",
                                    [&](Query& q) { q.bind("d", djh); })),
                  fourPlaces(c.booked));
        EXPECT_EQ(fourPlaces(voidIt(djh).points), fourPlaces(c.ride));
        EXPECT_EQ(fourPlaces(yjf()), "0.0000");

        ManualConsumptionInput in;
        in.khkh = "1001";
        in.amount = in.discounted = c.amount;
        in.paymentMethod = "会员卡";
        in.balanceShown = ye();
        in.storedValueShown = true;
        const QString manual =
            saveManualConsumption(db(), in, *readManualCard(db(), "1001"), "管理员", settledAt).djh;
        EXPECT_EQ(fourPlaces(yjf()), fourPlaces(c.booked));
        EXPECT_EQ(fourPlaces(voidIt(manual).points), fourPlaces(c.booked));
        EXPECT_EQ(fourPlaces(yjf()), "0.0000");
        EXPECT_EQ(fourPlaces(ye()), "100.0000");
    }

    // A ride booked before the rows kept their increment raised the card by its four-place
    // points rounded to two: its void takes that back.
    ridetest::setCardType(db(), "会员卡", 0.5, true);
    const QString old = memberRide(db(), "1001", 25.01, 0, startedAt.addSecs(60 * ++ride));
    Query q(db(), "update js_jfb set yjfzj= :none where djh= :d");
    q.bindNull("none").bind("d", old).exec();
    Query card(db(), "update fkb set yjf= :old where khkh= :k");
    card.bindNumber("old", 0.12).bind("k", "1001").exec();
    EXPECT_EQ(fourPlaces(voidIt(old).points), "0.1200");
    EXPECT_EQ(fourPlaces(yjf()), "0.0000");
}

// Only the record's own points rows move: another ride of the card keeps its points, and a
// goods bill deleted after the ride (its negative row carries the ride's number) is counted
// as booked, so the card ends with the other ride's points alone.
TEST_P(RecordVoid, PointsExactlyAsBooked) {
    const QString first = memberRide(db(), "1001", 20, 8);                         // +2.8
    const QString second = memberRide(db(), "1001", 30, 0, startedAt.addSecs(60)); // +3
    goodsbills::BillRow bill;
    bill.djh = first;
    bill.khkh = "1001";
    bill.khmc = "张三";
    bill.drq = settledAt.date();
    bill.sfjz = "是";
    bill.sfczk = "是";
    goodsbills::deleteBill(db(), bill, "管理员"); // 8 back, -0.8 points, the record's total 20
    ASSERT_DOUBLE_EQ(ye(), 100 - 20 - 30);
    ASSERT_NEAR(yjf(), 5, 1e-9);

    const VoidOutcome out = voidIt(first);
    EXPECT_DOUBLE_EQ(out.money, 20) << "the total the record holds now";
    EXPECT_NEAR(out.points, 2, 1e-9);
    EXPECT_DOUBLE_EQ(ye(), 70);
    EXPECT_NEAR(yjf(), 3, 1e-9);
    EXPECT_EQ(pointsRows(db(), first, "是"), 2);
    EXPECT_EQ(pointsRows(db(), second, "否"), 1);
    EXPECT_EQ(recordText(db(), second, "sfzf"), "否");
}

// A record that booked no points changes none, whatever the type's rate is now; a period
// card's ride took no money and gives none back, but its points go.
TEST_P(RecordVoid, NoPointsNoMoney) {
    ridetest::setCardType(db(), "会员卡", 0, true);
    const QString djh = memberRide(db(), "1001", 10);
    ridetest::setCardType(db(), "会员卡", 10, true);
    voidIt(djh);
    EXPECT_DOUBLE_EQ(ye(), 100);
    EXPECT_DOUBLE_EQ(yjf(), 0);

    Card month;
    month.khkh = "M01";
    month.klx = "月卡";
    month.ye = 0;
    addCard(db(), month);
    const QString period = memberRide(db(), "M01", 15, 0, startedAt, "月卡");
    ASSERT_DOUBLE_EQ(yjf("M01"), 1.5);
    const VoidOutcome out = voidIt(period);
    EXPECT_EQ(out.card, "");
    EXPECT_DOUBLE_EQ(ye("M01"), 0);
    EXPECT_NEAR(yjf("M01"), 0, 1e-9);
}

// A vehicle ride was paid at the desk: its void and undoing change no card, only the record.
TEST_P(RecordVoid, VehicleRide) {
    const QString djh = vehicleRide(db(), 35);
    const VoidOutcome out = voidIt(djh);
    EXPECT_EQ(out.card, "");
    EXPECT_DOUBLE_EQ(ye("V01"), 0);
    EXPECT_EQ(recordText(db(), djh, "sfzf"), "是");
    undo(djh);
    EXPECT_EQ(recordText(db(), djh, "sfzf"), "否");
    EXPECT_DOUBLE_EQ(ye("V01"), 0);
}

// A count card's uses go back and are taken again.
TEST_P(RecordVoid, CountCharge) {
    const QString djh = countCharge(db(), 2);
    ASSERT_DOUBLE_EQ(ye("C01"), 8);
    EXPECT_DOUBLE_EQ(voidIt(djh).money, 2);
    EXPECT_DOUBLE_EQ(ye("C01"), 10);
    undo(djh);
    EXPECT_DOUBLE_EQ(ye("C01"), 8);
}

// A manual consumption voided and the void undone, on a member card paying a four-decimal
// amount at its discount and on a temporary card paying at the desk: the void gives back
// exactly what the save took and the undoing takes it again, the balance, the points and the
// record each back to the figure of the moment, while an earlier consumption of the card
// keeps its points.
TEST_P(RecordVoid, ManualConsumptionVoidedAndUndone) {
    addTemporaryType(db(), 5);
    addCard(db(), temporaryCard()); // T01: 30 on it, paid at the desk
    Query points(db(), "update fkb set yjf= :yjf");
    points.bindNumber("yjf", 2.5).exec();

    const struct {
        const char* what;
        QString khkh;
        double kzk;     // the card's discount, as the window applies it
        double amount;  // 消费金额
        QString method; // 收款方式
        QString card;   // whose balance the void credits
        QString taken;  // what the stored value pays
        QString pointsTaken;
    } cases[] = {
        // 8 tenths of 12.3457 is 9.87656: the record and the debit keep 9.8766, the points
        // 10 % of the amount as it is.
        {"member card", "1001", 8, 12.3457, "会员卡", "1001", "9.8766", "0.9877"},
        {"temporary card", "T01", 10, 12.3456, "现金", "", "0.0000", "0.6173"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto save = [&](double amount) {
            ManualConsumptionInput in;
            in.khkh = c.khkh;
            in.kzk = c.kzk;
            in.amount = amount;
            in.discounted = c.kzk / 10 * amount; // as the window computes it, not rounded
            in.paymentMethod = c.method;
            in.balanceShown = ye(c.khkh);
            in.storedValueShown = c.method == "会员卡";
            return saveManualConsumption(db(), in, *readManualCard(db(), c.khkh), "管理员", settledAt).djh;
        };
        const QString earlier = save(1.1);
        const QString yeBefore = fourPlaces(ye(c.khkh)), yjfBefore = fourPlaces(yjf(c.khkh));
        const QString djh = save(c.amount);
        const QString yeAfter = fourPlaces(ye(c.khkh)), yjfAfter = fourPlaces(yjf(c.khkh));
        EXPECT_EQ(fourPlaces(ye(c.khkh) + c.taken.toDouble()), yeBefore);
        EXPECT_EQ(fourPlaces(yjf(c.khkh) - c.pointsTaken.toDouble()), yjfBefore);

        const VoidOutcome voided = voidIt(djh);
        EXPECT_EQ(voided.card, c.card);
        EXPECT_EQ(fourPlaces(voided.money), c.taken);
        EXPECT_EQ(fourPlaces(voided.points), c.pointsTaken);
        EXPECT_EQ(voided.goodsLines, 0);
        EXPECT_EQ(fourPlaces(ye(c.khkh)), yeBefore);
        EXPECT_EQ(fourPlaces(yjf(c.khkh)), yjfBefore);
        EXPECT_EQ(recordText(db(), djh, "sfzf"), "是");
        EXPECT_EQ(pointsRows(db(), djh, "是"), 1);
        EXPECT_EQ(pointsRows(db(), djh, "否"), 0);
        EXPECT_EQ(recordText(db(), earlier, "sfzf"), "否");
        EXPECT_EQ(pointsRows(db(), earlier, "否"), 1);

        const VoidOutcome undone = unvoidConsumption(db(), recordId(db(), djh));
        EXPECT_EQ(undone.card, c.card);
        EXPECT_EQ(fourPlaces(undone.money), c.taken);
        EXPECT_EQ(fourPlaces(undone.points), c.pointsTaken);
        EXPECT_EQ(fourPlaces(ye(c.khkh)), yeAfter);
        EXPECT_EQ(fourPlaces(yjf(c.khkh)), yjfAfter);
        EXPECT_EQ(recordText(db(), djh, "sfzf"), "否");
        EXPECT_EQ(pointsRows(db(), djh, "否"), 1);
        EXPECT_EQ(pointsRows(db(), djh, "是"), 0);
    }
    EXPECT_EQ(fourPlaces(ye("T01")), "30.0000") << "a card paid at the desk keeps its balance";
}

// Each refusal tells why and writes nothing: the card, the points log and the record stay.
TEST_P(RecordVoid, Refusals) {
    const auto run = [this](const char* statement, const QDateTime& at = {}) {
        Query q(db(), statement);
        if (QString::fromLatin1(statement).contains(":k"))
            q.bind("k", "1001");
        if (QString::fromLatin1(statement).contains(":n"))
            q.bind("n", "N1001");
        if (at.isValid())
            q.bindDateTime("at", at);
        q.exec();
    };
    struct Case {
        const char* what;
        std::function<void(const QString& djh)> arrange;
        bool undoing;
        QString told;
    };
    const QString gone = kVoidCardGoneMessage.arg("1001");
    const Case cases[] = {
        {"voided twice", [&](const QString& djh) { voidIt(djh); }, false, kAlreadyVoidedMessage},
        {"undone while not voided", [](const QString&) {}, true, kNotVoidedMessage},
        {"card refunded", [&](const QString&) { run("delete from fkb where khkh= :k"); }, false, gone},
        {"card reissued under a new number",
         [&](const QString&) {
             run("update fkb set khkh= :n where khkh= :k");
             run("update js_jfb set khkh= :n where khkh= :k");
         },
         false, gone},
        {"its number issued again since",
         [&](const QString&) { run("update fkb set bkrq= :at where khkh= :k", settledAt.addSecs(3600)); },
         false, gone},
        {"refunded since, as the refund log says",
         [&](const QString&) { run("insert into tkb(khkh,rq) values(:k, :at)", settledAt.addSecs(60)); },
         false, gone},
        {"undone after the card was refunded",
         [&](const QString& djh) {
             voidIt(djh);
             run("delete from fkb where khkh= :k");
         },
         true, kUnvoidCardGoneMessage.arg("1001")},
        {"undone when the balance no longer holds the debit",
         [&](const QString& djh) {
             voidIt(djh);
             run("update fkb set ye= 5 where khkh= :k");
         },
         true, kUnvoidBalanceMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"js_jsmxb", "js_jfb", "tkb"})
            Query(db(), QStringLiteral("delete from ") + QString::fromLatin1(table)).exec();
        run("delete from fkb where khkh= :k or khkh= :n");
        Card member;
        member.ye = 100;
        addCard(db(), member);
        const QString djh = memberRide(db(), "1001", 20);
        c.arrange(djh);
        const QString before = recordText(db(), djh, "sfzf");
        const double yeBefore = scalar(db(), "select sum(ye) as expr1000 from fkb");
        const double yjfBefore = scalar(db(), "select sum(yjf) as expr1000 from fkb");
        const int voidedRows = pointsRows(db(), djh, "是");

        EXPECT_EQ(toldWhy([&] { c.undoing ? undo(djh) : voidIt(djh); }), c.told);
        EXPECT_EQ(recordText(db(), djh, "sfzf"), before);
        EXPECT_DOUBLE_EQ(scalar(db(), "select sum(ye) as expr1000 from fkb"), yeBefore);
        EXPECT_DOUBLE_EQ(scalar(db(), "select sum(yjf) as expr1000 from fkb"), yjfBefore);
        EXPECT_EQ(pointsRows(db(), djh, "是"), voidedRows);
    }
}

// A record that is gone (system initialisation deleted it) is told, not voided.
TEST_P(RecordVoid, RecordGone) {
    EXPECT_EQ(toldWhy([&] { voidConsumption(db(), 4711); }), kRecordGoneMessage);
}

VQ_DB_TESTS(RecordVoid);
