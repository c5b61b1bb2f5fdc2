#include "goods/goodsbills.h"
#include "rental/recordvoid.h"
#include "tests/rental/recordrows.h"
#include "tests/support/dbfixture.h"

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
