/*
 * Settles bills that are still owed, signed for by a unit or in arrears, and checks what the
 * payment writes. A test makes its bill with settleA01 or addArrearsBill, reads it into a request
 * with laterPayment, fills in amount, card and password, and hands it to resettleBill. The results
 * are then read back as text from the summary (ftxhhzb) and the lines (ftxhmxb), next to card
 * balances, points and vouchers. Tables of cases reset the shop before each payment, since a bill
 * can be paid only once. Refusals are compared by their message, and the bill must read the same
 * afterwards.
 */
#include "cashier/payingcard.h"
#include "platform/usererror.h"
#include "tests/cashier/laterbills.h"

// Signed bills and bills in arrears paid later: the bill settled again in place by the mode
// chosen, what it owes being its total after discount; a card pays as at the checkout.
class LaterPayment : public LaterBills<DbTest> {
protected:
    // Really attempts the payment and turns the outcome into text: the message of a UserError, or
    // "paid". When it returns "paid" the bill has been settled, so a second call with the same
    // request meets a paid bill. Other exceptions pass through and fail the test.
    QString refusal(const resettle::Request& r) {
        try {
            resettle::resettleBill(db(), r);
        } catch (const UserError& e) {
            return e.text();
        }
        return "paid";
    }
};

// A: A01's bill signed for unit U1 at its rate 7.5: 57.5 owed of 80.
TEST_P(LaterPayment, SignedBillByEveryModeThatTakesMoney) {
    using namespace paymentmodes;
    // The amount is a discount in most modes but the voucher part in CashAndVoucher. A discount
    // lowers zkhje and is stored in sgsryhje, 57.5 - 7.5 = 50; a voucher of 20 goes to zjje and
    // leaves zkhje at 57.5. The days decide the remark on the lines: S when paid on the day of
    // signing, F when paid later.
    const struct Case {
        const char* name;
        int mode;
        double amount;
        bool password;
        double invoice;
        int daysLater;
        QString summary;
        QString mark;
    } cases[] = {
        {"cash on the day", Cash, 0, false, 0, 0,
         "xsje=80 zkd=10 zkhje=57.5 zjje=0 sgsryhje=0 fpje=0 btje=50 cbje=30 qtje=0 xjjer=null jzfs=现金结帐 "
         "khkh=U1 jzr=收银员 sfybz=是 fjmc=A01 大厅",
         "签单转S--> 现金结帐"},
        {"bank card a day later, less 7.5", UnionPay, 7.5, true, 0, 1,
         "xsje=80 zkd=10 zkhje=50 zjje=0 sgsryhje=7.5 fpje=0 btje=50 cbje=30 qtje=0 xjjer=null jzfs=银联卡结帐 "
         "khkh=U1 jzr=收银员 sfybz=是 fjmc=A01 大厅",
         "签单转F--> 银联卡结帐"},
        {"20 of it by voucher", CashAndVoucher, 20, false, 0, 0,
         "xsje=80 zkd=10 zkhje=57.5 zjje=20 sgsryhje=0 fpje=0 btje=50 cbje=30 qtje=0 xjjer=null jzfs=现金+赠卷 "
         "khkh=U1 jzr=收银员 sfybz=是 fjmc=A01 大厅",
         "签单转S--> 现金+赠卷"},
        {"cheque with an invoice", Cheque, 0, false, 60, 3,
         "xsje=80 zkd=10 zkhje=57.5 zjje=0 sgsryhje=0 fpje=60 btje=50 cbje=30 qtje=0 xjjer=null jzfs=支票 "
         "khkh=U1 jzr=收银员 sfybz=是 fjmc=A01 大厅",
         "签单转F--> 支票"},
    };
    // Kept because the cases move the clock forward. Each one has to sign its bill at the same
    // moment, or the days in the table would add up.
    const QDateTime signedAt = clock.now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(signedAt);
        resetShop();
        // The unit's rate applies to the lines that can be discounted: 30 + 30 - 10 = 50 becomes
        // 37.5, and the cigarettes stay at 20, which makes 57.5. The free tea adds nothing.
        settleA01(Signed, [](checkout::Request& r) { r.unitNumber = "U1"; });
        // Fatal, because the rest of the case means nothing unless the checkout left a signed bill
        // under this number.
        ASSERT_EQ(text("select jzfs as v from ftxhhzb where reallsh= :k", "KT0001"), "签单");
        clock.set(signedAt.addDays(c.daysLater));
        resettle::Request r = laterPayment(resettle::Kind::Signed, "KT0001", c.mode);
        EXPECT_DOUBLE_EQ(r.bill.zkhje, 57.5) << "what the unit owes";
        r.amount = c.amount;
        r.invoiceAmount = c.invoice;
        // Only the case with a discount sends the password, so the voucher case also shows that a
        // voucher part needs none.
        if (c.password)
            r.discountPassword = "649";
        const resettle::Result result = resettle::resettleBill(db(), r);

        EXPECT_EQ(summaryOf("KT0001"), c.summary);
        for (const QString& line : linesOf("KT0001"))
            EXPECT_TRUE(line.contains(c.mark)) << line.toStdString();
        EXPECT_EQ(linesOf("KT0001").size(), 5);
        // The bill takes the time of the payment as its djsj, and its lines take that day's start
        // as djrq.
        EXPECT_EQ(when("select djsj as v from ftxhhzb"), clock.now());
        EXPECT_EQ(when("select max(djrq) as v from ftxhmxb"), clock.now().date().startOfDay());
        EXPECT_EQ(result.billNumber, "KT0001");
        // Nothing but the bill: no stock, commission, card or points move.
        EXPECT_DOUBLE_EQ(stock("茶水"), 47);
        EXPECT_DOUBLE_EQ(stock("香烟"), 19);
        EXPECT_EQ(rowCount("ygtcb"), 4);
        EXPECT_EQ(rowCount("xfjfhzb"), 0);
        EXPECT_EQ(rowCount("ftxhhzb"), 1);
        EXPECT_EQ(rowCount("ftqdbj"), 0);
    }
}

// The signed bill is made once and shared by the cases, which works only because a refusal changes
// nothing. That is checked after each case, before the bill is finally paid.
TEST_P(LaterPayment, SignedBillRefusals) {
    using namespace paymentmodes;
    settleA01(Signed, [](checkout::Request& r) { r.unitNumber = "U1"; });
    const QString before = summaryOf("KT0001");
    // The limits are tried one cent over the 57.5 owed, and below zero. The discounts out of range
    // carry the right password, so it is the range that refuses them; the voucher part is refused
    // for its range with no password at all.
    const struct {
        int mode;
        double amount;
        const char* password;
        QString told;
    } cases[] = {
        {-1, 0, "", "请先选择结帐方式！"},
        {1, 0, "", "请先选择结帐方式！"},
        {StoredValue, 0, "", "单位挂帐补帐不能选择这种结帐方式"},
        {8, 0, "", "单位挂帐补帐不能选择这种结帐方式"},
        {Signed, 0, "", "单位挂帐补帐不能选择这种结帐方式"},
        {NonStoredValue, 0, "", "单位挂帐补帐不能选择这种结帐方式"},
        {Cash, 5, "", "密码不对！"},
        {Cash, 5, "648", "密码不对！"},
        {Cash, 57.51, "649", checkout::kDiscountRangeMessage},
        {Cash, -1, "649", checkout::kDiscountRangeMessage},
        {CashAndVoucher, 57.51, "", checkout::kDiscountRangeMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        resettle::Request r = laterPayment(resettle::Kind::Signed, "KT0001", c.mode);
        r.amount = c.amount;
        r.discountPassword = c.password;
        EXPECT_EQ(refusal(r), c.told);
        EXPECT_EQ(summaryOf("KT0001"), before);
    }
    // The kind in the request must agree with the state of the bill. The same message covers this
    // and a bill that has been paid meanwhile.
    resettle::Request asArrears = laterPayment(resettle::Kind::Arrears, "KT0001", Cash);
    EXPECT_EQ(refusal(asArrears), resettle::kPaidElsewhereMessage) << "a signed bill is not in arrears";

    // Paid once: the second payment of the bill as it was shown is refused.
    const resettle::Request shown = laterPayment(resettle::Kind::Signed, "KT0001", Cash);
    EXPECT_EQ(refusal(shown), "paid");
    const QString paid = summaryOf("KT0001");
    // A copy of the request read before the payment, like a second till still showing the bill as
    // owed. The mode is changed so that a second payment, if it went through, would show in the
    // summary.
    resettle::Request again = shown;
    again.mode = UnionPay;
    EXPECT_EQ(refusal(again), resettle::kPaidElsewhereMessage);
    EXPECT_EQ(summaryOf("KT0001"), paid);
}

// An arrears bill of yesterday: 80 before discount, 70 owed.
TEST_P(LaterPayment, ArrearsBillByEveryKindOfMode) {
    using namespace paymentmodes;
    // An empty list of lines means they aren't compared. In c1 is the balance of card C1
    // afterwards, 500 when another mode pays; points are those earned by the paying card. The
    // voucher is the xhpzhhz row as text, empty when no card pays.
    const struct Case {
        const char* name;
        int mode;
        const char* card;
        double amount;
        QString summary;
        QStringList lines; // in receipt order
        double c1, points;
        QString voucher;
    } cases[] = {
        {"cash",
         Cash,
         "",
         0,
         "xsje=80 zkd=10 zkhje=70 zjje=0 sgsryhje=0 fpje=0 btje=50 cbje=30 qtje=0 xjjer=null jzfs=现金结帐 khkh= "
         "jzr=补交员 sfybz=是 fjmc=A02 大厅",
         {"果盘 30 10 欠款结帐转F--> 现金结帐 前台", "香烟 20 10 欠款结帐转F--> 现金结帐 前台",
          "茶水 30 10 欠款结帐转F--> 现金结帐 前台", "茶水(赠单) 0 10 欠款结帐转F--> 现金结帐 前台",
          "茶水(退单) -10 10 欠款结帐转F--> 现金结帐 前台"},
         500,
         0,
         ""},
        {"cash and voucher",
         CashAndVoucher,
         "",
         20,
         "xsje=80 zkd=10 zkhje=70 zjje=20 sgsryhje=0 fpje=0 btje=50 cbje=30 qtje=0 xjjer=null jzfs=现金+赠卷 khkh= "
         "jzr=补交员 sfybz=是 fjmc=A02 大厅",
         {},
         500,
         0,
         ""},
        {"stored value at the card's rate 8, less 10",
         StoredValue,
         "C1",
         10,
         "xsje=80 zkd=8 zkhje=50 zjje=0 sgsryhje=10 fpje=0 btje=36 cbje=24 qtje=0 xjjer=null jzfs=储值卡结帐 khkh=C1 "
         "jzr=前台 sfybz=是 fjmc=A02 大厅",
         {"果盘 24 8 欠款结帐转F--> 储值卡结帐 C1 补交员", "香烟 20 10 欠款结帐转F--> 储值卡结帐 C1 补交员",
          "茶水 24 8 欠款结帐转F--> 储值卡结帐 C1 补交员", "茶水(赠单) 0 10 欠款结帐转F--> 储值卡结帐 C1 补交员",
          "茶水(退单) -8 8 欠款结帐转F--> 储值卡结帐 C1 补交员"},
         450,
         4,
         "C1 yhhje=50 yye=500 xye=450 xhje=80 kzk=8"},
        {"card without stored value at its rate 9",
         NonStoredValue,
         "N1",
         0,
         "xsje=80 zkd=9 zkhje=65 zjje=0 sgsryhje=0 fpje=0 btje=38 cbje=27 qtje=0 xjjer=null jzfs=非储值卡结帐 khkh=N1 "
         "jzr=前台 sfybz=是 fjmc=A02 大厅",
         {},
         500,
         2,
         "N1 yhhje=65 yye=0 xye=0 xhje=80 kzk=9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetShop();
        // Dated yesterday, so the remarks on the lines carry the F of a later day.
        addArrearsBill("Q1", clock.now().date().addDays(-1));
        // In these cases the person taking the payment is recorded in different places. Cash puts
        // 补交员 in the summary and leaves 前台 on the lines; stored value does the reverse.
        resettle::Request r = laterPayment(resettle::Kind::Arrears, "Q1", c.mode);
        EXPECT_DOUBLE_EQ(r.bill.zkhje, 70) << "what the bill owes is its total after discount";
        // With stored value the card's rate comes first, then the discount: 50 at rate 8 is 40,
        // plus 20 for cigarettes is 60, less 10 is 50. That takes C1 from 500 to 450.
        r.amount = c.amount;
        // Sent in each case, though only the one with a discount depends on it.
        r.discountPassword = "649";
        r.cardNumber = c.card;
        r.cardPassword = "1234";
        const resettle::Result result = resettle::resettleBill(db(), r);

        EXPECT_EQ(summaryOf("Q1"), c.summary);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(linesOf("Q1"), c.lines);
        }
        EXPECT_DOUBLE_EQ(balance("C1"), c.c1);
        // Summed over the bill's own xfjfhzb rows; the modes without a card expect 0.
        EXPECT_NEAR(number("select sum(bcjf) as v from xfjfhzb where reallsh= :k", "Q1"), c.points, 1e-9);
        if (!QString(c.card).isEmpty()) {
            EXPECT_NEAR(points(c.card), c.points, 1e-9);
        }
        // Looked up by the bill number, which is also the number of the card's voucher.
        Query v(db(), "select * from xhpzhhz where xhpzh= :k");
        v.bind("k", "Q1").exec();
        const QString voucher = v.next() ? QStringLiteral("%1 yhhje=%2 yye=%3 xye=%4 xhje=%5 kzk=%6")
                                               .arg(v.text("khkh"), numberText(v.number("yhhje")),
                                                    numberText(v.number("yye")), numberText(v.number("xye")),
                                                    numberText(v.number("xhje")), numberText(v.number("kzk")))
                                         : QString();
        EXPECT_EQ(voucher, c.voucher);
        // The amount handed back to the caller has to be the one stored, after both rate and
        // discount.
        EXPECT_DOUBLE_EQ(result.net, number("select zkhje as v from ftxhhzb where reallsh= :k", "Q1"));
        EXPECT_TRUE(resettle::arrearsNumbers(db()).isEmpty()) << "paid: out of the list";
    }
}

// The rate each line carries after a later payment: an arrears bill paid as it stands is booked
// at rate 10 with its amounts kept; a card prices it again at the card's rate; a signed bill
// keeps the rate its unit gave.
TEST_P(LaterPayment, LineRatesAfterTheLaterPayment) {
    using namespace paymentmodes;
    // The arrears lines start at rate 8. Cash keeps 24 for the fruit plate but books rate 10. Card
    // N1 prices from the amount before discount, 30 × 0.9 = 27, and not from the 24. Cigarettes
    // keep 20 and rate 10 throughout.
    const struct Case {
        const char* name;
        resettle::Kind kind;
        int mode;
        const char* card;
        QStringList lines; // printed name, amount after discount, rate
    } cases[] = {
        {"arrears in cash",
         resettle::Kind::Arrears,
         Cash,
         "",
         {"果盘 24 10", "香烟 20 10", "茶水 24 10", "茶水(赠单) 0 10", "茶水(退单) -8 10"}},
        {"arrears by voucher",
         resettle::Kind::Arrears,
         CashAndVoucher,
         "",
         {"果盘 24 10", "香烟 20 10", "茶水 24 10", "茶水(赠单) 0 10", "茶水(退单) -8 10"}},
        {"arrears by a card without stored value",
         resettle::Kind::Arrears,
         NonStoredValue,
         "N1",
         {"果盘 27 9", "香烟 20 10", "茶水 27 9", "茶水(赠单) 0 10", "茶水(退单) -9 9"}},
        {"signed, in cash",
         resettle::Kind::Signed,
         Cash,
         "",
         {"果盘 22.5 7.5", "香烟 20 10", "茶水 22.5 7.5", "茶水(赠单) 0 10", "茶水(退单) -7.5 7.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetShop();
        QString bill = "KT0001";
        if (c.kind == resettle::Kind::Signed) {
            settleA01(Signed, [](checkout::Request& r) { r.unitNumber = "U1"; });
        } else {
            // An arrears bill whose discountable lines were settled at rate 8.
            bill = "Q1";
            addArrearsBill(bill, clock.now().date());
            // Gives the lines rate 8 after the bill has been written: 30 becomes 24 and the
            // returned tea -10 becomes -8. Cigarettes are left out by name and the free tea by its
            // zero amount, so both stay at rate 10. Only the lines are changed, not the summary.
            Query rated(db(),
                        "update ftxhmxb set zkd= :z,zkhje=xsje*0.8 where xmmc<> :cigarettes and zkhje<>0");
            rated.bindNumber("z", 8).bind("cigarettes", "香烟").exec();
        }
        resettle::Request r = laterPayment(c.kind, bill, c.mode);
        // Empty for the modes without a card. N1 is accepted here without a password.
        r.cardNumber = c.card;
        resettle::resettleBill(db(), r);
        QStringList lines;
        // Keeps the first three words, which are name, amount and rate. The remark, card and
        // settler that follow are covered by the test above.
        for (const QString& l : linesOf(bill))
            lines << l.section(' ', 0, 2);
        EXPECT_EQ(lines, c.lines);
    }
}

// The amount rows of the receipt of a later payment, caption and value: A01's bill signed at its
// unit's 7.5 (57.5 owed), and an arrears bill (70 owed).
TEST_P(LaterPayment, ReceiptAmountRows) {
    using namespace paymentmodes;
    // The rows depend on what was taken off. A plain payment prints the total alone, a discount
    // adds itself and what is left (70 - 0.7 = 69.3), and a voucher part is named without lowering
    // the total. A card's first row has a caption of its own for the amount after its rate.
    const struct Case {
        const char* name;
        resettle::Kind kind;
        int mode;
        double amount;
        const char* card;
        QStringList rows; // caption=value
    } cases[] = {
        {"signed, in cash less 7.5",
         resettle::Kind::Signed,
         Cash,
         7.5,
         "",
         {"消费总金额=57.5", "优惠金额：=7.5", "优惠后总金额:=50"}},
        {"signed, 20 of it by voucher",
         resettle::Kind::Signed,
         CashAndVoucher,
         20,
         "",
         {"消费总金额=57.5", "其中赠卷金额=20", "优惠后总金额:=57.5"}},
        {"signed, by cheque", resettle::Kind::Signed, Cheque, 0, "", {"消费总金额=57.5"}},
        {"arrears in cash less 0.7",
         resettle::Kind::Arrears,
         Cash,
         0.7,
         "",
         {"消费总金额=70", "优惠金额：=0.7", "优惠后总金额:=69.3"}},
        {"arrears by stored value at 8, less 10",
         resettle::Kind::Arrears,
         StoredValue,
         10,
         "C1",
         {"折扣后总金额：=50", "优惠金额：=10", "优惠后总金额:=50"}},
        {"arrears by a card without stored value at 9",
         resettle::Kind::Arrears,
         NonStoredValue,
         0,
         "N1",
         {"折扣后总金额：=65"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetShop();
        QString bill = "KT0001";
        if (c.kind == resettle::Kind::Signed) {
            settleA01(Signed, [](checkout::Request& r) { r.unitNumber = "U1"; });
        } else {
            // The number differs from KT0001, so later steps go by the variable and not by a fixed
            // number.
            bill = "Q1";
            addArrearsBill(bill, clock.now().date());
        }
        resettle::Request r = laterPayment(c.kind, bill, c.mode);
        r.amount = c.amount;
        r.discountPassword = "649";
        r.cardNumber = c.card;
        r.cardPassword = "1234";
        const resettle::Result result = resettle::resettleBill(db(), r);
        QStringList rows;
        // The receipt is built from the request together with the result, so it is made after the
        // payment. Captions are compared exactly, including the colons some of them end with.
        for (const stationreceipt::AmountRow& a : resettle::receiptOf(r, result, {"星光茶楼", ""}).amounts)
            rows << a.caption + "=" + a.value;
        EXPECT_EQ(rows, c.rows);
    }
}

// Cards that can't pay, then modes that can't be chosen, and last a balance at its limit. No step
// may change the bill until the final payment, because all of them use the same Q1.
TEST_P(LaterPayment, ArrearsCardRefusals) {
    using namespace paymentmodes;
    addArrearsBill("Q1", clock.now().date());
    // Reports card L1 as lost. It is otherwise an ordinary card without stored value, paid with in
    // the mode that fits it, so the loss is the only reason left for refusing it.
    Query lost(db(), "insert into gsb(khkh,gsflag) values(:k,:f)");
    lost.bind("k", "L1").bind("f", "Y").exec();
    addCard("L1", "普通卡", "否", 0);
    const QString before = summaryOf("Q1");
    const QStringList linesBefore = linesOf("Q1");
    // The wording depends on the kind of bill: mode 8 is told to choose a mode first here, while a
    // signed bill refuses it as a mode that can't be used.
    const struct {
        int mode;
        const char* card;
        const char* password;
        QString told;
    } cases[] = {
        {StoredValue, "N1", "", "此卡不是储值卡！"},
        {NonStoredValue, "C1", "1234", "此卡不是非储值卡！"},
        {NonStoredValue, "L1", "", "此卡已挂失，不能消费！"},
        {StoredValue, "C1", "0000", "卡号或密码不对！"},
        {StoredValue, "C9", "", "卡号不存在,不能消费！"},
        {1, "", "", "不能选择这种结帐方式"},
        {Signed, "", "", "不能选择这种结帐方式"},
        {8, "", "", "请您先选择结帐方式"},
        {-1, "", "", "请先选择结帐方式！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        resettle::Request r = laterPayment(resettle::Kind::Arrears, "Q1", c.mode);
        r.cardNumber = c.card;
        r.cardPassword = c.password;
        EXPECT_EQ(refusal(r), c.told);
    }
    // A balance one cent short of what the card pays (60 at its rate) writes nothing.
    Query low(db(), "update fkb set ye= :ye where khkh= :k");
    // The card's rate of 8 turns the bill's 70 into 60: 50 × 0.8 + 20. A balance of 59.99 is
    // therefore a cent short, although it would cover the bill at no price but this one.
    low.bindMoney("ye", 59.99).bind("k", "C1").exec();
    resettle::Request r = laterPayment(resettle::Kind::Arrears, "Q1", StoredValue);
    r.cardNumber = "C1";
    r.cardPassword = "1234";
    EXPECT_EQ(refusal(r), checkout::kBalanceShortMessage);
    EXPECT_EQ(summaryOf("Q1"), before);
    EXPECT_EQ(linesOf("Q1"), linesBefore);
    // The refusal must leave no trace beside the bill either: no points, no voucher.
    EXPECT_EQ(rowCount("xfjfhzb"), 0);
    EXPECT_EQ(rowCount("xhpzhhz"), 0);
    EXPECT_DOUBLE_EQ(points("C1"), 0);
    // The same statement is bound again with 60, and the request is used unchanged. That it now
    // succeeds shows the balance was the only obstacle.
    low.bindMoney("ye", 60).bind("k", "C1").exec();
    EXPECT_EQ(refusal(r), "paid") << "a balance of exactly what the card pays is enough";
    EXPECT_DOUBLE_EQ(balance("C1"), 0);
}

// A later payment checks what the customer hands over as the checkout does: the signed bill owes
// 57.5, the arrears bill 70 (65 at card N1's rate 9), less the discount or the voucher part.
// Short by a cent it is refused with both amounts and the bill still owes; exact, above or not
// typed it is paid.
TEST_P(LaterPayment, ReceivedBelowWhatIsDueIsRefused) {
    using namespace paymentmodes;
    // The message's text is the checkout's (tests/cashier/checkoutrules_test.cpp).
    const auto shortOf = checkout::receivedShortMessage;
    // The amount due is worked out first: 57.5 - 20 = 37.5 with a voucher part, 70 - 0.25 = 69.75
    // with a discount, 65 on card N1. The cash received is then set a cent below, equal to or
    // above it. No value means nothing was typed, which isn't the same as 0 and skips the
    // comparison.
    const struct {
        const char* name;
        resettle::Kind kind;
        int mode;
        double amount;
        std::optional<double> received;
        QString told;
    } cases[] = {
        {"signed, cash short", resettle::Kind::Signed, Cash, 0, 57.49, shortOf(57.49, 57.5)},
        {"signed, cash exact", resettle::Kind::Signed, Cash, 0, 57.5, "paid"},
        {"signed, voucher part and cash short", resettle::Kind::Signed, CashAndVoucher, 20, 37.49,
         shortOf(37.49, 37.5)},
        {"signed, voucher part and cash with change", resettle::Kind::Signed, CashAndVoucher, 20, 40, "paid"},
        {"arrears, cash short of the bill less its discount", resettle::Kind::Arrears, Cash, 0.25, 69.74,
         shortOf(69.74, 69.75)},
        {"arrears, cash not typed", resettle::Kind::Arrears, Cash, 0, std::nullopt, "paid"},
        {"arrears, card without stored value short", resettle::Kind::Arrears, NonStoredValue, 0, 64.99,
         shortOf(64.99, 65)},
        {"arrears, card without stored value exact", resettle::Kind::Arrears, NonStoredValue, 0, 65, "paid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetShop();
        // Both kinds of bill get the number KT0001, so the checks below needn't tell them apart.
        if (c.kind == resettle::Kind::Signed)
            settleA01(Signed, [](checkout::Request& r) { r.unitNumber = "U1"; });
        else
            addArrearsBill("KT0001", clock.now().date());
        // Read before the attempt, to be compared if the payment is refused.
        const QString before = summaryOf("KT0001");
        const QStringList linesBefore = linesOf("KT0001");
        resettle::Request r = laterPayment(c.kind, "KT0001", c.mode);
        r.amount = c.amount;
        r.discountPassword = "649";
        r.received = c.received;
        // Of the modes in this table only NonStoredValue needs a card.
        r.cardNumber = c.mode == NonStoredValue ? "N1" : "";
        EXPECT_EQ(refusal(r), c.told);
        // The expected text also selects the checks: a paid bill must be marked 是, a refused one
        // must be unchanged in summary and lines, with no voucher or points written.
        if (c.told == "paid") {
            EXPECT_EQ(text("select sfybz as v from ftxhhzb where reallsh= :k", "KT0001"), "是");
        } else {
            EXPECT_EQ(summaryOf("KT0001"), before);
            EXPECT_EQ(linesOf("KT0001"), linesBefore);
            EXPECT_EQ(rowCount("xhpzhhz"), 0);
            EXPECT_EQ(rowCount("xfjfhzb"), 0);
        }
    }
}

// The payment works on the bill's own lines, whatever the shared scratch tables hold, and
// leaves another bill in arrears as it is.
TEST_P(LaterPayment, OnlyTheBillsOwnLines) {
    // Three things could be mixed up with Q1: a second arrears bill, the work lines the checkout
    // holds for A01, and a copy of the second bill's lines in ftqdbj. All are in place before the
    // payment.
    addArrearsBill("Q1", clock.now().date());
    addArrearsBill("Q2", clock.now().date(), "A01");
    pick("A01"); // the checkout's work lines
    Query scratch(db(), QStringLiteral("insert into ftqdbj select * from ftxhmxb where reallsh= :k"));
    scratch.bind("k", "Q2").exec();
    // Taken before the payment, together with the count of work lines below, so that both can be
    // shown to be untouched.
    const QStringList other = linesOf("Q2");
    const qint64 work = rowCount("ftjzmxlsb");

    resettle::Request r = laterPayment(resettle::Kind::Arrears, "Q1", paymentmodes::StoredValue);
    r.cardNumber = "C1";
    r.cardPassword = "1234";
    resettle::resettleBill(db(), r);
    EXPECT_EQ(linesOf("Q1").size(), 5);
    // Only Q1 is charged: 500 less the 60 it comes to at the card's rate of 8. Lines taken from
    // another bill would make it more.
    EXPECT_DOUBLE_EQ(balance("C1"), 440);
    EXPECT_EQ(linesOf("Q2"), other);
    EXPECT_EQ(text("select jzfs as v from ftxhhzb where reallsh= :k", "Q2"), "欠款结帐");
    EXPECT_EQ(rowCount("ftqdbj"), 5) << "the scratch copy is not the payment's";
    EXPECT_EQ(rowCount("ftjzmxlsb"), work);
    // Q1 has left the list by being paid, and Q2 still owes.
    EXPECT_EQ(resettle::arrearsNumbers(db()), QStringList{"Q2"});

    // A bill whose lines are gone is refused.
    addArrearsBill("Q3", clock.now().date());
    // Only the lines are deleted. The summary has to stay, because the request is read from the
    // bill before the payment looks for its lines.
    Query gone(db(), "delete from ftxhmxb where reallsh= :k");
    gone.bind("k", "Q3").exec();
    EXPECT_EQ(refusal(laterPayment(resettle::Kind::Arrears, "Q3", paymentmodes::Cash)), resettle::kNoLinesMessage);
}

// Instantiates the suite; without that gtest runs none of its TEST_P cases.
VQ_DB_TESTS(LaterPayment);
