/*
 * Follows a swipe at the main window through to the stored rows, the SMS outbox and the printed
 * pages. The dialogs are modal, so a test first queues the password and a handler that acts as the
 * user, then swipes, and checks the outcome afterwards. A member card that is not riding gets the
 * start dialog and a riding one the settlement dialog, while vehicle and count cards go out
 * through swipeRoutes(). The clock is set by the tests and begins at opening, 2026-12-16 10:00:00,
 * which makes times and fees exact. Some handlers change the card under the open dialog to play a
 * second desk.
 */
#include "rental/fee.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "rental/swipe.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/typing.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>

using namespace ridetest;
using namespace swipedesk;

class Swipe : public SwipeDesk {};

// The member road: a start with table A, then 41 minutes later a settlement with table C.
TEST_P(Swipe, MemberRideStartsAndSettles) {
    Card c;
    c.yxrq = QDateTime(QDate(2027, 6, 30), QTime(0, 0));
    addCard(db(), c);
    // This line has to end up on the settlement's bill; the next one belongs to card 2002 and has
    // to stay unsettled.
    const qint64 goods = addGoodsLine(db(), "1001", 6.5);
    addGoodsLine(db(), "2002", 3);

    // The password prompt opens before the start dialog, inside the same swipe, so its answer has
    // to be waiting by then.
    queuePassword("1234");
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormfyks");
        EXPECT_EQ(d.windowTitle(), "会员卡开始计时");
        expectBoxes(d, {{"Edit4", "2026-12-16 10:00:00"},
                        {"Edit1", "1001"},
                        {"Edit8", "张三"},
                        {"Edit6", "100"},
                        {"Edit7", "会员卡"},
                        {"Edit9", "13900000001"},
                        {"Edit11", "2027-06-30"},
                        {"Edit3", "20"},
                        {"Edit10", "1"},
                        {"elsyj", "20"}});
        auto* items = d.findChild<QComboBox*>("edit2");
        EXPECT_EQ(items->count(), 2);
        EXPECT_EQ(items->currentText(), "单车");
        EXPECT_TRUE(d.findChild<QPushButton*>("BitBtn4")->isVisible()) << "lending is on unless strghf is 否";
        typeText(d.findChild<QLineEdit*>("Edit5"), "带头盔");
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("1001");
    EXPECT_EQ(modalsShown(), QStringList({"TFormmmsr", "TFormfyks"}));
    EXPECT_TRUE(window->eiid()->text().isEmpty());

    CardState s = card();
    EXPECT_EQ(s.sfzy, "是");
    EXPECT_EQ(s.kssj, opening);
    EXPECT_EQ(s.cx, "单车");
    EXPECT_EQ(s.czy, "管理员");
    EXPECT_EQ(s.xhrs, 1);
    EXPECT_EQ(outbox(),
              "2026-12-16 10:00:00\t13900000001\t收费项目名称:单车 2026-12-16 10:00:00【快乐车行】\n");
    ASSERT_EQ(output->printed(), 1);
    EXPECT_TRUE(output->pages[0].text().contains("会员卡开始计时单"));
    EXPECT_TRUE(output->pages[0].text().contains("带头盔"));

    // 41 minutes: step 2 of the ladder (6), 8 tenths, goods 6.5. No password while riding.
    clock.set(opening.addSecs(41 * 60));
    // Forgets the dialogs of the start, so that the check after the next swipe sees the settlement
    // alone. The printed pages are kept, which is why the settlement receipt is pages[1].
    dialogs.clear();
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormfyjs");
        EXPECT_EQ(d.windowTitle(), "会员卡结束计时(收银管理)");
        // 41 minutes are 0.683 hours, shown as 0.7. The fee of 6 at 8 tenths is 4.8, and the goods
        // of 6.5 bring the total to 11.3.
        expectBoxes(d, {{"Edit1", "1001"},
                        {"Edit8", "张三"},
                        {"Edit2", "单车"},
                        {"Edit6", "100"},
                        {"Edit7", "会员卡"},
                        {"Edit10", "8"},
                        {"Edit12", "2026-12-16 10:00:00"},
                        {"Edit4", "2026-12-16 10:41:00"},
                        {"Edit5", "0.7"},
                        {"Edit3", "0"},
                        {"Edit16", "1"},
                        {"Edit13", "带头盔"},
                        {"Edit9", "6"},
                        {"Edit11", "4.8"},
                        {"Edit14", "6.5"},
                        {"Edit15", "11.3"}});
        EXPECT_TRUE(d.findChild<QPushButton*>("BitBtn4")->isVisible());
        EXPECT_TRUE(d.findChild<QPushButton*>("BitBtn5")->isVisible());
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("13900000001"); // the holder's phone finds the card too
    EXPECT_EQ(modalsShown(), QStringList({"TFormfyjs"}));

    // The stored figures follow from the total of 11.3: the balance goes from 100 to 88.7 and the
    // points are a tenth of the total, 1.13. The record, the points and the settled goods line
    // share one bill number, which is what ties them together.
    Query rec(db(), "select * from js_jsmxb");
    rec.exec();
    ASSERT_TRUE(rec.next());
    EXPECT_EQ(rec.text("djh"), "XH26121600100001");
    EXPECT_DOUBLE_EQ(rec.number("zjer"), 11.3);
    EXPECT_DOUBLE_EQ(rec.number("spzkhje"), 6.5);
    EXPECT_DOUBLE_EQ(rec.number("xye"), 88.7);
    EXPECT_EQ(rec.dateTime("kssj"), opening);
    EXPECT_EQ(rec.dateTime("jssj"), opening.addSecs(41 * 60));
    EXPECT_EQ(rec.text("bzsm"), "带头盔");
    s = card();
    EXPECT_EQ(s.sfzy, "否");
    EXPECT_DOUBLE_EQ(s.ye, 88.7);
    EXPECT_DOUBLE_EQ(s.yjf, 1.13);
    Query p(db(), "select * from js_jfb");
    p.exec();
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.text("djh"), "XH26121600100001");
    EXPECT_DOUBLE_EQ(p.number("jf"), 1.13);
    Query g(db(), "select * from js_spxhmxb order by iid");
    g.exec();
    while (g.next()) {
        // The line added for 1001 is recognised by its iid and must have taken over the
        // settlement's number; the other keeps the SP number and stays unsettled.
        const bool ours = g.integer("iid") == goods;
        EXPECT_EQ(g.text("sfjz"), ours ? "是" : "否");
        EXPECT_EQ(g.text("djh"), ours ? "XH26121600100001" : "SP26121600100001");
    }
    ASSERT_EQ(output->printed(), 2);
    const QString receipt = output->pages[1].text();
    for (const char* shown : {"快乐车行", "会员卡结束计时单", "11.3", "88.7", "管理员"})
        EXPECT_TRUE(receipt.contains(QString::fromUtf8(shown))) << shown;
}

// The SMS only when strfdxr is "Y", the receipt only when strdyr is "是"; the holder's photo
// shows, and 报表设计 opens the start receipt's template.
TEST_P(Swipe, StartSendsAndPrintsOnlyWhenSet) {
    // No password is queued in this test, because this setting makes the card type ask for none.
    setCardType(db(), "会员卡", 0, false);
    addCard(db(), Card{});
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    // The JPEG is encoded in memory because tp is bound as raw bytes; the buffer has to be open
    // for writing before save can fill it.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    Query photo(db(), "insert into x_tpb(khkh,tp) values(:khkh,:tp)");
    photo.bind("khkh", "1001").bindBytes("tp", jpeg);
    photo.exec();
    globalSettings->strfdxr = "N";
    globalSettings->strdyr = "否";
    // The counterpart of the member test, where BitBtn4 is visible: with 否 the handler below
    // expects it hidden.
    globalSettings->strghf = "否";
    dialogs.modal([](QDialog& d) {
        EXPECT_FALSE(d.findChild<QPushButton*>("BitBtn4")->isVisible());
        EXPECT_FALSE(d.findChild<QLabel*>("Image1")->pixmap().isNull());
        // Opening the template leaves the dialog open, so BitBtn1 can still confirm the start
        // afterwards.
        click(d, "BitBtn3");
        click(d, "BitBtn1");
    });
    swipe("1001");
    EXPECT_EQ(modalsShown(), QStringList({"TFormfyks"})) << "a type without a password asks none";
    EXPECT_EQ(dialogs.opened(), QStringList({QDir(home()).filePath("report/fyksbb.rmf")}));
    EXPECT_EQ(card().sfzy, "是");
    EXPECT_TRUE(outbox().isEmpty());
    EXPECT_EQ(output->pages.size(), 0);
}

// A start whose receipt fails stays open, but a second click writes and sends nothing.
TEST_P(Swipe, StartConfirmsOnce) {
    setCardType(db(), "会员卡", 0, false);
    addCard(db(), Card{});
    // Dropping this table makes the receipt fail while the start itself and its SMS still go
    // through, which leaves the dialog half done.
    scratch().execute("drop table tb_fyksbb");
    dialogs.modal([this](QDialog& d) {
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible()) << "the receipt failed after the start was stored";
        EXPECT_FALSE(d.findChild<QPushButton*>("BitBtn1")->isEnabled());
        // Moves the clock on, so that a second start would store a kssj other than opening and the
        // last check would notice it.
        clock.advance(5);
        click(d, "BitBtn1");
        // The dialog did not close by itself, so the handler has to close it.
        click(d, "BitBtn2");
    });
    swipe("1001");
    EXPECT_EQ(dialogs.messages().size(), 1) << "the receipt's error, once";
    // Each SMS ends its outbox line with a newline, so the count of newlines is the count of
    // messages.
    EXPECT_EQ(outbox().count('\n'), 1);
    EXPECT_EQ(card().kssj, opening);
}

// The card holds 10 and expired the day before opening. The rows differ in what they trip over: 20
// is above the balance, 1.5 and -1 are no valid rider counts, abc is no amount. The last row has
// nothing wrong in its boxes and so reaches the expiry check. The earlier rows get their own
// messages although the card is expired, so expiry is checked after them.
TEST_P(Swipe, StartRefusalsWriteNothing) {
    setCardType(db(), "会员卡", 0, false);
    Card c;
    c.ye = 10;
    c.yxrq = QDateTime(QDate(2026, 12, 15), QTime(0, 0));
    addCard(db(), c);
    dialogs.modal([](QDialog& d) {
        const struct {
            const char* riders;
            const char* deposit;
            const char* message;
        } cases[] = {
            {"1", "20", "卡中金额不足付押金，请先充值！"},
            {"1.5", "0", "消费人数必须是不小于0的整数！"},
            {"-1", "0", "消费人数必须是不小于0的整数！"},
            {"1", "abc", nullptr}, // the conversion's own message
            {"1", "0", "卡有效期到了，请先充值再刷卡！"},
        };
        for (const auto& c : cases) {
            d.findChild<QLineEdit*>("Edit10")->setText(c.riders);
            // The deposit is set after the riders, since a change of the riders can recalculate it
            // and would overwrite the value of the case.
            d.findChild<QLineEdit*>("Edit3")->setText(c.deposit);
            click(d, "BitBtn1");
            EXPECT_TRUE(d.isVisible()) << c.riders << " " << c.deposit;
        }
        click(d, "BitBtn2");
    });
    swipe("1001");
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 5);
    EXPECT_EQ(messages[0], "卡中金额不足付押金，请先充值！");
    EXPECT_EQ(messages[1], "消费人数必须是不小于0的整数！");
    EXPECT_EQ(messages[2], "消费人数必须是不小于0的整数！");
    // The wording belongs to the conversion, so the test asks just for the rejected text in it.
    EXPECT_TRUE(messages[3].contains("abc"));
    EXPECT_EQ(messages[4], "卡有效期到了，请先充值再刷卡！");
    EXPECT_EQ(card().sfzy, "否");
}

// Choosing an item sets the deposit to 0; the riders multiply the deposit per vehicle.
TEST_P(Swipe, StartDepositFollowsItemAndRiders) {
    setCardType(db(), "会员卡", 0, false);
    Card c;
    c.cx = "滑板车"; // not among the items: nothing selected, no deposit
    addCard(db(), c);
    dialogs.modal([](QDialog& d) {
        auto* items = d.findChild<QComboBox*>("edit2");
        EXPECT_EQ(items->currentIndex(), -1);
        expectBoxes(d, {{"Edit3", "0"}, {"elsyj", "0"}});
        auto* riders = d.findChild<QLineEdit*>("Edit10");
        // The deposit per vehicle is put in by hand, as no item is selected: 20 times 3 riders
        // gives 60, and back at 1 rider it is 20 again.
        d.findChild<QLineEdit*>("elsyj")->setText("20");
        riders->selectAll();
        typeText(riders, "3");
        EXPECT_EQ(box(d, "Edit3"), "60");
        // With the whole text selected, Delete empties the box at once instead of removing one
        // character.
        riders->selectAll();
        pressKey(riders, Qt::Key_Delete);
        EXPECT_EQ(box(d, "Edit10"), "1") << "an emptied box is 1 again";
        EXPECT_EQ(box(d, "Edit3"), "20");
        typeText(riders, "x");
        EXPECT_EQ(box(d, "Edit3"), "20") << "not a number: the deposit stays";
        items->setCurrentIndex(1);
        // Qt sends activated for a choice made by the user and not for setCurrentIndex, so the
        // signal has to be emitted here for the dialog to react.
        emit items->activated(1);
        expectBoxes(d, {{"Edit3", "0"}, {"elsyj", "0"}});
        click(d, "BitBtn2");
    });
    swipe("1001");
    EXPECT_EQ(card().sfzy, "否") << "cancelled: nothing written";
}

// Goes through the ways a swipe ends before a ride dialog opens. The lost card is stopped before
// the password prompt, while a wrong or cancelled password stops right after it. The blocked swipe
// comes last because the flag is not set back within the test.
TEST_P(Swipe, LostCardPasswordAndEnter) {
    addCard(db(), Card{});
    Query lost(db(), "insert into gsb(khkh,gsflag) values(:khkh,:f)");
    lost.bind("khkh", "1001").bind("f", "Y");
    lost.exec();
    swipe("1001");
    EXPECT_EQ(dialogs.messages(), QStringList({"此卡已经挂失!"}));
    EXPECT_TRUE(modalsShown().isEmpty());

    // The second card has no entry in gsb, so it gets as far as the prompt. It needs a phone of
    // its own, since a swipe can also find a card by its phone.
    Card other;
    other.khkh = "1002";
    other.tell = "13900000002";
    addCard(db(), other);
    dialogs.clear();
    queuePassword("9999");
    swipe("1002");
    EXPECT_EQ(dialogs.messages(), QStringList({"密码不对！"}));
    EXPECT_EQ(modalsShown(), QStringList({"TFormmmsr"}));

    dialogs.clear();
    dialogs.modal([](QDialog& d) { click(d, "BitBtn2"); });
    swipe("1002");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a cancelled prompt stops silently";
    EXPECT_EQ(modalsShown(), QStringList({"TFormmmsr"}));

    dialogs.clear();
    // A text that matches no card is passed over without a message, just like Enter on the empty
    // edit.
    swipe("no such card");
    pressKey(window->eiid(), Qt::Key_Return); // Enter on an empty edit
    EXPECT_TRUE(dialogs.shown().isEmpty());

    shared.swipeEnabled = 0;
    swipe("1002");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "swipes blocked: the text is dropped";
    EXPECT_TRUE(window->eiid()->text().isEmpty());
    EXPECT_EQ(card("1002").sfzy, "否");
}

// A failure in the middle of the settlement: the message names it and nothing is written.
TEST_P(Swipe, SettlementFailureWritesNothing) {
    // The clock stands at opening, so starting the ride 41 minutes earlier gives the same ride
    // time as in the member test without moving the clock.
    ridingSince(opening.addSecs(-41 * 60));
    addGoodsLine(db(), "1001", 6.5);
    // While this object lives, inserts into js_jfb fail. The settlement also writes a record and
    // debits the balance, so finding no row in js_jsmxb and 100 still on the card shows that the
    // parts are stored together or not at all.
    FailingInserts failing(db(), "js_jfb");
    dialogs.modal([](QDialog& d) {
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible());
        // After a failed write the dialog can no longer be confirmed, unlike after a refused
        // input, so the handler leaves by BitBtn2.
        EXPECT_FALSE(d.findChild<QPushButton*>("BitBtn1")->isEnabled());
        click(d, "BitBtn2");
    });
    swipe("1001");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("记录积分"));
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(rowCount("js_jfb"), 0);
    const CardState s = card();
    EXPECT_EQ(s.sfzy, "是");
    EXPECT_EQ(s.ye, 100);
    EXPECT_EQ(output->pages.size(), 0);
}

// Typed totals: below zero and not a number are refused before anything is written; a
// deposit above the balance no longer stops the receipt of a stored settlement.
TEST_P(Swipe, SettlementChecksTheTypedTotal) {
    Card c;
    c.ye = 10;
    ridingSince(opening.addSecs(-41 * 60), c);
    // Puts a deposit of 50 on a card that holds 10.
    Query deposit(db(), "update fkb set yjyj= :y where khkh= :khkh");
    deposit.bindMoney("y", 50).bind("khkh", "1001");
    deposit.exec();
    dialogs.modal([](QDialog& d) {
        auto* total = d.findChild<QLineEdit*>("Edit15");
        // 10.01 is one cent above the balance of 10. The button must stay enabled after each
        // refusal so that the total can be corrected in the same dialog.
        for (const char* typed : {"-1", "1元", "10.01"}) {
            total->setText(typed);
            click(d, "BitBtn1");
            EXPECT_TRUE(d.findChild<QPushButton*>("BitBtn1")->isEnabled()) << typed;
        }
        // The typed total counts, not the computed one: 10 - 4 leaves 6 on the card.
        total->setText("4");
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("1001");
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], "合计消费金额不能小于0！");
    EXPECT_TRUE(messages[1].contains("1元"));
    EXPECT_EQ(messages[2], "卡中金额不足付本次消费金额，请先充值！");
    EXPECT_DOUBLE_EQ(card().ye, 6);
    EXPECT_EQ(output->printed(), 1);
}

// Another desk started the card while this start dialog was open: this desk is told, and
// writes, sends and prints nothing; the other start stands.
TEST_P(Swipe, StartOfACardStartedElsewhereIsTold) {
    setCardType(db(), "会员卡", 0, false);
    addCard(db(), Card{});
    dialogs.modal([this](QDialog& d) {
        // Written while the dialog is open, so the dialog still believes the card is free. The
        // start lies a minute before opening, which lets the final check tell whose start is
        // stored.
        Query elsewhere(db(), "update fkb set sfzy= :s,kssj= :k where khkh= :khkh");
        elsewhere.bind("s", "是").bindDateTime("k", opening.addSecs(-60)).bind("khkh", "1001");
        elsewhere.exec();
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible());
        click(d, "BitBtn2");
    });
    swipe("1001");
    EXPECT_EQ(dialogs.messages(), QStringList({kRideStartedElsewhereMessage}));
    EXPECT_EQ(card().kssj, opening.addSecs(-60));
    EXPECT_TRUE(outbox().isEmpty()) << "no SMS";
    EXPECT_EQ(output->printed(), 0) << "no receipt";
}

// Another desk settled the ride while this settlement dialog was open: this desk is told and
// writes and prints nothing; only 取消 is left.
TEST_P(Swipe, SettlementOfARideSettledElsewhereIsTold) {
    ridingSince(opening.addSecs(-41 * 60));
    dialogs.modal([this](QDialog& d) {
        // The other desk settles the same ride, with the same start and the balance of 100 that
        // this dialog shows. Its total of 5 leaves 95; a second charge of 4.8 from here would
        // leave 90.2 and add a second record.
        MemberSettlementInput elsewhere;
        elsewhere.khkh = "1001";
        elsewhere.klx = "会员卡";
        elsewhere.total = 5;
        elsewhere.balanceShown = 100;
        elsewhere.shownStart = opening.addSecs(-41 * 60);
        elsewhere.end = opening;
        settleMemberRide(db(), elsewhere, "收银员", opening);
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible());
        // The ride is gone, so another click could not succeed; the button is disabled.
        EXPECT_FALSE(d.findChild<QPushButton*>("BitBtn1")->isEnabled());
        click(d, "BitBtn2");
    });
    swipe("1001");
    EXPECT_EQ(dialogs.messages(), QStringList({kRideSettledElsewhereMessage}));
    EXPECT_EQ(rowCount("js_jsmxb"), 1);
    EXPECT_EQ(card().ye, 95) << "charged once, by the other desk";
    EXPECT_EQ(output->printed(), 0);
}

// A top-up at another desk while the settlement dialog was open: the record and the receipt
// show the card's balance at the debit, not the one shown at the swipe.
TEST_P(Swipe, SettlementReceiptShowsTheBalanceAtTheDebit) {
    ridingSince(opening.addSecs(-41 * 60));
    dialogs.modal([this](QDialog& d) {
        EXPECT_EQ(box(d, "Edit6"), "100");
        EXPECT_EQ(box(d, "Edit15"), "4.8");
        // Raises the stored balance to 150 while Edit6 still shows 100. The debit has to work on
        // the stored value, 150 - 4.8 = 145.2; working on the shown one would give 95.2 and lose
        // the top-up.
        Query topUp(db(), "update fkb set ye=ye+ :t where khkh= :khkh");
        topUp.bindMoney("t", 50).bind("khkh", "1001");
        topUp.exec();
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("1001");
    EXPECT_DOUBLE_EQ(card().ye, 145.2);
    Query rec(db(), "select * from js_jsmxb");
    rec.exec();
    ASSERT_TRUE(rec.next());
    // yye is the balance before the debit and xye the one after it, both taken from the card at
    // that moment.
    EXPECT_DOUBLE_EQ(rec.number("yye"), 150);
    EXPECT_DOUBLE_EQ(rec.number("xye"), 145.2);
    ASSERT_EQ(output->printed(), 1);
    const QString receipt = output->pages[0].text();
    EXPECT_TRUE(receipt.contains("150")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains("145.2")) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains("95.2")) << "the balance shown at the swipe, less the total";
}

// A ride that cannot be priced opens nothing.
TEST_P(Swipe, UnpriceableRideOpensNothing) {
    Card c;
    c.sdf = "是"; // locked without a lock time
    ridingSince(opening.addSecs(-600), c);
    // The fee is worked out before the settlement dialog opens, so the error is the sole thing
    // shown and no handler is queued.
    swipe("1001");
    EXPECT_EQ(dialogs.messages(), QStringList({kBadLockTimeMessage}));
    EXPECT_TRUE(modalsShown().isEmpty());
}

// Vehicle and count cards go to their routes with their fills; a count card is asked for its
// password on every swipe, riding or not.
TEST_P(Swipe, OtherCardsFollowTheirRoutes) {
    Card vehicle;
    vehicle.khkh = "V01";
    vehicle.kbz = ""; // anything but 是 is a vehicle card
    vehicle.klx = "租车卡";
    vehicle.tell = "";
    addCard(db(), vehicle);
    Card count;
    count.khkh = "C01";
    count.klx = "次数卡";
    // The count card is marked as riding on purpose: a riding member card is asked no password,
    // and this one still has to be.
    count.sfzy = "是";
    count.ye = 9;
    count.tell = "";
    addCard(db(), count);

    QStringList followed;
    // swipeRoutes() hands out a reference to shared state, so assigning a default value clears the
    // routes set before and the next swipe finds none.
    swipeRoutes() = SwipeRoutes{};
    swipe("V01");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no route: nothing opens";

    swipeRoutes().vehicleStart = [&](QWidget* owner, const RideStartFill& f) {
        EXPECT_EQ(owner, window.get());
        followed << "start";
        EXPECT_EQ(f.khkh, "V01");
        EXPECT_EQ(f.items.value(f.selected), "单车");
        EXPECT_EQ(f.deposit, "20");
        EXPECT_EQ(f.riders, "1");
        EXPECT_EQ(f.paymentMethod, "现金");
    };
    swipeRoutes().vehicleSettlement = [&](QWidget*, const RideSettleFill& f) {
        followed << "settle";
        EXPECT_EQ(f.khkh, "V01");
        // The ride starts 3600 seconds before opening, so the hour is 09, which would expose a
        // format without the leading zero.
        EXPECT_EQ(f.kssj, "2026-12-16 09:00:00") << "as the end, with its leading zero";
        EXPECT_EQ(f.endText, "2026-12-16 10:00:00");
        EXPECT_EQ(f.xmz, "李四");
        EXPECT_EQ(f.zwmc, "微信");
    };
    swipeRoutes().countCharge = [&](QWidget*, const CountChargeFill& f) {
        followed << "count";
        // The balance of a count card arrives as plain text, 9 for the stored 9, and one use is
        // filled in beforehand.
        EXPECT_EQ(f.ye, "9");
        EXPECT_EQ(f.uses, "1");
        EXPECT_EQ(f.hours, "0");
        EXPECT_TRUE(f.endText.isEmpty());
    };
    swipe("V01"); // type 租车卡 has no row: no password
    // The start route stored nothing, so the ride is put on the card by hand; the name and the
    // payment method set here have to come back in the settlement fill.
    Query ride(db(), "update fkb set sfzy= :s,kssj= :k,xmz= :x,zwmc= :z where khkh= :khkh");
    ride.bind("s", "")
        .bindDateTime("k", opening.addSecs(-3600))
        .bind("x", "李四")
        .bind("z", "微信")
        .bind("khkh", "V01");
    ride.exec();
    swipe("V01"); // an empty ride flag counts as riding
    // One password is queued for each swipe of the count card, matching the two prompts expected
    // at the end.
    queuePassword("1234");
    swipe("C01");
    queuePassword("1234");
    swipe("C01");
    EXPECT_EQ(followed, QStringList({"start", "settle", "count", "count"}));
    EXPECT_EQ(modalsShown(), QStringList({"TFormmmsr", "TFormmmsr"}));
}

// The focus timer puts the focus back into the swipe edit only while swipes are enabled.
TEST_P(Swipe, FocusTimerKeepsTheSwipeEdit) {
    // Takes some push button of the panel to hold the focus; first() needs the list to be
    // non-empty, so the panel must have at least one.
    QWidget* button = window->findChild<QWidget*>("spSkinPanel1")->findChildren<QPushButton*>().first();
    button->setFocus();
    shared.swipeEnabled = 0;
    // Calls the timer's handler directly, so the test does not depend on waiting for a tick.
    window->tskTimer();
    EXPECT_NE(window->focusWidget(), window->eiid());
    shared.swipeEnabled = 1;
    window->tskTimer();
    EXPECT_EQ(window->focusWidget(), window->eiid());
    // The handler must leave the timer running, or the focus would be restored once and not again.
    EXPECT_TRUE(window->tsk()->isActive());
}

VQ_DB_TESTS(Swipe);
