#include "cashier/reversal.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "tests/cashier/laterbills.h"
#include "tests/support/fourplaces.h"
#include "tests/support/pointcases.h"

// A settled bill put back to unsettled: everything its checkout moved comes back, once.
class Reversal : public LaterBills<DbTest> {
protected:
    reversal::View view(const QString& reallsh) {
        return *reversal::findBill(db(), {reallsh, {}, {}});
    }
    QString reverse(const reversal::View& shown, bool stockMode = true) {
        try {
            reversal::reopenBill(db(), shown, stockMode);
        } catch (const UserError& e) {
            return e.text();
        }
        return "reversed";
    }

    // What a settlement leaves on the card, the stock and the books.
    struct Ledger {
        double c1, n1Points, c1Points, tea, cigarettes;
        qint64 vouchers, pointRows, commissions;
        QString summary;
        bool operator==(const Ledger&) const = default;
    };
    Ledger ledger() {
        return {balance("C1"),        points("N1"),        points("C1"),         stock("茶水"), stock("香烟"),
                rowCount("xhpzhhz"),  rowCount("xfjfhzb"), rowCount("ygtcb"),    summaryOf("KT0001")};
    }
};

TEST_P(Reversal, SettleReverseSettleIsOneSettlement) {
    using namespace paymentmodes;
    const struct {
        const char* name;
        int mode;
        const char* card;
        bool stock;
    } cases[] = {{"cash", Cash, "", true},
                 {"stored value", StoredValue, "C1", true},
                 {"stored value, stock off", StoredValue, "C1", false},
                 {"card without stored value", NonStoredValue, "N1", true},
                 {"signed", Signed, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetShop();
        const auto settle = [&] {
            settleA01(c.mode, [&](checkout::Request& r) {
                r.cardNumber = c.card;
                r.cardPassword = "1234";
                r.unitNumber = c.mode == Signed ? "U1" : "";
                r.stockDecrement = c.stock;
            });
        };
        const Ledger before = ledger();
        settle();
        const Ledger once = ledger();

        EXPECT_EQ(reverse(view("KT0001")), "reversed");
        EXPECT_EQ(ledger(), before) << "all back as it was";
        EXPECT_EQ(rowCount("ftxhmxb"), 0);
        EXPECT_EQ(rowCount("ftxhhzb"), 0);
        EXPECT_EQ(stationState("A01"), "占用");
        EXPECT_EQ(text("select zdlsh as v from ftb where fjh= :k", "A01"), "KT0001");
        // The open lines at their prices, the free one still free.
        EXPECT_DOUBLE_EQ(number("select sum(zkhje) as v from ftxhmxlsb"), 70);
        EXPECT_DOUBLE_EQ(number("select max(zkd) as v from ftxhmxlsb"), 10);
        EXPECT_DOUBLE_EQ(number("select min(zkd) as v from ftxhmxlsb"), 10);
        EXPECT_DOUBLE_EQ(number("select zkhje as v from ftxhmxlsb where xmmcbz= :k", "茶水(赠单)"), 0);

        settle();
        EXPECT_EQ(ledger(), once) << "settled again as it was settled once";
    }
}

// A station that charges room time, settled, put back and picked again: the room-time line is
// settled with the bill and booked as other; the station is freed; put back, the line is one of
// the station's open lines again, so that picking it again charges the time already charged and
// no second fee (base 10, 6 an hour: 185 minutes charge 16).
TEST_P(Reversal, RoomTimeFeeThroughReversal) {
    const QDateTime opened = clock.now().addSecs(-185 * 60);
    addStation("T1", "KT0009", true, 6, 10, opened);
    addLine("T1", "茶水", 1);
    pick("T1");
    const checkout::Result settled = checkout::checkoutBill(db(), request(paymentmodes::Cash));
    EXPECT_EQ(settled.billNumber, "KT0009");
    EXPECT_DOUBLE_EQ(settled.net, 26);
    Query fee(db(), "select sl,yfhdj,zkhje,xhsj,dl,reallsh from ftxhmxb where xmmc= :k");
    fee.bind("k", "包厢费用").exec();
    ASSERT_TRUE(fee.next()) << "the fee line is settled with the bill";
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(numberText(fee.number("sl")), numberText(fee.number("yfhdj")),
                       numberText(fee.number("zkhje")), fee.text("xhsj"), fee.text("dl"),
                       fee.text("reallsh")),
              "1 16 16 65 其它 KT0009");
    EXPECT_DOUBLE_EQ(number("select qtje as v from ftxhhzb where reallsh= :k", "KT0009"), 16);
    EXPECT_DOUBLE_EQ(number("select btje as v from ftxhhzb where reallsh= :k", "KT0009"), 10);
    EXPECT_EQ(stationState("T1"), "空闲");

    EXPECT_EQ(reverse(view("KT0009")), "reversed");
    EXPECT_EQ(stationState("T1"), "占用");
    Query start(db(), "select djsj from ftb where fjh= :f");
    start.bind("f", "T1").exec();
    ASSERT_TRUE(start.next());
    EXPECT_EQ(start.dateTime("djsj"), opened) << "its time counts from its opening";
    EXPECT_DOUBLE_EQ(number("select zkhje as v from ftxhmxlsb where xmmc= :k", "包厢费用"), 16);

    clock.advance(2 * 3600);
    pick("T1");
    EXPECT_DOUBLE_EQ(number("select count(*) as v from ftjzmxlsb where xmmc= :k", "包厢费用"), 1);
    EXPECT_DOUBLE_EQ(cashierlist::workTotal(db()), 26) << "the fee charged before, no second one";
}

// Stock comes back only when the bill's checkout took it, whatever the stock mode is now; a
// bill settled before that was kept follows the stock mode.
TEST_P(Reversal, StockComesBackOnlyWhenTaken) {
    const struct {
        const char* name;
        bool taken;
        bool unknown;
        bool modeNow;
        double tea;
    } cases[] = {{"taken, mode off now", true, false, false, 50},
                 {"not taken, mode on now", false, false, true, 50},
                 {"unknown, mode on", true, true, true, 50},
                 {"unknown, mode off", true, true, false, 47}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetShop();
        settleA01(paymentmodes::Cash, [&](checkout::Request& r) { r.stockDecrement = c.taken; });
        if (c.unknown)
            db().execute("update ftxhhzb set jkc=null");
        EXPECT_EQ(reverse(view("KT0001"), c.modeNow), "reversed");
        EXPECT_DOUBLE_EQ(stock("茶水"), c.tea);
    }
}

// Every points row of the bill goes, with all of its points.
TEST_P(Reversal, AllPointsOfTheBill) {
    settleA01(paymentmodes::StoredValue, [](checkout::Request& r) {
        r.cardNumber = "C1";
        r.cardPassword = "1234";
    });
    Query more(db(), "insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values(:r,:k,:j,:d,:c)");
    more.bind("r", "KT0001").bind("k", "C1").bindNumber("j", 1.4).bindDate("d", clock.now().date()).bind("c", "x");
    more.exec();
    db().execute("update fkb set kdhzjf=kdhzjf+1.4");
    EXPECT_NEAR(points("C1"), 5, 1e-9);
    EXPECT_EQ(reverse(view("KT0001")), "reversed");
    EXPECT_NEAR(points("C1"), 0, 1e-9);
    EXPECT_DOUBLE_EQ(balance("C1"), 500);
    EXPECT_EQ(rowCount("xfjfhzb"), 0);
}

// A station bill paid by card books its points at four places, rounded once from what the
// point-earning lines came to x the card type's rate; the reversal takes back exactly those.
TEST_P(Reversal, PointsRoundedOnceAndTakenBackExactly) {
    addCardType("积分卡", 10, 0, false);
    addCard("P1", "积分卡", "是", 1000);
    int item = 0;
    for (const pointcases::Case& c : pointcases::cases) {
        SCOPED_TRACE(QString("%1 at %2 %").arg(c.amount).arg(c.rate).toStdString());
        resetShop();
        Query rate(db(), "update fyklxb set jfl= :j where klx= :k");
        rate.bindNumber("j", c.rate).bind("k", "积分卡").exec();
        const QString name = QString("积分茶%1").arg(++item);
        addItem(name, c.amount, "吧台", "饮料", false, true, false, 0);
        addLine("A02", name, 1);
        pick("A02");
        checkout::Request r = request(paymentmodes::StoredValue);
        r.cardNumber = "P1";
        const checkout::Result paid = checkout::checkoutBill(db(), r);
        EXPECT_EQ(fourPlaces(points("P1")), fourPlaces(c.booked));
        EXPECT_EQ(fourPlaces(number("select bcjf as v from xfjfhzb where reallsh= :k", paid.billNumber)),
                  fourPlaces(c.booked));

        EXPECT_EQ(reverse(view(paid.billNumber)), "reversed");
        EXPECT_EQ(fourPlaces(points("P1")), "0.0000");
        EXPECT_EQ(fourPlaces(balance("P1")), "1000.0000");
    }
}

TEST_P(Reversal, Refusals) {
    settleA01(paymentmodes::StoredValue, [](checkout::Request& r) {
        r.cardNumber = "C1";
        r.cardPassword = "1234";
    });
    const reversal::View shown = view("KT0001");
    const auto unchanged = [this] {
        EXPECT_EQ(rowCount("ftxhmxb"), 5);
        EXPECT_EQ(rowCount("ftxhhzb"), 1);
        EXPECT_EQ(rowCount("ftxhmxlsb"), 0);
        EXPECT_DOUBLE_EQ(balance("C1"), 440);
        EXPECT_DOUBLE_EQ(stock("茶水"), 47);
    };
    for (const char* state : {"占用", "预订"}) {
        SCOPED_TRACE(state);
        Query s(db(), "update ftb set fjzt= :z where fjh= :f");
        s.bind("z", state).bind("f", "A01").exec();
        EXPECT_EQ(reverse(shown), reversal::stationBusyMessage("A01"));
        unchanged();
    }
    Query gone(db(), "update ftb set fjh= :n where fjh= :f");
    gone.bind("n", "Z01").bind("f", "A01").exec();
    EXPECT_EQ(reverse(shown), reversal::stationBusyMessage("A01")) << "a station that is gone";
    gone.bind("n", "A01").bind("f", "Z01").exec();
    db().execute("update ftb set fjzt='空闲'");

    Query card(db(), "update fkb set khkh= :n where khkh= :k");
    card.bind("n", "C1-old").bind("k", "C1").exec();
    EXPECT_EQ(reverse(shown), reversal::cardGoneMessage("C1"));
    card.bind("n", "C1").bind("k", "C1-old").exec();
    unchanged();

    EXPECT_EQ(reverse(shown), "reversed");
    EXPECT_EQ(reverse(shown), reversal::kGoneMessage) << "reversed once";
    EXPECT_DOUBLE_EQ(balance("C1"), 500);
}

// A signed bill paid later since it was shown is not the bill the operator saw; one put back
// since its payment dialog opened cannot be paid.
TEST_P(Reversal, ABillThatChangedIsRefused) {
    settleA01(paymentmodes::Signed, [](checkout::Request& r) { r.unitNumber = "U1"; });
    const reversal::View shown = view("KT0001");
    const resettle::Request payment = laterPayment(resettle::Kind::Signed, "KT0001", paymentmodes::Cash);
    resettle::resettleBill(db(), payment);
    EXPECT_EQ(reverse(shown), reversal::kChangedMessage);
    EXPECT_EQ(rowCount("ftxhmxb"), 5);
    EXPECT_EQ(reverse(view("KT0001")), "reversed") << "the bill as it is now";
    try {
        resettle::resettleBill(db(), payment);
        ADD_FAILURE() << "a bill put back was paid";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), resettle::kPutBackMessage);
    }
    EXPECT_EQ(rowCount("ftxhhzb"), 0);
}

// A bill of two stations reopens both, with one line's manual number, waiter and start.
TEST_P(Reversal, TwoStations) {
    addItem("瓜子", 15, "其它", "小吃", false, false, false, 0);
    addLine("A02", "瓜子", 2);
    pick("A01");
    pick("A02");
    const checkout::Result settled = checkout::checkoutBill(db(), request(paymentmodes::Cash));
    ASSERT_TRUE(settled.billNumber.startsWith("XH"));
    const reversal::View shown = view(settled.billNumber);
    EXPECT_DOUBLE_EQ(shown.received(), 100);
    EXPECT_EQ(reverse(shown), "reversed");
    Query q(db(), "select fjh,fjzt,zdlsh,sgdh,xhrs from ftb order by fjh");
    q.exec();
    QStringList stations;
    while (q.next())
        stations << QStringList{q.text("fjh"), q.text("fjzt"), q.text("zdlsh"), q.text("sgdh"),
                                QString::number(q.integer("xhrs"))}
                        .join(' ');
    EXPECT_EQ(stations, QStringList({"A01 占用 " + settled.billNumber + " SA01 0",
                                     "A02 占用 " + settled.billNumber + " SA01 0"}));
    EXPECT_EQ(number("select count(*) as v from ftxhmxlsb where fjh= :k", "A02"), 1);
    EXPECT_EQ(number("select count(*) as v from ftxhmxlsb where fjh= :k", "A01"), 5);

    // The date range narrows what is shown, never what is reversed.
    EXPECT_FALSE(reversal::findBill(db(), {"KT0001", clock.now().addDays(1), clock.now().addDays(2)}));
}

VQ_DB_TESTS(Reversal);
