#include "cashier/paymentmodes.h"
#include "platform/usererror.h"
#include "tests/cashier/billfixture.h"
#include "tests/support/failingwrites.h"

#include <functional>

// What a checkout refuses, how it numbers its bill, and that it settles a bill once, whole or
// not at all.
class CheckoutRules : public StationBillTest {
protected:
    // What the database holds that a checkout may change, to be compared before and after.
    QString state() {
        QStringList parts;
        for (const char* table : {"ftxhmxlsb", "ftjzmxlsb", "zbjzfjb", "ftxhmxb", "ftxhhzb", "xhpzhhz",
                                  "xfjfhzb", "ygtcb", "zdlshb", "bill_numbers"})
            parts << QStringLiteral("%1=%2").arg(table).arg(rowCount(table));
        parts << QStringLiteral("C1=%1/%2")
                     .arg(balance("C1"))
                     .arg(number("select kdhzjf as v from fkb where khkh= :k", "C1"));
        parts << QStringLiteral("stock=%1/%2").arg(stock("茶水")).arg(stock("香烟"));
        parts << "A01=" + stationState("A01") << "A02=" + stationState("A02");
        return parts.join(' ');
    }

    // Runs the checkout and returns what the operator was told ("" when it went through).
    QString refusal(const checkout::Request& r) {
        try {
            checkout::checkoutBill(db(), r);
            return {};
        } catch (const UserError& e) {
            return e.text();
        }
    }

    void addCountCard() { addCard("T1", "次数卡", "是", 100, "1234"); }
};

TEST_P(CheckoutRules, RefusalsWriteNothing) {
    using namespace paymentmodes;
    addCountCard();
    addCard("L1", "贵宾卡", "是", 500, "1234");
    Query lost(db(), "insert into gsb(khkh,gsflag) values(:k,:f)");
    lost.bind("k", "L1").bind("f", "Y").exec();
    Query zeroUnit(db(), "insert into qddwb(dwbh,dwmc,zkd,bz) values(:b,:m,:z,:r)");
    zeroUnit.bind("b", "U0").bind("m", "零折公司").bindNumber("z", 0).bind("r", "").exec();
    pick("A01");
    const QString before = state();
    const auto card = [](const char* khkh, const char* password = "1234") {
        return [=](checkout::Request& r) {
            r.cardNumber = khkh;
            r.cardPassword = password;
        };
    };
    const struct {
        const char* name;
        int mode;
        std::function<void(checkout::Request&)> choose;
        QString told;
    } cases[] = {
        {"placeholder 1", 1, {}, "请先选择结帐方式！"},
        {"placeholder 8", 8, {}, "请先选择结帐方式！"},
        {"manual rate with a card", StoredValue, [](checkout::Request& r) { r.manualRate = 8; },
         "此种结算方式不支持手动折扣"},
        {"manual rate with vouchers", Voucher, [](checkout::Request& r) { r.manualRate = 8; },
         "此种结算方式不支持手动折扣"},
        {"manual rate 0", Cash, [](checkout::Request& r) { r.manualRate = 0; }, checkout::kRateRangeMessage},
        {"manual rate above 10", Cash, [](checkout::Request& r) { r.manualRate = 10.5; },
         checkout::kRateRangeMessage},
        {"discount amount below 0", Cash, [](checkout::Request& r) { r.discountAmount = -1; },
         checkout::kDiscountRangeMessage},
        {"discount amount above what is payable", Cash,
         [](checkout::Request& r) { r.discountAmount = 70.01; }, checkout::kDiscountRangeMessage},
        {"discount amount above the discounted bill", Cash,
         [](checkout::Request& r) {
             r.manualRate = 8;
             r.discountAmount = 60.5;
         },
         checkout::kDiscountRangeMessage},
        {"voucher part above the bill", CashAndVoucher, [](checkout::Request& r) { r.discountAmount = 71; },
         checkout::kDiscountRangeMessage},
        {"invoice below 0", Cash, [](checkout::Request& r) { r.invoiceAmount = -5; }, "发票金额不能小于0！"},
        {"no signing unit", Signed, {}, "请先选择签单单位"},
        {"a unit that does not exist", Signed, [](checkout::Request& r) { r.unitNumber = "U9"; },
         "请先选择签单单位"},
        {"a unit whose rate is 0", Signed, [](checkout::Request& r) { r.unitNumber = "U0"; },
         "此签单单位的折扣不在0到10之间，不能结帐！"},
        {"wrong card password", StoredValue, card("C1", "9999"), "卡号或密码不对！"},
        {"no such card", StoredValue, card("C9"), "卡号不存在,不能消费！"},
        {"no card at all", NonStoredValue, card(""), "卡号不存在,不能消费！"},
        {"a lost card", StoredValue, card("L1"), "此卡已挂失，不能消费！"},
        {"a card without stored value paying from it", StoredValue, card("N1"), "此卡不是储值卡！"},
        {"a stored-value card paid in cash", NonStoredValue, card("C1"), "此卡不是非储值卡！"},
        {"a count card's uses paying money", StoredValue, card("T1"),
         "次数卡的余额是使用次数，不能用于储值卡结帐！"},
        {"a balance short of the bill", StoredValue,
         [this](checkout::Request& r) {
             r.cardNumber = "C1";
             r.cardPassword = "1234";
             Query q(db(), "update fkb set ye= :ye where khkh= :k");
             q.bindMoney("ye", 59.99).bind("k", "C1").exec();
         },
         checkout::kBalanceShortMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checkout::Request r = request(c.mode);
        if (c.choose)
            c.choose(r);
        EXPECT_EQ(refusal(r), c.told);
        Query back(db(), "update fkb set ye= :ye where khkh= :k");
        back.bindMoney("ye", 500).bind("k", "C1").exec();
        EXPECT_EQ(state(), before);
    }
}

// What the customer hands over must cover what is due in hand: the bill less the discount (in
// the cash-and-voucher mode less the voucher part). Short by a cent it is refused with both
// amounts and nothing written; exact, above or not typed it settles. A mode without a 收到 box
// takes none.
TEST_P(CheckoutRules, ReceivedBelowWhatIsDueIsRefused) {
    using namespace paymentmodes;
    const auto shortOf = [](const char* received, const char* due) {
        return QStringLiteral("收到金额（%1）少于应收金额（%2），不能结帐！").arg(received, due);
    };
    const struct {
        const char* name;
        int mode;
        double discount;
        std::optional<double> received;
        QString told;
    } cases[] = {
        {"cash a cent short", Cash, 0, 69.99, shortOf("69.99", "70")},
        {"cash short of the bill less its discount", Cash, 5.5, 64.49, shortOf("64.49", "64.5")},
        {"cash exact", Cash, 0, 70, ""},
        {"cash with change", Cash, 5.5, 100, ""},
        {"cash not typed", Cash, 0, std::nullopt, ""},
        {"cash and voucher short", CashAndVoucher, 20.3, 49.69, shortOf("49.69", "49.7")},
        {"cash and voucher exact", CashAndVoucher, 20.3, 49.7, ""},
        // At the card's rate 9 the bill charges 65.
        {"card without stored value short", NonStoredValue, 0.1, 64.89, shortOf("64.89", "64.9")},
        {"card without stored value exact", NonStoredValue, 0.1, 64.9, ""},
        {"bank card", UnionPay, 0, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetShop();
        pick("A01");
        const QString before = state();
        checkout::Request r = request(c.mode);
        r.discountAmount = c.discount;
        r.received = c.received;
        r.cardNumber = c.mode == NonStoredValue ? "N1" : "";
        EXPECT_EQ(refusal(r), c.told);
        if (c.told.isEmpty())
            EXPECT_EQ(rowCount("ftxhhzb"), 1);
        else
            EXPECT_EQ(state(), before);
    }
}

// The balance pays the bill when it covers it exactly; the card is then empty, and the points
// are booked with the payment.
TEST_P(CheckoutRules, BalanceThatJustCovers) {
    Query q(db(), "update fkb set ye= :ye where khkh= :k");
    q.bindMoney("ye", 60).bind("k", "C1").exec();
    pick("A01");
    checkout::Request r = request(paymentmodes::StoredValue);
    r.cardNumber = "C1";
    r.cardPassword = "1234";
    const checkout::Result result = checkout::checkoutBill(db(), r);
    EXPECT_DOUBLE_EQ(result.balanceBefore, 60);
    EXPECT_DOUBLE_EQ(result.balanceAfter, 0);
    EXPECT_DOUBLE_EQ(balance("C1"), 0);
    EXPECT_NEAR(number("select kdhzjf as v from fkb where khkh= :k", "C1"), 3.6, 1e-9);
}

// Two stations settled together take a new number, registered and on every line; a station
// whose serial is empty, or already names a settled bill, takes one too.
TEST_P(CheckoutRules, BillNumbers) {
    addLine("A02", "果盘", 1);
    pick("A01");
    pick("A02");
    checkout::Result result = checkout::checkoutBill(db(), request(paymentmodes::Cash));
    EXPECT_EQ(result.billNumber, "XH26121600100001");
    EXPECT_EQ(text("select zdlsh as v from zdlshb"), "XH26121600100001");
    EXPECT_EQ(text("select number as v from bill_numbers"), "XH26121600100001");
    EXPECT_EQ(number("select count(*) as v from ftxhmxb where reallsh= :k", result.billNumber), 5)
        << "果盘 of both stations in one line";
    EXPECT_EQ(text("select fjh as v from ftxhhzb"), "A01") << "the first picked station";
    EXPECT_EQ(text("select sl as v from ftxhmxb where xmmc= :k", "果盘"), "2");
    EXPECT_EQ(stationState("A01"), "空闲");
    EXPECT_EQ(stationState("A02"), "空闲");

    // A02 opened again with the serial of the settled bill, and A01 with none.
    Query reopen(db(), "update ftb set fjzt= :z,zdlsh= :s where fjh= :f");
    reopen.bind("z", "占用").bind("s", "XH26121600100001").bind("f", "A02").exec();
    reopen.bind("z", "占用").bind("s", "").bind("f", "A01").exec();
    addLine("A02", "香烟", 1);
    addLine("A01", "香烟", 1);
    pick("A02");
    EXPECT_EQ(checkout::checkoutBill(db(), request(paymentmodes::Cash)).billNumber, "XH26121600100002");
    pick("A01");
    EXPECT_EQ(checkout::checkoutBill(db(), request(paymentmodes::Cash)).billNumber, "XH26121600100003");
    EXPECT_EQ(rowCount("ftxhhzb"), 3);
}

// A bill settled once is not settled again from what the dialog still shows; a bill whose work
// lines changed since it was shown is not settled either.
TEST_P(CheckoutRules, SettledOnce) {
    pick("A01");
    checkout::Request r = request(paymentmodes::StoredValue);
    r.cardNumber = "C1";
    r.cardPassword = "1234";
    checkout::checkoutBill(db(), r);
    const QString after = state();
    EXPECT_EQ(refusal(r), checkout::kSettledElsewhereMessage);
    EXPECT_EQ(state(), after);
    EXPECT_DOUBLE_EQ(balance("C1"), 440) << "taken once";

    // Opened again: what was shown for the last bill does not settle the new one.
    Query reopen(db(), "update ftb set fjzt= :z,zdlsh= :s where fjh= :f");
    reopen.bind("z", "占用").bind("s", "KT0009").bind("f", "A01").exec();
    addBillOfA01();
    pick("A01");
    EXPECT_EQ(refusal(r), checkout::kSettledElsewhereMessage);

    checkout::Request shown = request(paymentmodes::Cash);
    addLine("A02", "果盘", 1);
    pick("A02");
    const QString changed = state();
    EXPECT_EQ(refusal(shown), checkout::kBillChangedMessage);
    EXPECT_EQ(state(), changed);
}

// A line ordered after the station was picked is not billed: it stays open, and the station
// stays occupied with it.
TEST_P(CheckoutRules, DeletesOnlyTheOpenLinesItBilled) {
    pick("A01");
    const checkout::Request r = request(paymentmodes::Cash);
    addLine("A01", "果盘", 2);
    addLine("A02", "香烟", 1);
    checkout::checkoutBill(db(), r);
    EXPECT_EQ(rowCount("ftxhmxlsb"), 2);
    EXPECT_EQ(number("select sl as v from ftxhmxlsb where fjh= :k", "A01"), 2);
    EXPECT_EQ(stationState("A01"), "占用");
    EXPECT_DOUBLE_EQ(number("select zkhje as v from ftxhhzb"), 70);
}

// A failure anywhere in the checkout leaves everything as it was.
TEST_P(CheckoutRules, FailureWritesNothing) {
    pick("A01");
    const QString before = state();
    for (const char* table : {"ftxhmxb", "ftxhhzb", "ygtcb", "xfjfhzb", "xhpzhhz"}) {
        SCOPED_TRACE(table);
        FailingWrites failing(db(), table);
        checkout::Request r = request(paymentmodes::StoredValue);
        r.cardNumber = "C1";
        r.cardPassword = "1234";
        EXPECT_THROW(checkout::checkoutBill(db(), r), DbError);
        EXPECT_EQ(state(), before);
    }
    FailingWrites failing(db(), "ftb", FailingWrites::Write::Update);
    EXPECT_THROW(checkout::checkoutBill(db(), request(paymentmodes::Cash)), DbError);
    EXPECT_EQ(state(), before);
}

VQ_DB_TESTS(CheckoutRules);
