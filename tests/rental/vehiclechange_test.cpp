/*
 * Exercises moving a running ride to another vehicle from the settlement dialogs, and picking a
 * renter while a vehicle ride is being started. Each test writes its card rows, queues a handler
 * for the dialog about to open, then swipes; the outer handler drives the settlement or start
 * dialog and queues an inner one before the click that opens the next. Results are read back from
 * boxes, messages and tables. The clock stands at 10:00, so start times given as offsets fix the
 * minutes and fares expected. After a successful change the ride is swiped again, to show what it
 * then costs.
 */
#include "platform/grid/querygrid.h"
#include "rental/vehiclechange.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QLabel>

using namespace ridetest;
using namespace swipedesk;

// "换车" of the settlement dialogs and the renter picker of the vehicle start, driven through
// the swipe as the desk works.
class VehicleChange : public SwipeDesk {
protected:
    void SetUp() override {
        SwipeDesk::SetUp();
        // A return inside the base SetUp leaves only that function, so a skipped or failed base
        // has to be checked for again here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Has to follow the base SetUp, which sets the same card type with true as the last
        // argument; run earlier, this false would be overwritten.
        setCardType(db(), "会员卡", 10, false);
    }

    // An idle vehicle card with no riders on it. The zero matters for the target of a change: the
    // rider count found there afterwards can only have come from the ride that moved.
    static Card vehicle(const QString& khkh) {
        Card c = vehicleCard(khkh);
        c.xhrs = 0; // as a settlement leaves it
        return c;
    }

    // V01 rides since 9:19 with two vehicles, locked at 9:50, rented by 王小明 with a deposit
    // of 200 paid by 微信, started by another operator; 4 of goods on account and one line
    // already paid.
    void rideOnV01() {
        Card c = vehicle("V01");
        c.sfzy = "是";
        // 10:00 less 41 minutes is 9:19. With the lock at 9:50 the ride counts 31 minutes, not 41,
        // so the two times fall on different price steps and a lost lock shows up in the fare.
        c.kssj = opening.addSecs(-41 * 60);
        c.xhrs = 2;
        c.sdf = "是";
        c.sdsj = QDateTime(opening.date(), QTime(9, 50));
        c.bzsm = "押身份证";
        addCard(db(), c);
        Query q(db(),
                "update fkb set yjyj= :yjyj,yjrq= :yjrq,xmz= :xmz,sfzhz= :sfzhz,lxdh= :lxdh,zwmc= :zwmc,"
                "czy= :czy where khkh= :khkh");
        // These columns are written by a separate update after the row exists. Each gets a value
        // an idle card would not have, so the move test can tell a copied column from one left
        // alone.
        q.bindMoney("yjyj", 200)
            .bindDateTime("yjrq", opening.addSecs(-41 * 60))
            .bind("xmz", "王小明")
            .bind("sfzhz", "11010119900307123X")
            .bind("lxdh", "13800000001")
            .bind("zwmc", "微信")
            .bind("czy", "小王")
            .bind("khkh", "V01");
        q.exec();
        // Only the 4 is still owed. The line of 9 is marked paid and has to stay out of both the
        // move and the later total.
        addGoodsLine(db(), "V01", 4);
        addGoodsLine(db(), "V01", 9, "是");
    }

    // The cards a replacement may be: V02 idle (chip serial 3000000002, its own item), V03
    // riding, V04 reported lost, the member card 1001.
    void otherCards() {
        Card v2 = vehicle("V02");
        v2.snr = "3000000002";
        // Differs from the item of V01 on purpose: after a successful change V02 must show 单车,
        // after a refused one still 双人车.
        v2.cx = "双人车";
        addCard(db(), v2);
        Card v3 = vehicle("V03");
        v3.sfzy = "是";
        v3.kssj = opening.addSecs(-600);
        addCard(db(), v3);
        addCard(db(), vehicle("V04"));
        // Being lost is not a mark on the card row: V04 looks idle in fkb, and only this row in
        // gsb makes it unusable.
        Query lost(db(), "insert into gsb(khkh,gsflag) values(:khkh,:f)");
        lost.bind("khkh", "V04").bind("f", "Y");
        lost.exec();
        addCard(db(), Card{});
    }

    // Hands back the query standing on its first row, ready to be read; further rows are not
    // looked at. A missing row is a non-fatal failure, so the caller's reads still run.
    Query single(const QString& statement) {
        Query q(db(), statement);
        q.exec();
        EXPECT_TRUE(q.next()) << statement.toStdString();
        return q;
    }

    static void enter(QDialog& d, const char* name, const QString& text) {
        auto* edit = d.findChild<QLineEdit*>(name);
        // An earlier swipe may have left its number in the box, as the refused V99 does, and the
        // next one must not be appended to it.
        edit->clear();
        typeText(edit, text);
        pressKey(edit, Qt::Key_Return);
    }
};

// A member changes vehicle: the ride goes on on the card, the change is logged; the next swipe
// settles the whole ride with its goods.
TEST_P(VehicleChange, MemberRideGoesOnAndSettles) {
    // The 8 in kzk is what takes the fare of 6 down to 4.8 at the settlement below (6 × 0.8).
    Card c;
    c.kzk = 8;
    ridingSince(opening.addSecs(-41 * 60), c);
    addGoodsLine(db(), "1001", 8);

    dialogs.modal([this](QDialog& settle) {
        EXPECT_EQ(settle.objectName(), "TFormfyjs");
        // Queued before the click, because the click returns only when the dialog it opens has
        // closed. The same order holds for every nested dialog here.
        dialogs.modal([](QDialog& d) { click(d, "BitBtn2"); }); // 取消: nothing happens
        click(settle, "BitBtn5");
        EXPECT_TRUE(settle.isVisible());
        EXPECT_EQ(rowCount("x_hcb"), 0);

        dialogs.modal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormfyhch");
            EXPECT_EQ(d.windowTitle(), "会员换车管理");
            expectBoxes(d, {{"Edit1", "1001"}, {"Edit2", "会员卡"}});
            EXPECT_TRUE(d.findChild<QLineEdit*>("Edit1")->isReadOnly());
            typeText(d.findChild<QLineEdit*>("Edit6"), "换成红色车");
            click(d, "BitBtn1");
        });
        click(settle, "BitBtn5");
        EXPECT_FALSE(settle.isVisible()) << "closed without settling";
    });
    swipe("1001");
    // The whole list is compared, not just the last message, so the cancelled first attempt must
    // have shown nothing.
    EXPECT_EQ(dialogs.messages(), QStringList({"换车成功！"}));
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(card().sfzy, "是");
    EXPECT_EQ(card().kssj, opening.addSecs(-41 * 60)) << "the ride keeps its start";

    Query log = single("select * from x_hcb");
    // A member keeps the same card, so the numbers before and after the change are equal; the log
    // row tells the change by its remark and time. The ride's start goes to djsj and the moment of
    // the change to hcsj.
    EXPECT_EQ(log.text("hcqbh"), "1001");
    EXPECT_EQ(log.text("hcqmc"), "会员卡");
    EXPECT_EQ(log.text("hchbh"), "1001");
    EXPECT_EQ(log.text("hchmc"), "会员卡");
    EXPECT_EQ(log.dateTime("djsj"), opening.addSecs(-41 * 60));
    EXPECT_EQ(log.text("bzsm"), "换成红色车");
    EXPECT_EQ(log.date("drq"), opening.date());
    EXPECT_EQ(log.dateTime("hcsj"), opening);
    EXPECT_EQ(log.text("xmz"), "");
    EXPECT_EQ(log.text("jsff"), "单车");
    EXPECT_DOUBLE_EQ(log.number("hcsc"), 0);

    // 41 minutes: step 2 (6) less 20 %, and the goods.
    dialogs.clear();
    dialogs.modal([](QDialog& d) {
        // The fare of 4.8 and the goods of 8 make 12.8. The start is still 9:19: had the change
        // restarted the ride at 10:00, no 41 minutes would be left to charge.
        expectBoxes(
            d, {{"Edit12", "2026-12-16 09:19:00"}, {"Edit11", "4.8"}, {"Edit14", "8"}, {"Edit15", "12.8"}});
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("1001");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(card().sfzy, "否");
    // The sum is taken from the card's balance of 100, leaving 87.2, and the goods line is closed
    // in the same settlement.
    EXPECT_DOUBLE_EQ(card().ye, 100 - 12.8);
    EXPECT_DOUBLE_EQ(single("select * from js_jsmxb").number("spzkhje"), 8);
    EXPECT_EQ(single("select * from js_spxhmxb").text("sfjz"), "是");
}

// A vehicle ride moves to another card: Enter checks each card swiped; the new card takes the
// ride with its riders, lock, payment method and goods, and the next swipe of it settles the
// whole ride.
TEST_P(VehicleChange, VehicleRideMovesAndSettlesOnTheNewCard) {
    rideOnV01();
    otherCards();

    dialogs.modal([this](QDialog& settle) {
        EXPECT_EQ(settle.objectName(), "TFormlsjs");
        dialogs.modal([this](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormhcje");
            EXPECT_EQ(d.windowTitle(), "换车管理");
            expectBoxes(d, {{"Edit1", "V01"}, {"Edit2", "租车卡"}, {"Edit3", ""}, {"Edit4", ""}});
            // The dialog stays open through all six swipes, so every row also starts from the
            // boxes the one before left. A refused number stays readable in Edit3, except for a
            // card of another type, which empties both boxes. The last row types a chip serial and
            // expects the card number V02 in its place.
            const struct {
                const char* typed;
                const char* told;
                const char* edit3;
                const char* edit4;
            } swipes[] = {
                {"V99", "没有找到此车号", "V99", ""},
                {"V01", "此卡号/车号已被使用！", "V01", ""}, // the riding card itself
                {"V03", "此卡号/车号已被使用！", "V03", ""},
                {"V04", "此卡已经挂失!", "V04", ""},
                {"1001", "卡类型不同，请重新刷一张卡，再刷卡！", "", ""}, // both boxes emptied
                {"3000000002", nullptr, "V02", "租车卡"},                 // a chip serial
            };
            for (const auto& s : swipes) {
                // Without clearing, the accepted last swipe would still find the message of the
                // refused one before it.
                dialogs.clear();
                enter(d, "Edit3", s.typed);
                EXPECT_EQ(dialogs.lastMessage(), s.told ? QString(s.told) : QString()) << s.typed;
                expectBoxes(d, {{"Edit3", s.edit3}, {"Edit4", s.edit4}});
                EXPECT_TRUE(d.isVisible());
            }
            snapshot(&d, "vehicle-change");
            typeText(d.findChild<QLineEdit*>("Edit6"), "刹车坏了");
            click(d, "BitBtn1");
        });
        click(settle, "BitBtn6");
        EXPECT_FALSE(settle.isVisible());
    });
    swipe("V01");
    EXPECT_EQ(dialogs.lastMessage(), "换车成功！");
    EXPECT_EQ(rowCount("js_jsmxb"), 0);

    // The new card must carry everything the settlement reads later: start, deposit, renter,
    // riders, lock and payment method. The operator who started the ride stays too, though someone
    // else makes the change.
    Query taken = cardRow("V02");
    EXPECT_EQ(taken.text("sfzy"), "是");
    EXPECT_EQ(taken.dateTime("kssj"), opening.addSecs(-41 * 60));
    EXPECT_DOUBLE_EQ(taken.number("yjyj"), 200);
    EXPECT_EQ(taken.dateTime("yjrq"), opening.addSecs(-41 * 60));
    EXPECT_EQ(taken.text("bzsm"), "押身份证");
    EXPECT_EQ(taken.text("cx"), "单车");
    EXPECT_EQ(taken.text("xmz"), "王小明");
    EXPECT_EQ(taken.text("sfzhz"), "11010119900307123X");
    EXPECT_EQ(taken.text("lxdh"), "13800000001");
    EXPECT_DOUBLE_EQ(taken.number("xhrs"), 2) << "else the new card rides for free";
    EXPECT_EQ(taken.text("sdf"), "是");
    EXPECT_EQ(taken.dateTime("sdsj"), QDateTime(opening.date(), QTime(9, 50))) << "else it cannot be settled";
    EXPECT_EQ(taken.text("zwmc"), "微信");
    EXPECT_EQ(taken.text("czy"), "小王");
    Query freed = cardRow("V01");
    EXPECT_EQ(freed.text("sfzy"), "否");
    EXPECT_TRUE(freed.isNull("kssj"));
    EXPECT_EQ(freed.text("sdf"), "否");
    EXPECT_TRUE(freed.isNull("sdsj"));
    EXPECT_DOUBLE_EQ(freed.number("yjyj"), 0);
    EXPECT_DOUBLE_EQ(freed.number("xhrs"), 0);
    EXPECT_EQ(freed.text("xmz"), "");
    EXPECT_EQ(freed.text("cx"), "单车") << "ready for its next renter";
    // Ordered by iid, the rows come in the order they were added: first the open line of 4, then
    // the paid line of 9.
    Query goods(db(), "select khkh,sfjz from js_spxhmxb order by iid");
    goods.exec();
    ASSERT_TRUE(goods.next());
    EXPECT_EQ(goods.text("khkh"), "V02") << "the goods on account follow the renter";
    ASSERT_TRUE(goods.next());
    EXPECT_EQ(goods.text("khkh"), "V01") << "a paid line stays";
    Query log = single("select * from x_hcb");
    EXPECT_EQ(log.text("hcqbh"), "V01");
    EXPECT_EQ(log.text("hchbh"), "V02");
    EXPECT_EQ(log.text("hchmc"), "租车卡");
    EXPECT_EQ(log.text("bzsm"), "刹车坏了");
    EXPECT_EQ(log.text("xmz"), "王小明");
    EXPECT_EQ(log.text("lxdh"), "13800000001");
    EXPECT_EQ(log.text("jsff"), "单车");

    // The new card settles the ride up to its lock: 31 minutes, step 1 (5) for two vehicles.
    dialogs.clear();
    dialogs.modal([](QDialog& d) {
        // Two vehicles at 5 make 10, the open goods add 4, and the deposit of 200 less 14 leaves
        // 186 to give back. The paid 9 appears nowhere; counted in, the total would be 23.
        expectBoxes(d, {{"Edit1", "V02"},
                        {"Edit2", "单车"},
                        {"Edit12", "2026-12-16 09:19:00"},
                        {"Edit4", "2026-12-16 09:50:00"},
                        {"Edit16", "2"},
                        {"Edit9", "10"},
                        {"Edit14", "4"},
                        {"Edit15", "14"},
                        {"Edit3", "200"},
                        {"Edit6", "186"},
                        {"Edit23", "王小明"}});
        EXPECT_EQ(d.findChild<QComboBox*>("ComboBox1")->currentText(), "微信");
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("V02");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    Query rec = single("select * from js_jsmxb");
    EXPECT_EQ(rec.text("khkh"), "V02");
    EXPECT_DOUBLE_EQ(rec.number("zjer"), 14);
    EXPECT_DOUBLE_EQ(rec.number("spzkhje"), 4);
    EXPECT_DOUBLE_EQ(rec.number("yjje"), 200);
    EXPECT_EQ(rec.text("skfs"), "微信");
    EXPECT_EQ(rec.dateTime("kssj"), opening.addSecs(-41 * 60));
    EXPECT_EQ(cardRow("V02").text("sfzy"), "否");
}

// The replacement typed without Enter is checked at the confirmation all the same; a refused
// one, or a ride that ended at another desk meanwhile, writes nothing and the settlement stays.
TEST_P(VehicleChange, ARefusedReplacementWritesNothing) {
    rideOnV01();
    otherCards();
    dialogs.modal([this](QDialog& settle) {
        const struct {
            const char* typed;
            QString told;
        } refused[] = {
            {"", kReplacementEmptyMessage},    {"V99", kReplacementNotFoundMessage},
            {"V01", kReplacementInUseMessage}, {"V03", kReplacementInUseMessage},
            {"V04", kReplacementLostMessage},  {"1001", kReplacementOtherTypeMessage},
        };
        for (const auto& r : refused) {
            dialogs.modal([&r](QDialog& d) {
                // Set directly and without Enter, so the check made on Enter never runs and the
                // confirmation has to do it alone.
                d.findChild<QLineEdit*>("Edit3")->setText(r.typed);
                click(d, "BitBtn1");
            });
            click(settle, "BitBtn6");
            EXPECT_EQ(dialogs.lastMessage(), r.told) << r.typed;
            EXPECT_TRUE(settle.isVisible()) << r.typed;
        }
        // Settled at another desk since the swipe.
        Query elsewhere(db(), "update fkb set sfzy= :s,kssj= :k where khkh= :khkh");
        // Ends the ride behind the open settlement dialog. V02, tried next, is a valid
        // replacement, so the refusal can only come from the ride being gone.
        elsewhere.bind("s", "否").bindNull("k").bind("khkh", "V01");
        elsewhere.exec();
        dialogs.modal([](QDialog& d) {
            d.findChild<QLineEdit*>("Edit3")->setText("V02");
            click(d, "BitBtn1");
        });
        click(settle, "BitBtn6");
        EXPECT_EQ(dialogs.lastMessage(), kChangeRideGoneMessage);
        click(settle, "BitBtn2");
    });
    swipe("V01");
    EXPECT_EQ(rowCount("x_hcb"), 0);
    // V02 was the one acceptable card, so its state and its own item show best that the late
    // refusal came before any write.
    EXPECT_EQ(cardRow("V02").text("sfzy"), "否");
    EXPECT_EQ(cardRow("V02").text("cx"), "双人车");
    EXPECT_EQ(cardRow("V03").dateTime("kssj"), opening.addSecs(-600));
    EXPECT_EQ(cardRow("V04").text("sfzy"), "否");
    EXPECT_EQ(cardRow("1001").text("sfzy"), "否");
    Query goods(db(), "select count(*) as expr1000 from js_spxhmxb where khkh= :khkh");
    goods.bind("khkh", "V01");
    goods.exec();
    goods.next();
    // Both lines count, the open one and the paid one, so neither moved to V02.
    EXPECT_EQ(goods.integer("expr1000"), 2) << "the goods stay";
}

// "选择租车人": the register in the picker, searched by name or phone, a renter deleted, one
// picked into the start's boxes.
TEST_P(VehicleChange, RenterPicker) {
    addCard(db(), vehicle("V02"));
    const struct {
        const char* xm;
        const char* lxdh;
        const char* sfzh;
    } register_[] = {
        {"王小明", "13800000001", "11010119900307123X"},
        {"李四", "13912345678", "220101198501010022"},
        {"张138", "15000000000", "330101197001010033"},
    };
    for (const auto& r : register_) {
        Query q(db(), "insert into js_fyb(xm,sfzh,lxdh,bzsm) values(:xm,:sfzh,:lxdh,:bzsm)");
        q.bind("xm", r.xm).bind("sfzh", r.sfzh).bind("lxdh", r.lxdh).bind("bzsm", "");
        q.exec();
    }
    const auto names = [](const QueryGrid& g) {
        QStringList n = gridtest::column(g, "xm");
        // Sorted so that the comparison does not depend on the row order of the grid; the row to
        // click is looked up in the unsorted column instead.
        n.sort();
        return n;
    };
    dialogs.modal([&](QDialog& start) {
        EXPECT_EQ(start.objectName(), "TFormlsks");
        dialogs.modal([&](QDialog& d) { // cancelled: the boxes stay as they are
            click(d, "BitBtn2");
        });
        click(start, "BitBtn6");
        expectBoxes(start, {{"Edit9", ""}, {"Edit10", ""}, {"Edit11", ""}});

        dialogs.modal([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormdcfy");
            EXPECT_EQ(d.windowTitle(), "租车人信息");
            auto* list = d.findChild<QueryGrid*>("DBGrid1");
            EXPECT_EQ(gridtest::titles(*list), QStringList({"姓名", "电话", "身份证号"}));
            EXPECT_EQ(list->recordCount(), 3);
            EXPECT_EQ(d.focusWidget(), list);
            d.findChild<QLineEdit*>("Edit1")->setText("138");
            click(d, "BitBtn3");
            EXPECT_EQ(names(*list), QStringList({"张138", "王小明"})) << "a name or a phone holding 138";
            gridtest::click(*list, static_cast<int>(gridtest::column(*list, "xm").indexOf("张138")));
            dialogs.answer(Answer::No);
            click(d, "BitBtn4");
            EXPECT_EQ(list->recordCount(), 2);
            dialogs.answer(Answer::Yes);
            click(d, "BitBtn4");
            // The text 138 is still in the search box, so one row is left in the list while the
            // register itself still has two.
            EXPECT_EQ(names(*list), QStringList({"王小明"})) << "deleted, and the search again";
            snapshot(&d, "renter-picker");
            pressKey(list, Qt::Key_Return); // Enter picks the row
            EXPECT_FALSE(d.isVisible());
        });
        click(start, "BitBtn6");
        expectBoxes(start,
                    {{"Edit9", "王小明"}, {"Edit10", "11010119900307123X"}, {"Edit11", "13800000001"}});
        click(start, "BitBtn2");
    });
    swipe("V02");
    // One renter of three was deleted; picking another and then cancelling the start neither adds
    // to the register nor begins a ride on V02.
    EXPECT_EQ(rowCount("js_fyb"), 2);
    EXPECT_EQ(cardRow("V02").text("sfzy"), "否");
}

// GoogleTest runs TEST_P bodies only for a suite that is instantiated, so this line has to name
// the fixture used above.
VQ_DB_TESTS(VehicleChange);
