/*
 * Checks the functions that store a vehicle start, a settlement and a per-use charge, calling them
 * directly with filled input structs instead of through dialogs. The refusal tests take a valid
 * input, change one field per case and compare the refusal text, and the storing function must
 * throw for the same input. Other tests make a write fail or change the card beforehand, as
 * another desk would, and then look for rows left half written. The operator and the time are
 * passed in as arguments, so results such as bill numbers and dates are fixed.
 */
#include "platform/usererror.h"
#include "rental/countcharge.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "rental/vehiclestart.h"
#include "tests/rental/ridecards.h"
#include "tests/support/dbfixture.h"
#include "tests/support/failingwrites.h"

using namespace ridetest;

namespace {

// Start and now lie 41 minutes apart, which the settlement input below carries as 0.7 hours.
const QDateTime rideStart(QDate(2026, 12, 16), QTime(9, 19, 0));
const QDateTime now(QDate(2026, 12, 16), QTime(10, 0, 0));

// A start that passes all refusal checks, so that a test changing one field knows what caused the
// outcome. The card V01 has to be stored separately.
VehicleStartInput vehicleStart() {
    VehicleStartInput in;
    in.khkh = "V01";
    in.khmc = "3号车";
    in.klx = "租车卡";
    in.cx = "单车";
    in.paymentMethod = "微信";
    in.remark = "押身份证";
    in.renterName = "王小明";
    in.renterId = "11010119900307123X";
    in.renterPhone = "13800000001";
    in.deposit = 200;
    in.riders = 2;
    in.start = rideStart;
    // The length counts the three leading bytes and the five letters, without the terminating
    // zero. The bytes are compared exactly as stored and are not loaded as a picture.
    in.photo = QByteArray("\xFF\xD8\xFF"
                          "photo",
                          8);
    return in;
}

} // namespace

class VehicleRide : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skipped or failed base SetUp still returns here, so the function leaves before going
        // on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // This operator number comes back in the bill numbers expected below: XH, the day 261216,
        // 001, then 00001.
        shared.operatorId = "001";
    }

    // Each call runs the select again and so sees the present state of the card, while a Query
    // kept from an earlier call still holds the earlier row.
    Query card(const QString& khkh = "V01") {
        Query q(db(), "select * from fkb where khkh= :khkh");
        q.bind("khkh", khkh);
        q.exec();
        EXPECT_TRUE(q.next());
        return q;
    }

    // The query is returned in front of its first row, so callers step with next() themselves.
    // Ordering by iid makes the sequence of the rows definite.
    Query renters() {
        Query q(db(), "select * from js_fyb order by iid");
        q.exec();
        return q;
    }

    // A riding vehicle card as a start leaves it, and what its settlement shows after 41
    // minutes: fee 6 for two riders, goods 4.
    VehicleSettlementInput riding() {
        // This function writes to the database as well as building the input, so a test calls it
        // once. The card is both riding and locked, which lets the settlement test see that the
        // lock is released.
        Card c = vehicleCard();
        c.sfzy = "是";
        c.kssj = rideStart;
        c.sdf = "是";
        c.sdsj = now;
        c.bzsm = "押身份证";
        addCard(db(), c);
        Query q(db(),
                "update fkb set yjyj= :yjyj,yjrq= :yjrq,xmz= :xmz,sfzhz= :sfzhz,lxdh= :lxdh,zwmc= :zwmc,"
                "czy= :czy,ye= :ye where khkh= :khkh");
        // The balance of 15 is there to be left alone: a settlement that drew on it or cleared it
        // would show in the card afterwards.
        q.bindMoney("yjyj", 200)
            .bindDateTime("yjrq", rideStart)
            .bind("xmz", "王小明")
            .bind("sfzhz", "11010119900307123X")
            .bind("lxdh", "13800000001")
            .bind("zwmc", "微信")
            .bind("czy", "管理员")
            .bindMoney("ye", 15)
            .bind("khkh", "V01");
        q.exec();
        VehicleSettlementInput in;
        in.khkh = "V01";
        in.khmc = "3号车";
        in.klx = "租车卡";
        in.sflb = "单车";
        // The remark differs from the card's 押身份证, as the payment method below differs from its
        // 微信, so the record shows that both come from the input.
        in.remark = "车况良好";
        in.kzk = 10;
        in.hours = 0.7;
        // Two riders at 6 make 12, no discount applies, and goods of 4 bring the total to 16.
        in.timeFee = 12;
        in.discounted = 12;
        in.goods = 4;
        // The stored goods line goes into the input, and the settlement is expected to mark it as
        // paid.
        in.goodsLines = {addGoodsLine(db(), "V01", 4)};
        in.total = 16;
        in.riders = 2;
        in.deposit = 200;
        in.shownStart = rideStart;
        in.end = now;
        in.paymentMethod = "支付宝";
        in.xmz = "王小明";
        in.sfzhz = "11010119900307123X";
        in.lxdh = "13800000001";
        return in;
    }
};

// The start: the card rides with all of it, an old lock gone; the register keeps one row per
// ID number with the latest name and phone; every start with a photo adds one.
TEST_P(VehicleRide, StartMarksTheCardAndKeepsTheRenter) {
    Card c = vehicleCard();
    c.sdf = "是"; // a lock left from an earlier ride
    c.sdsj = rideStart.addDays(-1);
    addCard(db(), c);
    startVehicleRide(db(), vehicleStart(), "管理员", now);

    Query q = card();
    EXPECT_EQ(q.text("sfzy"), "是");
    EXPECT_EQ(q.dateTime("kssj"), rideStart);
    EXPECT_EQ(q.text("bzsm"), "押身份证");
    EXPECT_DOUBLE_EQ(q.number("yjyj"), 200);
    // Two times are kept apart: yjrq takes the time passed as now, 10:00, while kssj takes the
    // start in the input, 9:19.
    EXPECT_EQ(q.dateTime("yjrq"), now);
    EXPECT_EQ(q.text("czy"), "管理员");
    EXPECT_EQ(q.number("xhrs"), 2);
    EXPECT_EQ(q.text("cx"), "单车");
    EXPECT_EQ(q.text("xmz"), "王小明");
    EXPECT_EQ(q.text("sfzhz"), "11010119900307123X");
    EXPECT_EQ(q.text("lxdh"), "13800000001");
    EXPECT_EQ(q.text("zwmc"), "微信");
    EXPECT_EQ(q.text("sdf"), "否") << "an old lock must not end the new ride";
    EXPECT_TRUE(q.isNull("sdsj"));

    // The same renter again, with a new phone, the check letter typed small; then another.
    Query idle(db(), "update fkb set sfzy= :s where khkh= :khkh");
    // The card is set back to idle by hand, because a second start on a riding card is refused.
    idle.bind("s", "否").bind("khkh", "V01");
    idle.exec();
    VehicleStartInput again = vehicleStart();
    // The small x must lead to the same register row as the capital X; otherwise the renter would
    // appear twice below.
    again.renterId = "11010119900307123x";
    again.renterPhone = "13900000002";
    startVehicleRide(db(), again, "管理员", now.addDays(1));
    addCard(db(), [] {
        Card other = vehicleCard();
        other.khkh = "V02";
        return other;
    }());
    VehicleStartInput other = vehicleStart();
    other.khkh = "V02";
    other.renterName = "李四";
    other.renterId = "110101198501010022";
    // An empty photo still allows the start and the registration but must add no photo row.
    other.photo.clear();
    startVehicleRide(db(), other, "管理员", now);

    Query r = renters();
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("xm"), "王小明");
    EXPECT_EQ(r.text("lxdh"), "13900000002") << "the latest phone";
    // The ride's remark stays on the card and is not copied into the register.
    EXPECT_EQ(r.text("bzsm"), "");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("xm"), "李四");
    EXPECT_FALSE(r.next()) << "one row per ID number";

    Query photos(db(), "select * from x_xhtpb order by iid");
    photos.exec();
    // The two starts of the first renter were a day apart, so one photo is expected for each day,
    // oldest first.
    for (const QDate& day : {now.date(), now.date().addDays(1)}) {
        ASSERT_TRUE(photos.next());
        // Compared in capitals, so the test leaves open in which case the second start stored the
        // letter.
        EXPECT_EQ(photos.text("sfzh").toUpper(), "11010119900307123X");
        EXPECT_EQ(photos.bytes("tp"), vehicleStart().photo);
        EXPECT_EQ(photos.date("drq"), day);
    }
    EXPECT_FALSE(photos.next()) << "no photo, no row; earlier photos stay";
}

// Without an ID number nobody is registered or photographed, and no one else's row goes.
TEST_P(VehicleRide, StartWithoutIdNumberRegistersNobody) {
    addCard(db(), vehicleCard());
    // A row of another person is put in first. If the start replaced register rows by an empty ID
    // number or wrote a new one, this row or the count of 1 would show it.
    Query earlier(db(), "insert into js_fyb(xm,sfzh,lxdh,bzsm) values(:xm,:sfzh,:lxdh,:bzsm)");
    earlier.bind("xm", "李四")
        .bind("sfzh", "110101198501010022")
        .bind("lxdh", "13900000002")
        .bind("bzsm", "");
    earlier.exec();
    VehicleStartInput in = vehicleStart();
    in.renterId.clear();
    startVehicleRide(db(), in, "管理员", now);
    EXPECT_EQ(card().text("sfzy"), "是");
    // The name still goes onto the card; the missing ID number keeps it out of the register alone.
    EXPECT_EQ(card().text("xmz"), "王小明");
    EXPECT_EQ(rowCount("js_fyb"), 1);
    EXPECT_EQ(rowCount("x_xhtpb"), 0);
}

// Goes through the ways a start can fail: input refused before any write, a write failing midway,
// a card that does not exist and a card that rides already. After the later failures the card and
// the renter tables are looked at again.
TEST_P(VehicleRide, StartRefusalsAndFailureWriteNothing) {
    addCard(db(), vehicleCard());
    // The message is also the verdict: an empty one means that the input is accepted. The limits
    // are tested from both sides, such as a deposit of -0.01 against 0, and 10 and 12 characters
    // against 11.
    const struct {
        const char* what;
        std::function<void(VehicleStartInput&)> change;
        QString message;
    } cases[] = {
        {"no card number", [](VehicleStartInput& in) { in.khkh.clear(); }, kCardNumberEmptyMessage},
        {"no item", [](VehicleStartInput& in) { in.cx.clear(); }, kVehicleNoItemMessage},
        {"no payment method", [](VehicleStartInput& in) { in.paymentMethod.clear(); },
         kNoPaymentMethodMessage},
        {"no phone", [](VehicleStartInput& in) { in.renterPhone.clear(); }, kPhoneEmptyMessage},
        {"10 digits", [](VehicleStartInput& in) { in.renterPhone = "1380000000"; }, kPhoneLengthMessage},
        {"12 digits", [](VehicleStartInput& in) { in.renterPhone = "138000000012"; }, kPhoneLengthMessage},
        {"11 characters with letters", [](VehicleStartInput& in) { in.renterPhone = "138-abcd-01"; }, ""},
        {"riders not whole", [](VehicleStartInput& in) { in.riders = 1.5; }, kRidersNotWholeMessage},
        {"deposit below 0", [](VehicleStartInput& in) { in.deposit = -0.01; }, kNegativeDepositMessage},
        {"deposit 0", [](VehicleStartInput& in) { in.deposit = 0; }, ""},
    };
    for (const auto& c : cases) {
        VehicleStartInput in = vehicleStart();
        c.change(in);
        // The refusal function and the storing function are checked with the same input, so a
        // caller that skips the first is still stopped by the second.
        EXPECT_EQ(vehicleStartRefusal(in), c.message) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_THROW(startVehicleRide(db(), in, "管理员", now), UserError) << c.what;
        }
    }
    // Tells the refusals about the phone from the others; the start dialog's tests expect the
    // focus on the phone box after such a one.
    EXPECT_TRUE(refusesThePhone(kPhoneLengthMessage));
    EXPECT_FALSE(refusesThePhone(kNegativeDepositMessage));

    // A failure after the card's update: the card does not ride without its renter.
    {
        // The block limits how long the photo table refuses writes; the starts after it meet a
        // working database. The input has a photo, so the start reaches that table.
        FailingWrites failing(db(), "x_xhtpb");
        EXPECT_THROW(startVehicleRide(db(), vehicleStart(), "管理员", now), DbError);
    }
    // The card is idle again and the register empty, so what was written before the failing photo
    // has been taken back.
    EXPECT_EQ(card().text("sfzy"), "否");
    EXPECT_EQ(rowCount("js_fyb"), 0);
    // The input itself is complete, so the refusal can come only from looking for the card in the
    // database.
    EXPECT_THROW(startVehicleRide(
                     db(),
                     [] {
                         VehicleStartInput in = vehicleStart();
                         in.khkh = "V99";
                         return in;
                     }(),
                     "管理员", now),
                 UserError)
        << "a card that is not there";
    EXPECT_EQ(rowCount("js_fyb"), 0);

    // A card that rides already (another desk started it): told, and no renter, no photo.
    Query riding(db(), "update fkb set sfzy= :s,kssj= :k,xmz= :x where khkh= :khkh");
    // The stored ride has another name and began 60 seconds earlier, so that an overwriting second
    // start would be visible in both columns.
    riding.bind("s", "是").bindDateTime("k", rideStart.addSecs(-60)).bind("x", "李四").bind("khkh", "V01");
    riding.exec();
    EXPECT_EQ(toldWhy([&] { startVehicleRide(db(), vehicleStart(), "管理员", now); }),
              kRideStartedElsewhereMessage);
    EXPECT_EQ(card().text("xmz"), "李四") << "the first start stands";
    EXPECT_EQ(card().dateTime("kssj"), rideStart.addSecs(-60));
    EXPECT_EQ(rowCount("js_fyb"), 0);
    EXPECT_EQ(rowCount("x_xhtpb"), 0);
}

// The settlement: the record with the deposit, method and renter, the card freed with its
// balance and item kept, the goods paid, no points.
TEST_P(VehicleRide, SettlementRecordsFreesTheCardAndPaysTheGoods) {
    // The points table js_jfb has to stay empty at the end in spite of this rate.
    setCardType(db(), "租车卡", 10, false); // a rate that must not apply
    const VehicleSettlementInput in = riding();
    const SettlementResult r = settleVehicleRide(db(), in, "管理员", now);
    EXPECT_EQ(r.djh, "XH26121600100001");

    Query rec(db(), "select * from js_jsmxb");
    rec.exec();
    ASSERT_TRUE(rec.next());
    EXPECT_EQ(rec.text("djh"), r.djh);
    EXPECT_EQ(rec.text("khkh"), "V01");
    EXPECT_EQ(rec.text("khmc"), "3号车");
    EXPECT_EQ(rec.text("klx"), "租车卡");
    EXPECT_EQ(rec.text("sflb"), "单车");
    EXPECT_EQ(rec.dateTime("kssj"), rideStart);
    EXPECT_EQ(rec.dateTime("jssj"), now);
    EXPECT_DOUBLE_EQ(rec.number("sc"), 0.7);
    EXPECT_DOUBLE_EQ(rec.number("zje"), 12);
    EXPECT_DOUBLE_EQ(rec.number("zkhje"), 12);
    // The record shows 0 before and after, not the card's 15, because a vehicle card does not pay
    // from its balance.
    EXPECT_EQ(rec.number("yye"), 0);
    EXPECT_EQ(rec.number("xye"), 0);
    EXPECT_EQ(rec.text("kbz"), "否");
    EXPECT_EQ(rec.text("bzsm"), "车况良好");
    EXPECT_DOUBLE_EQ(rec.number("spzkhje"), 4);
    EXPECT_DOUBLE_EQ(rec.number("zjer"), 16);
    EXPECT_EQ(rec.number("xhrs"), 2);
    EXPECT_EQ(rec.text("skfs"), "支付宝");
    EXPECT_DOUBLE_EQ(rec.number("yjje"), 200);
    EXPECT_EQ(rec.text("xmz"), "王小明");
    EXPECT_EQ(rec.text("sfzhz"), "11010119900307123X");
    EXPECT_EQ(rec.text("lxdh"), "13800000001");
    EXPECT_EQ(rec.text("czy"), "管理员");
    EXPECT_EQ(rec.text("sfzf"), "否");
    EXPECT_FALSE(rec.next());

    Query c = card();
    EXPECT_EQ(c.text("sfzy"), "否");
    EXPECT_EQ(c.text("sdf"), "否");
    // The times are emptied to null, whereas the texts below become empty strings and the amounts
    // 0; code that reads a freed card meets all three forms.
    for (const char* null : {"kssj", "sdsj", "yjrq"})
        EXPECT_TRUE(c.isNull(null)) << null;
    for (const char* cleared : {"bzsm", "czy", "xmz", "sfzhz", "lxdh", "zwmc"})
        EXPECT_EQ(c.text(cleared), "") << cleared;
    for (const char* zero : {"yjyj", "dqxhje", "sc", "xhrs", "yjf"})
        EXPECT_EQ(c.number(zero), 0) << zero;
    EXPECT_EQ(c.number("ye"), 15) << "a vehicle card's balance is not touched";
    EXPECT_EQ(c.text("cx"), "单车") << "the item stays for the next renter";
    Query g(db(), "select * from js_spxhmxb");
    g.exec();
    ASSERT_TRUE(g.next());
    EXPECT_EQ(g.text("sfjz"), "是");
    // The goods line carries the bill number of the record, which ties it to the settlement that
    // paid it.
    EXPECT_EQ(g.text("djh"), r.djh);
    EXPECT_EQ(rowCount("js_jfb"), 0);

    // The same ride again (another desk's dialog of it) is refused and writes nothing.
    EXPECT_EQ(toldWhy([&] { settleVehicleRide(db(), in, "管理员", now); }), kRideSettledElsewhereMessage);
    // The second attempt used the very same input, so it was the card's state and not the values
    // that stopped it.
    EXPECT_EQ(rowCount("js_jsmxb"), 1);
    EXPECT_EQ(card().text("sfzy"), "否");
}

// The refused inputs come first and the failing writes second, all on the one ride that riding()
// stores. This works because each attempt has to leave that ride as it was.
TEST_P(VehicleRide, SettlementRefusalsAndFailureWriteNothing) {
    const VehicleSettlementInput base = riding();
    const struct {
        const char* what;
        std::function<void(VehicleSettlementInput&)> change;
        QString message;
    } cases[] = {
        {"no card number", [](VehicleSettlementInput& in) { in.khkh.clear(); }, kCardNumberEmptyMessage},
        {"no payment method", [](VehicleSettlementInput& in) { in.paymentMethod.clear(); },
         kNoPaymentMethodMessage},
        {"total below 0", [](VehicleSettlementInput& in) { in.total = -1; }, kVehicleNegativeTotalMessage},
        {"total above the deposit: the renter owes", [](VehicleSettlementInput& in) { in.total = 250; }, ""},
        {"total 0", [](VehicleSettlementInput& in) { in.total = 0; }, ""},
        {"time fee below 0", [](VehicleSettlementInput& in) { in.timeFee = -12; }, kNegativeTimeFeeMessage},
        {"discount below 0", [](VehicleSettlementInput& in) { in.kzk = -1; }, kNegativeDiscountMessage},
    };
    // A total of 250 against a deposit of 200 is accepted, since the renter can owe the remaining
    // 50. A total of 0 passes too, and -1 does not.
    for (const auto& c : cases) {
        VehicleSettlementInput in = base;
        c.change(in);
        EXPECT_EQ(vehicleSettlementRefusal(in), c.message) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_THROW(settleVehicleRide(db(), in, "管理员", now), UserError) << c.what;
        }
    }

    // The two writes fail one at a time, the card's update and then the goods'. The second round
    // needs the card still riding, so it also depends on the first having been undone completely.
    for (const auto& [table, write, operation] :
         {std::tuple{"fkb", FailingWrites::Write::Update, "更新计时状态"},
          {"js_spxhmxb", FailingWrites::Write::Update, "结算挂账商品"}}) {
        SCOPED_TRACE(table);
        FailingWrites failing(db(), table, write);
        // Caught by hand instead of with EXPECT_THROW, because the operation named in the error is
        // compared as well. A call that returns normally is reported by ADD_FAILURE.
        try {
            settleVehicleRide(db(), base, "管理员", now);
            ADD_FAILURE() << "settled";
        } catch (const SettlementError& e) {
            EXPECT_EQ(e.operation(), operation);
        }
        // With the goods' update failing, the card must be riding again as well, which shows that
        // record and card are undone together.
        EXPECT_EQ(rowCount("js_jsmxb"), 0);
        EXPECT_EQ(card().text("sfzy"), "是");
    }
}

// The per-use charge: the uses after discount taken from the card, the record with the uses
// before and after as stored, the ride columns, remark and item cleared.
TEST_P(VehicleRide, CountChargeTakesTheUses) {
    // The card carries a start, a lock and an old remark, so that the clearing of these columns
    // can be seen after the charge.
    Card c;
    c.khkh = "C01";
    c.klx = "次数卡";
    c.sfzy = "是";
    c.kssj = rideStart;
    c.sdf = "是";
    c.sdsj = now;
    c.bzsm = "旧备注";
    c.ye = 5;
    addCard(db(), c);
    CountChargeInput in;
    in.khkh = "C01";
    in.khmc = "张三";
    in.klx = "次数卡";
    in.cx = "单车";
    in.remark = "两人";
    in.kzk = 8;
    in.usesLeft = 3; // the dialog's figure; another window changed the stored one meanwhile
    in.uses = 2;
    in.usesTaken = 2;
    in.end = now;
    const CountChargeResult charged = chargeCountCard(db(), in, "管理员", now);
    const QString djh = charged.djh;
    EXPECT_EQ(djh, "XH26121600100001");
    // The stored 5 uses count, not the 3 that were shown: 5 - 2 = 3 are left, where the shown
    // figure would have given 1.
    EXPECT_EQ(charged.usesBefore, 5);
    EXPECT_EQ(charged.usesAfter, 3);

    Query rec(db(), "select * from js_jsmxb");
    rec.exec();
    ASSERT_TRUE(rec.next());
    EXPECT_EQ(rec.text("djh"), djh);
    EXPECT_EQ(rec.text("sflb"), "单车");
    // A per-use charge has no ride time and no payment method, so these columns stay null even
    // though the card itself had a start.
    EXPECT_TRUE(rec.isNull("kssj"));
    EXPECT_TRUE(rec.isNull("jssj"));
    EXPECT_TRUE(rec.isNull("skfs"));
    EXPECT_EQ(rec.number("zje"), 2);
    EXPECT_EQ(rec.number("zkhje"), 2);
    EXPECT_EQ(rec.number("zjer"), 2);
    EXPECT_EQ(rec.number("yye"), 5) << "the stored uses";
    EXPECT_EQ(rec.number("xye"), 3);
    // The discount figure is recorded but the two uses remain two in all three amounts above.
    EXPECT_EQ(rec.number("kzk"), 8);
    EXPECT_EQ(rec.text("kbz"), "是");
    EXPECT_EQ(rec.text("bzsm"), "两人");
    EXPECT_EQ(rec.dateTime("rq"), now);
    EXPECT_EQ(rec.date("drq"), now.date());

    Query q = card("C01");
    EXPECT_EQ(q.number("ye"), 3);
    EXPECT_EQ(q.text("sfzy"), "否");
    EXPECT_EQ(q.text("sdf"), "否");
    EXPECT_TRUE(q.isNull("kssj"));
    EXPECT_TRUE(q.isNull("sdsj"));
    EXPECT_EQ(q.text("cx"), "");
    EXPECT_EQ(q.text("bzsm"), "");
    EXPECT_EQ(rowCount("js_jfb"), 0);

    // The receipt of the boxes counts from the figure shown; after the charge the dialog
    // prints the stored figures the record keeps.
    EXPECT_EQ(countChargeReceipt(in).value("lastye").toDouble(), 1);
    // The receipt works from usesLeft in its input: with 3 it gave 3 - 2 = 1. With the charge's
    // own figure put in, it gives 5 - 2 = 3 and agrees with the record.
    in.usesLeft = charged.usesBefore;
    const ReportRow receipt = countChargeReceipt(in);
    EXPECT_EQ(receipt.value("ye").toDouble(), 5);
    EXPECT_EQ(receipt.value("lastye").toDouble(), 3);
    EXPECT_EQ(receipt.value("yjje").toDouble(), 0);
}

// A card with exactly one use lies on the border: taking one is accepted and taking two is
// refused. The failing and refused charges come first and must leave that use for the last call.
TEST_P(VehicleRide, CountChargeRefusalsAndFailureWriteNothing) {
    Card c;
    c.khkh = "C01";
    c.klx = "次数卡";
    c.ye = 1;
    addCard(db(), c);
    // The numbers of uses are left at their defaults, which amount to one use, as the accepted
    // case and the final charge show.
    CountChargeInput base;
    base.khkh = "C01";
    base.klx = "次数卡";
    base.usesLeft = 1;
    base.end = now;
    const struct {
        const char* what;
        std::function<void(CountChargeInput&)> change;
        QString message;
    } cases[] = {
        {"no card number", [](CountChargeInput& in) { in.khkh.clear(); }, kCardNumberEmptyMessage},
        {"no use", [](CountChargeInput& in) { in.uses = 0; }, kUsesBelowOneMessage},
        {"a negative use", [](CountChargeInput& in) { in.usesTaken = -1; }, kUsesTakenBelowOneMessage},
        {"two uses of one", [](CountChargeInput& in) { in.usesTaken = 2; }, kNotEnoughUsesMessage},
        {"discount below 0", [](CountChargeInput& in) { in.kzk = -1; }, kNegativeDiscountMessage},
        {"the last use", [](CountChargeInput&) {}, ""},
    };
    for (const auto& k : cases) {
        CountChargeInput in = base;
        k.change(in);
        EXPECT_EQ(countChargeRefusal(in), k.message) << k.what;
        if (!k.message.isEmpty()) {
            EXPECT_THROW(chargeCountCard(db(), in, "管理员", now), UserError) << k.what;
        }
    }
    {
        // The deduction is the write that fails here, and the record must not remain without it.
        // The block ends the failing, so the charges below can write again.
        FailingWrites failing(db(), "fkb", FailingWrites::Write::Update);
        try {
            chargeCountCard(db(), base, "管理员", now);
            ADD_FAILURE() << "charged";
        } catch (const SettlementError& e) {
            EXPECT_EQ(e.operation(), "扣除卡中次数");
        }
    }
    EXPECT_EQ(rowCount("js_jsmxb"), 0) << "no record without the uses taken";
    EXPECT_EQ(card("C01").number("ye"), 1);
    // The dialog shows two uses, the card holds one since a charge elsewhere: the card decides.
    CountChargeInput two = base;
    // The shown count is raised to 2 so that the input passes its own check. The refusal then has
    // to come from the stored count of 1.
    two.usesLeft = 2;
    two.usesTaken = 2;
    EXPECT_EQ(toldWhy([&] { chargeCountCard(db(), two, "管理员", now); }), kNotEnoughUsesMessage);
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(card("C01").number("ye"), 1);
    // The unchanged input goes through now, so the refusals and the failure before it left the
    // card usable.
    chargeCountCard(db(), base, "管理员", now);
    EXPECT_EQ(card("C01").number("ye"), 0) << "one use of one leaves none";
}

VQ_DB_TESTS(VehicleRide);
