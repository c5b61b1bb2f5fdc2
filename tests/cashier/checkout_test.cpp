/*
 * Settles the same 70 bill of one station once for each row of a case table and compares what the
 * database then holds with values worked out by hand. Each round resets the shop, picks the
 * station, builds a request for the mode, lets the case adjust it and runs the checkout. The
 * fixture's readers turn the settled rows into plain text, so a whole bill compares as strings and
 * a failure shows the differing figures side by side. Points, commission, stock and the station's
 * state are then checked directly. The rounds share one database, so the figures of a case hold
 * only after a fresh reset.
 */
#include "cashier/paymentmodes.h"
#include "platform/text/displaytext.h"
#include "tests/cashier/billfixture.h"

#include <functional>

// The checkout of station A01's bill by every payment mode, one case each: the settled lines,
// the bill summary, the side records, the card and the stock.
class CheckoutCases : public StationBillTest {
protected:
    // The settled lines, in the order the receipt prints them: printed name, quantity, amount
    // after discount, rate, unit price after discount, card.
    QStringList settledLines() {
        Query q(db(), "select * from ftxhmxb order by xl,iid");
        q.exec();
        QStringList lines;
        // The six values are put in by one multi-argument call, so a percent sign inside a printed
        // name is not taken for a placeholder. Trimming drops the blank left by an empty card
        // number, so a line paid without a card ends at its unit price.
        while (q.next())
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(q.text("xmmcbz"), numberText(q.number("sl")), numberText(q.number("zkhje")),
                              numberText(q.number("zkd")), numberText(q.number("zkdj")), q.text("khkh"))
                         .trimmed();
        return lines;
    }

    QString summary() {
        Query q(db(), "select * from ftxhhzb");
        q.exec();
        // A missing row becomes a text of its own, so the comparison fails readably instead of
        // showing empty amounts.
        if (!q.next())
            return "no summary";
        QStringList parts;
        // Null and 0 are kept apart on purpose: cash writes 0 for the bank card and signed parts,
        // while the card modes and cash with voucher leave all three of xjjer, yhkjer and qdjer
        // null.
        for (const char* c : {"zkd", "xsje", "zkhje", "zjje", "sgsryhje", "xjjer", "yhkjer", "qdjer", "btje",
                              "cbje", "qtje", "fpje"})
            parts << QStringLiteral("%1=%2").arg(c, q.isNull(c) ? "null" : numberText(q.number(c)));
        parts << "khkh=" + q.text("khkh") << "jzfs=" + q.text("jzfs");
        return parts.join(' ');
    }

    // Gives an empty string when no row was written, which is what the modes without a card
    // expect. For C1 paying 60 it reads yye=500 before and xye=440 after.
    QString voucher() {
        Query q(db(), "select * from xhpzhhz");
        q.exec();
        if (!q.next())
            return {};
        return QStringLiteral("%1 yhhje=%2 yye=%3 xye=%4 xhje=%5 kzk=%6 kbz=%7")
            .arg(q.text("khkh"), numberText(q.number("yhhje")), numberText(q.number("yye")),
                 numberText(q.number("xye")), numberText(q.number("xhje")), numberText(q.number("kzk")),
                 q.text("kbz"));
    }
};

TEST_P(CheckoutCases, EveryPaymentMode) {
    using namespace paymentmodes;
    // These amounts add up to the bill: 30 + 20 + 30 + 0 − 10 = 70. The given tea keeps its unit
    // price of 10 but charges nothing, and the returned one counts negative.
    const QStringList atFullPrice = {"果盘 1 30 10 30", "香烟 1 20 10 20", "茶水 3 30 10 10",
                                     "茶水(赠单) 1 0 10 10", "茶水(退单) -1 -10 10 10"};
    // The column a reduction lands in depends on the mode. A discount of 10 by bank card lowers
    // zkhje to 60 and shows in sgsryhje, while 20 in cash with voucher goes to zjje and leaves
    // zkhje at 70.
    const struct Case {
        const char* name;
        int mode;
        // Left empty when the mode needs nothing beyond the default request.
        std::function<void(checkout::Request&)> choose;
        QStringList lines;
        QString summary;
        QString voucher;        // the member consumption voucher, when the card pays
        double c1, points;      // the paying card's balance after and the points it earned (C1: 500 before)
        double tea, cigarettes; // stock after (50 and 20 before)
    } cases[] = {
        {"cash",
         Cash,
         {},
         atFullPrice,
         "zkd=10 xsje=80 zkhje=70 zjje=0 sgsryhje=0 xjjer=70 yhkjer=0 qdjer=0 btje=40 cbje=30 qtje=0 fpje=0 "
         "khkh= "
         "jzfs=现金结帐",
         {},
         500,
         0,
         47,
         19},
        {"cash at manual rate 8, less 5",
         Cash,
         [](checkout::Request& r) {
             // The rate applies before the amount: 24 + 20 + 24 − 8 = 60, then less 5 gives 55. 香烟
             // stays at rate 10 under every reduced rate in the table.
             r.manualRate = 8;
             r.discountAmount = 5;
         },
         {"果盘 1 24 8 24", "香烟 1 20 10 20", "茶水 3 24 8 8", "茶水(赠单) 1 0 10 10",
          "茶水(退单) -1 -8 8 8"},
         "zkd=8 xsje=80 zkhje=55 zjje=0 sgsryhje=5 xjjer=55 yhkjer=0 qdjer=0 btje=36 cbje=24 qtje=0 fpje=0 "
         "khkh= "
         "jzfs=现金结帐",
         {},
         500,
         0,
         47,
         19},
        {"bank card, less 10",
         UnionPay,
         [](checkout::Request& r) { r.discountAmount = 10; },
         atFullPrice,
         "zkd=10 xsje=80 zkhje=60 zjje=0 sgsryhje=10 xjjer=0 yhkjer=60 qdjer=0 btje=40 cbje=30 qtje=0 fpje=0 "
         "khkh= "
         "jzfs=银联卡结帐",
         {},
         500,
         0,
         47,
         19},
        {"voucher, booked as cash",
         Voucher,
         {},
         atFullPrice,
         "zkd=10 xsje=80 zkhje=70 zjje=0 sgsryhje=0 xjjer=70 yhkjer=0 qdjer=0 btje=40 cbje=30 qtje=0 fpje=0 "
         "khkh= "
         "jzfs=赠卷",
         {},
         500,
         0,
         47,
         19},
        {"hospitality with an invoice, stock off",
         Hospitality,
         [](checkout::Request& r) {
             // The invoice amount shows up in fpje alone; the bill stays at 70.
             r.invoiceAmount = 100;
             r.stockDecrement = false;
         },
         atFullPrice,
         "zkd=10 xsje=80 zkhje=70 zjje=0 sgsryhje=0 xjjer=70 yhkjer=0 qdjer=0 btje=40 cbje=30 qtje=0 "
         "fpje=100 "
         "khkh= jzfs=招待",
         {},
         500,
         0,
         50,
         20},
        {"cash and voucher, 20 of it by voucher",
         CashAndVoucher,
         [](checkout::Request& r) { r.discountAmount = 20; },
         atFullPrice,
         "zkd=10 xsje=80 zkhje=70 zjje=20 sgsryhje=0 xjjer=null yhkjer=null qdjer=null btje=40 cbje=30 "
         "qtje=0 "
         "fpje=0 khkh= jzfs=现金+赠卷",
         {},
         500,
         0,
         47,
         19},
        {"signed at the unit's rate 7.5",
         Signed,
         [](checkout::Request& r) { r.unitNumber = "U1"; },
         {"果盘 1 22.5 7.5 22.5", "香烟 1 20 10 20", "茶水 3 22.5 7.5 7.5", "茶水(赠单) 1 0 10 10",
          "茶水(退单) -1 -7.5 7.5 7.5"},
         "zkd=10 xsje=80 zkhje=57.5 zjje=0 sgsryhje=0 xjjer=0 yhkjer=0 qdjer=57.5 btje=35 cbje=22.5 qtje=0 "
         "fpje=0 "
         "khkh=U1 jzfs=签单",
         {},
         500,
         0,
         47,
         19},
        {"stored value at the card's rate 8",
         StoredValue,
         [](checkout::Request& r) {
             // A card's rate lowers the line amount but leaves the unit price as it was (果盘 24 at
             // 30), whereas a manual or a unit's rate lowers both.
             r.cardNumber = "C1";
             r.cardPassword = "1234";
         },
         {"果盘 1 24 8 30 C1", "香烟 1 20 10 20 C1", "茶水 3 24 8 10 C1", "茶水(赠单) 1 0 10 10 C1",
          "茶水(退单) -1 -8 8 10 C1"},
         "zkd=8 xsje=80 zkhje=60 zjje=0 sgsryhje=0 xjjer=null yhkjer=null qdjer=null btje=36 cbje=24 qtje=0 "
         "fpje=0 "
         "khkh=C1 jzfs=储值卡结帐",
         "C1 yhhje=60 yye=500 xye=440 xhje=80 kzk=8 kbz=是",
         440,
         3.6,
         47,
         19},
        {"stored value less 10, stock off",
         StoredValue,
         [](checkout::Request& r) {
             r.cardNumber = "C1";
             r.cardPassword = "1234";
             // The card pays 60 − 10 = 50 and keeps 450, yet the points stay at 3.6 as without the
             // discount.
             r.discountAmount = 10;
             r.stockDecrement = false;
         },
         {"果盘 1 24 8 30 C1", "香烟 1 20 10 20 C1", "茶水 3 24 8 10 C1", "茶水(赠单) 1 0 10 10 C1",
          "茶水(退单) -1 -8 8 10 C1"},
         "zkd=8 xsje=80 zkhje=50 zjje=0 sgsryhje=10 xjjer=null yhkjer=null qdjer=null btje=36 cbje=24 qtje=0 "
         "fpje=0 khkh=C1 jzfs=储值卡结帐",
         "C1 yhhje=50 yye=500 xye=450 xhje=80 kzk=8 kbz=是",
         450,
         3.6,
         50,
         20},
        {"card without stored value at its rate 9",
         NonStoredValue,
         [](checkout::Request& r) { r.cardNumber = "N1"; },
         {"果盘 1 27 9 30 N1", "香烟 1 20 10 20 N1", "茶水 3 27 9 10 N1", "茶水(赠单) 1 0 10 10 N1",
          "茶水(退单) -1 -9 9 10 N1"},
         "zkd=9 xsje=80 zkhje=65 zjje=0 sgsryhje=0 xjjer=null yhkjer=null qdjer=null btje=38 cbje=27 qtje=0 "
         "fpje=0 "
         "khkh=N1 jzfs=非储值卡结帐",
         "N1 yhhje=65 yye=0 xye=0 xhje=80 kzk=9 kbz=否",
         500,
         1.9,
         47,
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come first in each round: the serial KT0001, the balance of 500, the stock and the
        // single-row counts all assume that nothing of the previous case is left.
        resetShop();
        pick("A01");
        checkout::Request r = request(c.mode);
        // Calling an empty std::function would throw, so a case without a choice is skipped here.
        if (c.choose)
            c.choose(r);
        const checkout::Result result = checkout::checkoutBill(db(), r);

        EXPECT_EQ(result.billNumber, "KT0001") << "a single station's bill keeps its serial";
        EXPECT_EQ(settledLines(), c.lines);
        EXPECT_EQ(summary(), c.summary);
        EXPECT_EQ(text("select reallsh as v from ftxhhzb"), "KT0001");
        EXPECT_EQ(voucher(), c.voucher);
        // Checked in every mode, so a payment that does not use C1 must leave its 500 untouched.
        EXPECT_DOUBLE_EQ(balance("C1"), c.c1);
        const QString payer = r.cardNumber;
        EXPECT_NEAR(number("select sum(bcjf) as v from xfjfhzb"), c.points, 1e-9);
        // The points are booked twice, as a row and on the paying card, and both must agree.
        if (!payer.isEmpty()) {
            EXPECT_NEAR(number("select kdhzjf as v from fkb where khkh= :k", payer), c.points, 1e-9);
        }
        EXPECT_EQ(rowCount("xfjfhzb"), c.points > 0 ? 1 : 0);
        // 茶水 pays 1 a unit on its three lines (3, 1 given, −1 back), 香烟 0.5.
        EXPECT_DOUBLE_EQ(number("select sum(ztcje) as v from ygtcb"), 3.5);
        // One row for each of the three 茶水 lines and one for 香烟; 果盘 earns none.
        EXPECT_EQ(rowCount("ygtcb"), 4);
        EXPECT_EQ(text("select min(zdlsh) as v from ygtcb"), "KT0001");
        // Given and returned units count too: 3 + 1 − 1 = 3 taken from 50 leaves 47.
        EXPECT_DOUBLE_EQ(stock("茶水"), c.tea);
        EXPECT_DOUBLE_EQ(stock("香烟"), c.cigarettes);
        // The result handed back must match the stored amount after all reductions, 55 in the case
        // at manual rate 8.
        EXPECT_NEAR(result.net, number("select zkhje as v from ftxhhzb"), 1e-9);

        // The station is free, its open lines and the work lines are gone.
        EXPECT_EQ(stationState("A01"), "空闲");
        EXPECT_EQ(rowCount("ftxhmxlsb"), 0);
        EXPECT_EQ(rowCount("ftjzmxlsb"), 0);
        EXPECT_EQ(rowCount("zbjzfjb"), 0);
        EXPECT_EQ(rowCount("zdlshb"), 0) << "nothing registered for a station's own serial";
        EXPECT_EQ(when("select min(djrq) as v from ftxhmxb"), QDateTime(QDate(2026, 12, 16), QTime(0, 0)))
            << "the checkout's day";
        // With the earliest and the latest date equal, no settled line can carry another day or a
        // time of day.
        EXPECT_EQ(when("select max(djrq) as v from ftxhmxb"), QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
    }
}

VQ_DB_TESTS(CheckoutCases);
