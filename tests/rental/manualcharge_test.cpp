#include "rental/manualcharge.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "rental/vehiclestart.h"
#include "tests/rental/recordrows.h"
#include "tests/support/dbfixture.h"

using namespace recordtest;
using ridetest::addCard;
using ridetest::Card;
using ridetest::toldWhy;

// Manual consumption: who pays is the card's row, read again at the save; a stored value pays
// relative to itself, any other card at the desk; points for either; nothing half-written.
class ManualCharge : public RecordsDbTest {
protected:
    void SetUp() override {
        RecordsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addTemporaryType(db(), 5);
        Card member;
        member.kzk = 8.5;
        addCard(db(), member); // 1001, 100 in its stored value
        addCard(db(), temporaryCard());
        addCard(db(), countCard(10));
    }

    ManualCard checked(const QString& khkh) { return *readManualCard(db(), khkh); }

    ManualConsumptionInput charge(const QString& khkh, double amount, double discounted,
                                  const QString& method = "会员卡") {
        ManualConsumptionInput in;
        in.khkh = khkh;
        in.kzk = amount == 0 ? 10 : discounted / amount * 10;
        in.amount = amount;
        in.discounted = discounted;
        in.paymentMethod = method;
        in.remark = "饮料";
        in.balanceShown = 1000;
        in.storedValueShown = method == "会员卡";
        return in;
    }

    ManualConsumptionResult save(const ManualConsumptionInput& in) {
        return saveManualConsumption(db(), in, checked(in.khkh), "管理员", settledAt);
    }

    Query record() {
        Query q(db(), "select * from js_jsmxb order by iid");
        q.exec();
        EXPECT_TRUE(q.next());
        return q;
    }
};

// Amount 100 at 8.5 tenths: the card pays 85 from its stored value and earns 8.5 points.
TEST_P(ManualCharge, StoredValuePaysFromItself) {
    const ManualConsumptionResult r = save(charge("1001", 100, 85));
    EXPECT_EQ(r.djh, "XH26121600100001");
    EXPECT_DOUBLE_EQ(r.before, 100);
    EXPECT_DOUBLE_EQ(r.after, 15);
    EXPECT_EQ(r.paymentMethod, "会员卡");
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 15);
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "yjf"), 8.5);

    Query rec = record();
    EXPECT_EQ(rec.text("djh"), r.djh);
    EXPECT_EQ(rec.text("khmc"), "张三");
    EXPECT_EQ(rec.text("klx"), "会员卡");
    EXPECT_DOUBLE_EQ(rec.number("kzk"), 8.5);
    EXPECT_EQ(rec.text("sflb"), " ");
    EXPECT_TRUE(rec.isNull("kssj"));
    EXPECT_EQ(rec.dateTime("jssj"), settledAt);
    EXPECT_DOUBLE_EQ(rec.number("zje"), 100);
    EXPECT_DOUBLE_EQ(rec.number("zkhje"), 85);
    EXPECT_DOUBLE_EQ(rec.number("zjer"), 85);
    EXPECT_DOUBLE_EQ(rec.number("yye"), 100);
    EXPECT_DOUBLE_EQ(rec.number("xye"), 15);
    EXPECT_EQ(rec.text("kbz"), "是");
    EXPECT_EQ(rec.text("skfs"), "会员卡");
    EXPECT_EQ(rec.text("bzsm"), "饮料");
    EXPECT_EQ(rec.text("czy"), "管理员");
    EXPECT_EQ(rec.text("sfzf"), "否");
    EXPECT_EQ(pointsRows(db(), r.djh, "否"), 1) << "the points row carries the record's number";
}

// A temporary card pays at the desk: its balance stays, its ride columns and remark are
// cleared, the record holds no balances, and it earns its type's points.
TEST_P(ManualCharge, TemporaryCardPaysAtTheDesk) {
    const ManualConsumptionResult r = save(charge("T01", 40, 40, "微信"));
    EXPECT_EQ(r.paymentMethod, "微信");
    EXPECT_DOUBLE_EQ(cardNumber(db(), "T01", "ye"), 30);
    EXPECT_DOUBLE_EQ(cardNumber(db(), "T01", "yjf"), 2);
    Query rec = record();
    EXPECT_EQ(rec.text("kbz"), "否");
    EXPECT_EQ(rec.text("skfs"), "微信");
    EXPECT_DOUBLE_EQ(rec.number("yye"), 0);
    EXPECT_DOUBLE_EQ(rec.number("xye"), 0);
    Query c(db(), "select * from fkb where khkh= :k");
    c.bind("k", "T01");
    c.exec();
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.text("bzsm"), "");
    EXPECT_EQ(c.text("sfzy"), "否");
}

// A count card's balance counts uses: it pays money at the desk and keeps its uses, even when
// the window showed it as a stored-value card.
TEST_P(ManualCharge, CountCardKeepsItsUses) {
    ManualConsumptionInput in = charge("C01", 5, 5, "现金");
    in.storedValueShown = true;
    const ManualConsumptionResult r = save(in);
    EXPECT_DOUBLE_EQ(cardNumber(db(), "C01", "ye"), 10);
    EXPECT_EQ(r.paymentMethod, "现金");
    EXPECT_EQ(record().text("kbz"), "否");
}

// The card's own row decides, not the boxes: a member card typed in without the lookup and
// shown as a temporary card still pays from its stored value.
TEST_P(ManualCharge, TheRowDecidesWhoPays) {
    ManualConsumptionInput in = charge("1001", 10, 10, "现金");
    in.storedValueShown = false;
    in.balanceShown = 0;
    save(in);
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 90);
    EXPECT_EQ(record().text("skfs"), "会员卡");
}

// What is refused writes nothing.
TEST_P(ManualCharge, Refusals) {
    const struct {
        const char* what;
        std::function<void(ManualConsumptionInput&, ManualCard&)> arrange;
        QString told;
    } cases[] = {
        {"no card number", [](ManualConsumptionInput& in, ManualCard&) { in.khkh.clear(); },
         kCardNumberEmptyMessage},
        {"no payment method", [](ManualConsumptionInput& in, ManualCard&) { in.paymentMethod.clear(); },
         kNoPaymentMethodMessage},
        {"amount 0", [](ManualConsumptionInput& in, ManualCard&) { in.amount = 0; }, kManualAmountMessage},
        {"negative amount",
         [](ManualConsumptionInput& in, ManualCard&) {
             in.amount = -10;
             in.discounted = -10;
         },
         kManualAmountMessage},
        {"nothing after discount", [](ManualConsumptionInput& in, ManualCard&) { in.discounted = 0; },
         kManualDiscountedMessage},
        {"balance shown too small", [](ManualConsumptionInput& in, ManualCard&) { in.balanceShown = 5; },
         kBalanceBelowTotalMessage},
        {"stored value too small", [](ManualConsumptionInput& in, ManualCard&) { in.discounted = 100.01; },
         kBalanceBelowTotalMessage},
        {"unknown card", [](ManualConsumptionInput& in, ManualCard&) { in.khkh = "9999"; },
         kManualCardUnknownMessage.arg("9999")},
        {"type changed since the password was asked",
         [](ManualConsumptionInput&, ManualCard& c) { c.klx = "月卡"; }, kManualCardChangedMessage},
        {"password changed since", [](ManualConsumptionInput&, ManualCard& c) { c.mm = "x"; },
         kManualCardChangedMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManualConsumptionInput in = charge("1001", 10, 10);
        ManualCard card = checked("1001");
        c.arrange(in, card);
        EXPECT_EQ(toldWhy([&] { saveManualConsumption(db(), in, card, "管理员", settledAt); }), c.told);
    }
    // A riding card: charging it as paid at the desk would end its ride without a record.
    rideFrom(db(), "T01", startedAt);
    EXPECT_EQ(manualCardRefusal(checked("T01")), kManualRidingMessage);
    EXPECT_EQ(toldWhy([&] { save(charge("T01", 10, 10, "现金")); }), kManualRidingMessage);
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(rowCount("js_jfb"), 0);
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 100);
    EXPECT_EQ(rowCount("bill_numbers"), 0) << "no bill number kept for a refused save";
}

// A failure after the record leaves nothing: no record, no debit, no number.
TEST_P(ManualCharge, AllOrNothing) {
    ridetest::FailingInserts failing(db(), "js_jfb");
    EXPECT_NE(toldWhy([&] { save(charge("1001", 10, 10)); }), "<not refused>");
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 100);
}

VQ_DB_TESTS(ManualCharge);
