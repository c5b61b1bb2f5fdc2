/*
 * Drives order entry and the checkout against a database and compares what they return with what
 * the tables hold afterwards. Opening a station yields a Station carrying the bill's serial, and
 * the tests hand that value to each later add or remove, so it stands for the bill the desk is
 * showing. Refusals surface as UserError and are compared as text, mostly followed by a look at
 * the rows to see that nothing was written. Expected serials count from 1 within a test, so each
 * test needs to start with an unused number series.
 */
#include "cashier/orderentry.h"
#include "cashier/paymentmodes.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "tests/cashier/billfixture.h"

#include <limits>

// Order entry on the shop of the bill tests: its free stations B01 and B02 opened, their bills'
// lines added and removed, and what the cashier list and the checkout make of them.
class OrderEntry : public StationBillTest {
protected:
    void SetUp() override {
        StationBillTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so without this check
        // the inserts below would still run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* fjh : {"B01", "B02"}) {
            Query q(db(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf,bxfy) "
                          "values(:xh,:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:bxfy)");
            // The row count is read again for each station, so B02 gets a number one above B01's
            // and both follow the stations already there.
            q.bindInt("xh", int(rowCount("ftb")) + 1).bind("fjh", fjh).bind("fjmc", QString(fjh) + " 包厢");
            q.bind("fjzt", "空闲").bind("ftlx", "包厢").bindInt("edrs", 8).bindBool("sfjf", false);
            q.bindMoney("bxfy", 6).exec();
        }
    }

    // The number of persons is passed as text, which lets a test try entries that are not whole
    // numbers. The blanks around S88 are deliberate: the opening test expects them gone.
    orderentry::Opening opening(const QString& persons = "3") {
        return {persons, "王芳", " S88 ", clock.now().date(), clock.now()};
    }

    orderentry::Station open(const QString& fjh) { return orderentry::openStation(db(), fjh, opening()); }

    // Turns the outcome into one comparable string: the refusal's text, or "done" when nothing was
    // thrown, which then fails the comparison with an expected message. Exceptions other than
    // UserError pass through and fail the test.
    QString refusal(const std::function<void()>& action) {
        try {
            action();
        } catch (const UserError& e) {
            return e.text();
        }
        return "done";
    }

    // The station's open lines in iid order: every column a line holds, as text.
    QList<QStringList> openLines(const QString& fjh) {
        const QStringList dates{"djsj", "djrq", "jzsj"};
        const QStringList numbers{"xh", "rs", "sl", "yfhdj", "xsje", "zkd", "zkhje", "zkdj"};
        Query q(
            db(),
            QStringLiteral("select %1 from ftxhmxlsb where fjh= :f order by iid").arg(billlines::columns));
        q.bind("f", fjh).exec();
        QList<QStringList> lines;
        while (q.next()) {
            QStringList cells;
            // The same column list builds the select and this loop, so cells follow its order; a
            // column added there also needs a cell in the expected rows. iid is left out because
            // those rows list none. Names are compared exactly as split, so a blank beside a comma
            // would make a column miss its list.
            for (const QString& c : billlines::columns.split(',')) {
                if (c == "iid")
                    continue;
                // Null is tested before the value is read, so an unset time shows as "null" and
                // stays distinct from an empty text.
                if (q.isNull(c))
                    cells << "null";
                else if (dates.contains(c))
                    cells << q.dateTime(c).toString("yyyy-MM-dd HH:mm:ss");
                else if (numbers.contains(c))
                    cells << numberText(q.number(c));
                else
                    cells << q.text(c);
            }
            lines << cells;
        }
        return lines;
    }
};

// A free station becomes occupied with its opening and a serial of the checkout's bill-number
// series, registered as it is taken; what refuses writes nothing.
TEST_P(OrderEntry, OpeningAStation) {
    const orderentry::Station b01 = open("B01");
    EXPECT_EQ(b01.fjzt, "占用");
    EXPECT_EQ(b01.zdlsh, "XH26121600100001");
    EXPECT_EQ(b01.fwy, "王芳");
    EXPECT_EQ(b01.sgdh, "S88") << "typed blanks do not count";
    EXPECT_EQ(b01.xhrs, 3);
    EXPECT_EQ(b01.djsj, clock.now());
    EXPECT_EQ(b01.rq, clock.now().date().startOfDay());
    EXPECT_EQ(text("select zdlsh as v from zdlshb"), "XH26121600100001");
    EXPECT_EQ(text("select number as v from bill_numbers"), "XH26121600100001");
    EXPECT_EQ(open("B02").zdlsh, "XH26121600100002");

    // B02 was opened just above, so its state is overwritten to give the refusals a reserved
    // station. The bad person counts are tried on this same station and still expect the persons
    // message, which fixes the order of the checks: persons first, then whether the station is
    // free.
    Query reserved(db(), "update ftb set fjzt= :z where fjh= :f");
    reserved.bind("z", "预订").bind("f", "B02").exec();
    const struct {
        const char* fjh;
        const char* persons;
        QString told;
    } refused[] = {
        {"B01", "2", orderentry::kNotFreeMessage}, // occupied
        {"B02", "2", orderentry::kNotFreeMessage}, // reserved
        {"C09", "2", orderentry::kNotFreeMessage}, // no such station
        {"B02", "", orderentry::kPersonsMessage},     {"B02", "0", orderentry::kPersonsMessage},
        {"B02", "1000", orderentry::kPersonsMessage}, {"B02", "2.5", orderentry::kPersonsMessage},
        {"B02", "两", orderentry::kPersonsMessage},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.persons);
        EXPECT_EQ(refusal([&] { orderentry::openStation(db(), r.fjh, opening(r.persons)); }), r.told);
    }
    // The two rows in each table are the serials of the successful openings of B01 and B02.
    EXPECT_EQ(stationState("B02"), "预订");
    EXPECT_EQ(rowCount("zdlshb"), 2);
    EXPECT_EQ(rowCount("bill_numbers"), 2) << "a refused opening takes no serial";
}

// Every column of a new open line, for each kind of line.
TEST_P(OrderEntry, EveryColumnOfANewLine) {
    const orderentry::Station b01 = open("B01");
    // Tea costs 10 and the fruit plate 30. Two teas give 20; half a plate keeps its price of 15 in
    // xsje but has 0 in zkhje; the returned tea is passed as 1 and stored as -1 with -10. The open
    // amount is therefore 20 + 0 - 10 = 10.
    orderentry::addLine(db(), b01, "茶水", 2, orderentry::LineKind::Ordered, "点单员");
    orderentry::addLine(db(), b01, "果盘", 0.5, orderentry::LineKind::Free, "点单员");
    orderentry::addLine(db(), b01, "茶水", 1, orderentry::LineKind::Returned, "点单员");
    // xh fjh fjmc zdlsh sgdh reallsh rs djsj djrq czy xmmc pyjsm sl yfhdj xsje zkd zkhje fwy dyf kwsm
    // khkh jzfs jzsj dw tdyy xmmcbz zkdj dl xl jzr bz xhsj hbbz
    const QString opened = "2026-12-16 10:00:00";
    const QString day = "2026-12-16 00:00:00";
    // The free and returned kinds mark only xmmcbz with a suffix, while xmmc keeps the plain item
    // name.
    const QList<QStringList> expected = {
        {"1",    "B01",    "B01 包厢", "XH26121600100001",
         "S88",  "",       "3",        opened,
         day,    "点单员", "茶水",     "",
         "2",    "10",     "20",       "10",
         "20",   "王芳",   "否",       "",
         "",     "",       "null",     "份",
         "",     "茶水",   "10",       "吧台",
         "饮料", "",       "",         "",
         "N"},
        {"2",    "B01",        "B01 包厢", "XH26121600100001",
         "S88",  "",           "3",        opened,
         day,    "点单员",     "果盘",     "",
         "0.5",  "30",         "15",       "10",
         "0",    "王芳",       "否",       "",
         "",     "",           "null",     "份",
         "",     "果盘(赠单)", "30",       "厨部",
         "小吃", "",           "",         "",
         "N"},
        {"3",    "B01",        "B01 包厢", "XH26121600100001",
         "S88",  "",           "3",        opened,
         day,    "点单员",     "茶水",     "",
         "-1",   "10",         "-10",      "10",
         "-10",  "王芳",       "否",       "",
         "",     "",           "null",     "份",
         "",     "茶水(退单)", "10",       "吧台",
         "饮料", "",           "",         "",
         "N"},
    };
    EXPECT_EQ(openLines("B01"), expected);
    EXPECT_DOUBLE_EQ(orderentry::openAmount(db(), "B01"), 10);
}

// Each refused call spoils one thing and leaves the rest valid, so the message shows which check
// stopped it.
TEST_P(OrderEntry, WhatALineRefuses) {
    const orderentry::Station b01 = open("B01");
    const auto add = [&](const orderentry::Station& at, const QString& item, double quantity) {
        return refusal(
            [&] { orderentry::addLine(db(), at, item, quantity, orderentry::LineKind::Ordered, "点单员"); });
    };
    EXPECT_EQ(add(b01, "茶水", 0), orderentry::kQuantityMessage);
    EXPECT_EQ(add(b01, "茶水", -1), orderentry::kQuantityMessage);
    // Comparisons with NaN are false, so a plain "not above zero" test would let it through. At
    // 1e16 a double can no longer hold every whole number.
    EXPECT_EQ(add(b01, "茶水", std::numeric_limits<double>::quiet_NaN()), orderentry::kQuantityMessage);
    EXPECT_EQ(add(b01, "茶水", 1e16), orderentry::kQuantityMessage);
    EXPECT_EQ(add(b01, "咖啡", 1), orderentry::kNoItemMessage);
    // SetUp inserted B02, so the optional holds a value. The station is passed just as stored,
    // which leaves its not being opened as the ground for refusal.
    orderentry::Station free = *orderentry::station(db(), "B02");
    EXPECT_EQ(add(free, "茶水", 1), orderentry::kBillChangedMessage) << "a station not opened";
    // Only the serial differs from the real B01, which is still occupied, so the serial must be
    // compared as well as the station's state.
    orderentry::Station other = b01;
    other.zdlsh = "XH26121600100099";
    EXPECT_EQ(add(other, "茶水", 1), orderentry::kBillChangedMessage) << "another bill than the one shown";
    EXPECT_EQ(rowCount("ftxhmxlsb"), 6) << "A01's lines only";
}

// A line goes while its station is not picked for the checkout; once picked, it stays.
TEST_P(OrderEntry, RemovingALine) {
    const orderentry::Station b01 = open("B01");
    orderentry::addLine(db(), b01, "茶水", 1, orderentry::LineKind::Ordered, "点单员");
    orderentry::addLine(db(), b01, "果盘", 1, orderentry::LineKind::Ordered, "点单员");
    // Tea was added first, so it has the smaller iid of B01's two lines.
    const qint64 tea = qint64(number("select min(iid) as v from ftxhmxlsb where fjh= :k", "B01"));
    const qint64 fruit = qint64(number("select max(iid) as v from ftxhmxlsb where fjh= :k", "B01"));
    orderentry::removeLine(db(), b01, tea);
    EXPECT_EQ(openLines("B01").size(), 1);
    EXPECT_EQ(refusal([&] { orderentry::removeLine(db(), b01, tea); }), orderentry::kLineGoneMessage);
    // This line exists, but under A01; a removal that looked up the iid alone would delete it.
    const qint64 a01Line = qint64(number("select min(iid) as v from ftxhmxlsb where fjh= :k", "A01"));
    EXPECT_EQ(refusal([&] { orderentry::removeLine(db(), b01, a01Line); }), orderentry::kLineGoneMessage)
        << "only the shown station's lines";
    pick("B01");
    // The fruit line is still stored, so the refusal comes from the pick and not from a missing
    // line.
    EXPECT_EQ(refusal([&] { orderentry::removeLine(db(), b01, fruit); }), orderentry::kPickedMessage);
    EXPECT_EQ(openLines("B01").size(), 1);
}

// The road of a bill: opened, ordered, picked, checked out. One station's bill is numbered by
// its serial; two stations' bill takes the next number of the same series; the stations are
// free again and the next opening takes a number never used.
TEST_P(OrderEntry, FromOpeningToCheckout) {
    const orderentry::Station b01 = open("B01");
    const orderentry::Station b02 = open("B02");
    orderentry::addLine(db(), b01, "茶水", 3, orderentry::LineKind::Ordered, "点单员");
    orderentry::addLine(db(), b01, "茶水", 1, orderentry::LineKind::Free, "点单员");
    orderentry::addLine(db(), b01, "茶水", 1, orderentry::LineKind::Returned, "点单员");
    // Ordered after the free and returned lines, so folding it into the first three teas has to
    // work across lines that are not neighbours.
    orderentry::addLine(db(), b01, "茶水", 2, orderentry::LineKind::Ordered, "点单员");
    orderentry::addLine(db(), b02, "果盘", 1, orderentry::LineKind::Ordered, "点单员");

    pick("B01");
    checkout::Result one = checkout::checkoutBill(db(), request(paymentmodes::Cash));
    EXPECT_EQ(one.billNumber, b01.zdlsh);
    // Five teas at 10 make 50, the free one adds 0 and the returned one takes off 10. B02's fruit
    // plate is open at this moment but not picked, so it must not appear in the sum.
    EXPECT_DOUBLE_EQ(one.net, 40) << "5 paid, 1 free, 1 taken back";
    QStringList settled;
    for (const billlines::BillLine& l : one.lines)
        settled << QStringLiteral("%1 %2 %3").arg(l.xmmcbz).arg(l.sl).arg(l.zkhje);
    EXPECT_EQ(settled, QStringList({"茶水 5 50", "茶水(赠单) 1 0", "茶水(退单) -1 -10"}))
        << "the ordered lines fold into one; the free and taken-back ones stay apart";
    // The quantities 5, 1 and -1 add up to 5, which is what the stock of 50 falls by.
    EXPECT_DOUBLE_EQ(stock("茶水"), 50 - 5);
    EXPECT_EQ(stationState("B01"), "空闲");

    // Serials 1 and 2 went to the first openings, so reopening B01 takes 3 before the joint
    // checkout asks for 4.
    const orderentry::Station again = open("B01");
    orderentry::addLine(db(), again, "香烟", 1, orderentry::LineKind::Ordered, "点单员");
    pick("B01");
    pick("B02");
    const checkout::Result two = checkout::checkoutBill(db(), request(paymentmodes::Cash));
    EXPECT_EQ(again.zdlsh, "XH26121600100003");
    EXPECT_EQ(two.billNumber, "XH26121600100004") << "two stations: the next number of the series";
    // The joint bill's number is registered in the same table as the stations' serials, so a later
    // opening cannot receive it. The numbers have equal length, so the greatest text is also the
    // latest number.
    EXPECT_EQ(text("select max(zdlsh) as v from zdlshb"), "XH26121600100004");
    EXPECT_EQ(stationState("B01"), "空闲");
    EXPECT_EQ(stationState("B02"), "空闲");
    // One row per checkout: the bill over two stations is stored once, not once per station.
    EXPECT_EQ(rowCount("ftxhhzb"), 2);
}

VQ_DB_TESTS(OrderEntry);
