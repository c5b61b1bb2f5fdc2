#include "cashier/orderentry.h"
#include "cashier/paymentmodes.h"
#include "tests/cards/ledger.h"
#include "tests/cashier/billfixture.h"
#include "tests/support/twodesks.h"

// Two desks of one operator at the same moment: both open one free station, each opens one of
// its own, or one adds a line to a bill that the other checks out. A station is opened once,
// the desk that loses is told, no serial is taken twice, and no line is left on a station that
// has no bill.
class OrderEntryTwoDesks : public StationBillTest {
protected:
    void SetUp() override {
        StationBillTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* fjh : {"B01", "D0", "D1"}) {
            Query q(db(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf) values(:xh,:f,:m,:z,:t,:e,:s)");
            q.bindInt("xh", int(rowCount("ftb")) + 1).bind("f", fjh).bind("m", QString(fjh) + " 包厢");
            q.bind("z", "空闲").bind("t", "包厢").bindInt("e", 8).bindBool("s", false).exec();
        }
    }
};

TEST_P(OrderEntryTwoDesks, OneStationOpenedOnce) {
    const int rounds = twodesks::rounds();
    const QDateTime now = clock.now();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [now](Database& desk, int index, int) {
            orderentry::openStation(desk, index == 0 ? "D0" : "D1", {"2", "王芳", "", now.date(), now});
            orderentry::openStation(desk, "B01", {"4", "李明", "", now.date(), now});
        },
        [this](int) {
            for (const char* fjh : {"B01", "D0", "D1"}) {
                Query q(db(), "update ftb set fjzt= :z,zdlsh= :e where fjh= :f");
                q.bind("z", "空闲").bind("e", "").bind("f", fjh).exec();
            }
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds) << "B01 opened once a round";
    for (const auto& d : desks)
        for (const QString& told : d.refusals)
            EXPECT_EQ(told, orderentry::kNotFreeMessage);
    EXPECT_EQ(desks[0].refusals.size() + desks[1].refusals.size(), rounds);
    const QStringList serials = ledger::column(db(), "select zdlsh as v from zdlshb");
    EXPECT_EQ(serials.size(), 3 * rounds) << "each desk's own station and B01, every round";
    EXPECT_EQ(ledger::repeated(serials), 0);
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select number as v from bill_numbers")), 0);
}

// Desk 0 checks out A01's bill as picked while desk 1 orders one more line on it: the line is
// either refused (the bill is gone) or stays open on the station, which then stays occupied.
TEST_P(OrderEntryTwoDesks, ALineOrderedWhileTheBillIsCheckedOut) {
    const int rounds = twodesks::rounds();
    checkout::Request shown;
    orderentry::Station a01;
    int lineOnAFreeStation = 0;
    int openedWithTheLine = 0;
    const auto lookBack = [&] {
        const qint64 open = qint64(number("select count(*) as v from ftxhmxlsb where fjh= :k", "A01"));
        if (stationState("A01") == "空闲" && open > 0)
            ++lineOnAFreeStation;
        openedWithTheLine += open == 1 && stationState("A01") == "占用";
    };
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int) {
            if (index == 0)
                checkout::checkoutBill(desk, shown);
            else
                orderentry::addLine(desk, a01, "茶水", 1, orderentry::LineKind::Ordered, "点单员");
        },
        [&](int round) {
            if (round > 0)
                lookBack();
            for (const char* table : {"ftjzmxlsb", "zbjzfjb", "ftxhmxlsb"})
                db().execute(QStringLiteral("delete from ") + table);
            Query station(db(), "update ftb set fjzt= :z,zdlsh= :s where fjh= :f");
            station.bind("z", "占用")
                .bind("s", QStringLiteral("KT%1").arg(round, 4, 10, QChar('0')))
                .bind("f", "A01");
            station.exec();
            addBillOfA01();
            pick("A01");
            shown = request(paymentmodes::Cash);
            a01 = *orderentry::station(db(), "A01");
        });
    lookBack();
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds) << "the checkout settles the bill it shows";
    EXPECT_EQ(desks[1].done + desks[1].refusals.size(), rounds);
    for (const QString& told : desks[1].refusals)
        EXPECT_EQ(told, orderentry::kBillChangedMessage);
    EXPECT_EQ(openedWithTheLine, desks[1].done) << "a line ordered in time keeps its station occupied";
    EXPECT_EQ(lineOnAFreeStation, 0);
    EXPECT_EQ(rowCount("ftxhmxb"), 5 * rounds) << "the checkout settled only the lines it showed";
}

VQ_DB_TESTS(OrderEntryTwoDesks);
