/*
 * Tests the card status window on a controlled clock that stands at 10:00 on 2026-12-16 until a
 * test advances it. A test stores cards in fkb, opens the window with openForm(), fills the list
 * with query(), picks a row with select() and clicks an action button, with the dialogs it will
 * meet queued beforehand. Results are then read twice: from the grid for what the operator sees,
 * and through cardRow() or a Query for what was stored. The fees expected here follow from the
 * minutes between a ride's start and either the clock or its lock time. One test goes on to a
 * swipe, to show that the settlement honours the lock as well.
 */
#include "cards/photobox.h"
#include "platform/grid/querygrid.h"
#include "rental/cardstatus.h"
#include "rental/kztcxr.h"
#include "rental/sdsj.h"
#include "shell/datebox.h"
#include "shell/statuspanels.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/idcardfixture.h"
#include "tests/support/snapshot.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QRadioButton>
#include <QTimeEdit>

using namespace ridetest;
using namespace swipedesk;

// The card status window opened from its menu entry: the running fees of the riding cards,
// the filters, and the lock, unlock and cancel of a ride with the cancelled starts' list.
class CardStatusWindow : public SwipeDesk {
protected:
    void SetUp() override {
        SwipeDesk::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window->resize(1280, 800);
    }

    // Sets form and grid, which are null until then, so it has to come before query(), select()
    // and listed(). Messages from earlier windows are cleared first, which lets a test check that
    // a query gave none.
    void openForm() {
        dialogs.clear();
        openEntry("s_ryycx");
        form = qobject_cast<TFormkztcxr*>(openWindow("TFormkztcxr"));
        ASSERT_NE(form, nullptr);
        grid = form->DBGrid1;
    }

    void query() { form->BitBtn1->click(); }

    // The row is searched for on each call instead of being remembered, because a query or an
    // action loads the list again. A card that is not listed fails the test here and gives -1.
    int rowOf(const QString& khkh) {
        for (int r = 0; r < grid->recordCount(); ++r)
            if (grid->textAt(r, "khkh") == khkh)
                return r;
        ADD_FAILURE() << "not listed: " << khkh.toStdString();
        return -1;
    }
    // The action buttons work on the selected row, so this comes before each of them.
    void select(const QString& khkh) { gridtest::click(*grid, rowOf(khkh)); }
    QStringList listed() {
        QStringList cards;
        for (int r = 0; r < grid->recordCount(); ++r)
            cards << grid->textAt(r, "khkh");
        // Sorted, so that a comparison does not depend on the order the window lists the cards in.
        // Expected lists must be written in sorted order too.
        cards.sort();
        return cards;
    }

    // A riding vehicle card rented by 王小明, paid by 微信, with a deposit of 200.
    void addRidingVehicle(const QString& khkh, const QDateTime& start) {
        Card c = vehicleCard(khkh);
        c.sfzy = "是";
        c.kssj = start;
        addCard(db(), c);
        // The renter's columns are filled by a second statement on the row just added. The
        // identity number is the key the photo test stores its pictures under, and zwmc is what
        // the payment filter is tested against.
        Query q(
            db(),
            "update fkb set yjyj= :yjyj,xmz= :xmz,sfzhz= :sfzhz,lxdh= :lxdh,zwmc= :zwmc where khkh= :khkh");
        q.bindMoney("yjyj", 200)
            .bind("xmz", "王小明")
            .bind("sfzhz", "11010119900307123X")
            .bind("lxdh", "13800000001")
            .bind("zwmc", "微信")
            .bind("khkh", khkh);
        q.exec();
    }

    // Drives the lock-time dialog: the date and the time typed, then 确定.
    void queueLockTime(const QString& date, const QTime& time) {
        // Captured by value, since the lambda runs when the dialog opens, after this method has
        // returned and its parameters are gone.
        dialogs.modal([date, time](QDialog& d) {
            // A cast to a reference throws when another dialog turns up, so the values cannot be
            // typed into the wrong one.
            auto& lock = dynamic_cast<TFormsdsj&>(d);
            lock.dateBox->setText(date);
            lock.DateTimePicker1->setTime(time);
            lock.BitBtn1->click();
        });
    }

    TFormkztcxr* form = nullptr;
    QueryGrid* grid = nullptr;
};

// "查询" prices every riding card first; the list shows each card's fee so far and its
// minutes. A card that cannot be priced shows its row without them; idle cards keep theirs.
TEST_P(CardStatusWindow, ListsTheRunningFees) {
    // Starts are given from midnight and the clock stands at 10:00. Card 1001 starts at 9:19,
    // which is 41 minutes: step 2 costs 6, and its kzk of 8 makes that 6 x 0.8 = 4.8. Card 1002
    // has a kzk of 10, which takes nothing off, and two vehicles: 6 x 2 = 12. Card 1003 starts 29
    // hours before midnight, so 29 + 10 = 39 hours or 2340 minutes, and 84 + 66 = 150.
    const QDateTime today(opening.date(), QTime(0, 0));
    const struct {
        const char* khkh;
        QDateTime start;
        double kzk, xhrs;
        const char* cx;
        const char* sdf;
        QDateTime sdsj;
        const char* minutes;
        const char* fee;
    } cards[] = {
        {"1001", today.addSecs(9 * 3600 + 19 * 60), 8, 1, "单车", "否", {}, "41", "4.8"},
        // 40 minutes 20 seconds: past step 1 (the settlement counts 40 whole minutes, step 1).
        {"1002", today.addSecs(9 * 3600 + 19 * 60 + 40), 10, 2, "单车", "否", {}, "40", "12"},
        // 39 hours: beyond the ladder, a day at hxs24 (84) and 15 hours (step 30, hxs6 66).
        {"1003", today.addSecs(-29 * 3600), 10, 1, "单车", "否", {}, "2340", "150"},
        // Locked later than now: priced up to the lock time.
        {"1004", today.addSecs(8 * 3600), 10, 1, "单车", "是", today.addSecs(12 * 3600), "240", "12"},
        {"1005", today.addSecs(9 * 3600), 10, 1, "双人车", "否", {}, "60", "0"}, // no timing mode
        {"1006", today.addSecs(9 * 3600), 10, 0, "单车", "否", {}, "60", "0"},   // no vehicles
        {"1007", {}, 10, 1, "单车", "否", {}, "", ""},                           // no start
        {"1008", today.addSecs(9 * 3600), 10, 1, "单车", "是", {}, "", ""},      // locked, no lock time
        {"1009", today.addSecs(9 * 3600), 10, 1, "单车", "是", today.addSecs(8 * 3600), "",
         ""}, // lock before start
    };
    for (const auto& c : cards) {
        Card card;
        card.khkh = c.khkh;
        card.sfzy = "是";
        card.kssj = c.start;
        card.kzk = c.kzk;
        card.xhrs = c.xhrs;
        card.cx = c.cx;
        card.sdf = c.sdf;
        card.sdsj = c.sdsj;
        addCard(db(), card);
    }
    Card idle;
    idle.khkh = "2001";
    addCard(db(), idle);
    // Gives the idle card figures that no pricing here would produce, so a query that repriced or
    // cleared it would show something other than 7.
    Query stale(db(), "update fkb set dqxhje= :d,sc= :sc where khkh= :khkh");
    stale.bindMoney("d", 7).bindNumber("sc", 70).bind("khkh", "2001");
    stale.exec();

    openForm();
    EXPECT_EQ(form->windowTitle(), "卡状态查询");
    EXPECT_EQ(grid->recordCount(), 0) << "nothing before 查询";
    query();
    // Cards 1005 to 1009 have no usable price, yet the query neither stops at them nor tells the
    // operator.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    // The nine cards of the table and the idle one.
    EXPECT_EQ(grid->recordCount(), 10);
    EXPECT_EQ(form->sb1->text(1), "10");
    for (const auto& c : cards) {
        const int r = rowOf(c.khkh);
        EXPECT_EQ(grid->textAt(r, "sc"), c.minutes) << c.khkh;
        EXPECT_EQ(grid->textAt(r, "dqxhje"), c.fee) << c.khkh;
    }
    EXPECT_EQ(grid->textAt(rowOf("2001"), "dqxhje"), "7") << "an idle card is not priced";

    // Later, the fees have grown.
    clock.advance(30 * 60);
    query();
    EXPECT_EQ(grid->textAt(rowOf("1001"), "dqxhje"), "5.6") << "71 minutes: step 3, 7 x 0.8";
    EXPECT_EQ(grid->textAt(rowOf("1004"), "dqxhje"), "12") << "locked: stays at its lock time";
    EXPECT_EQ(gridtest::titles(*grid).mid(0, 12),
              QStringList({"卡号", "姓名", "卡类型", "折扣", "是否储值卡", "收费项目名称", "卡中金额(次数)",
                           "开始计时时间", "消费时长分钟", "消费金额", "应交押金", "开始计时否"}));
    snapshot(form, "running-fees");
}

TEST_P(CardStatusWindow, Filters) {
    // The card type must be stored before the window opens, because its entry in the type box is
    // checked before any query. The single bind of f fills both sfymm and sfczk.
    Query type(db(), "insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values(:klx,0,10,:f,:f)");
    type.bind("klx", "租车卡").bindBool("f", false);
    type.exec();
    Card member;
    member.sfzy = "是";
    member.kssj = opening.addSecs(-600);
    addCard(db(), member); // 1001 张三 13900000001, riding
    Card other;
    other.khkh = "1002";
    other.khmc = "李四";
    other.tell = "13800000002";
    addCard(db(), other);
    addRidingVehicle("V01", opening.addSecs(-1200));
    addCard(db(), vehicleCard("V02"));

    openForm();
    EXPECT_EQ(form->ComboBox1->itemText(0), "所有");
    EXPECT_GE(form->ComboBox1->findText("租车卡"), 1);
    EXPECT_FALSE(form->ComboBox2->isVisible()) << "the payment method goes with 开始计时";
    // The radio button is given as a pointer to member, so one loop can click a different one per
    // case: rb1 lists all cards, rb2 the riding ones, rb3 the idle ones. A null payment leaves the
    // payment box at 所有. The search 138 finds 1002 by its tell but not V01, whose renter's number
    // in lxdh begins the same way: the renter's phone is not searched.
    const struct {
        const char* search;
        const char* klx;
        QRadioButton* TFormkztcxr::*riding;
        const char* payment;
        QStringList cards;
    } cases[] = {
        {"", "所有", &TFormkztcxr::rb1, nullptr, {"1001", "1002", "V01", "V02"}},
        {"138", "所有", &TFormkztcxr::rb1, nullptr, {"1002"}}, // a phone's beginning
        {"李", "所有", &TFormkztcxr::rb1, nullptr, {"1002"}},  // a name's beginning
        {"V", "所有", &TFormkztcxr::rb1, nullptr, {"V01", "V02"}},
        {"", "租车卡", &TFormkztcxr::rb1, nullptr, {"V01", "V02"}},
        {"", "所有", &TFormkztcxr::rb2, nullptr, {"1001", "V01"}},
        {"", "所有", &TFormkztcxr::rb2, "微信", {"V01"}},
        {"", "所有", &TFormkztcxr::rb2, "现金", {}},
        {"", "所有", &TFormkztcxr::rb3, nullptr, {"1002", "V02"}},
    };
    for (const auto& c : cases) {
        form->Edit1->setText(c.search);
        form->ComboBox1->setCurrentText(c.klx);
        (form->*c.riding)->click();
        // Holds for a click on a button that is already down as well: the 现金 case clicks rb2 right
        // after the 微信 case did, and the payment method must be back at 所有.
        EXPECT_EQ(form->ComboBox2->currentText(), "所有") << "a radio button resets the payment method";
        EXPECT_EQ(form->ComboBox2->isVisible(), c.riding == &TFormkztcxr::rb2);
        // Set after the radio button, whose click would otherwise wipe the choice again.
        if (c.payment)
            form->ComboBox2->setCurrentText(c.payment);
        query();
        EXPECT_EQ(listed(), c.cards) << c.search << ' ' << c.klx << ' ' << (c.payment ? c.payment : "");
    }
}

// A click on a row remembers it and shows the renter's latest photo; a member has none.
TEST_P(CardStatusWindow, RowClickShowsTheRentersPhoto) {
    Card member;
    member.sfzy = "是";
    member.kssj = opening.addSecs(-600);
    addCard(db(), member);
    addRidingVehicle("V01", opening.addSecs(-1200));
    // Makes a one-colour JPEG in memory, so the test can tell from a single pixel which photo is
    // shown.
    const auto jpeg = [](Qt::GlobalColor color) {
        QImage image(40, 50, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return bytes;
    };
    // Both photos are stored under the same date, so the date cannot tell which is newer; the one
    // inserted last, the green one, has to win.
    for (const QByteArray& photo : {jpeg(Qt::red), jpeg(Qt::darkGreen)}) {
        Query q(db(), "insert into x_xhtpb(sfzh,tp,drq) values(:sfzh,:tp,:drq)");
        q.bind("sfzh", "11010119900307123X").bindBytes("tp", photo).bindDate("drq", opening.date());
        q.exec();
    }
    openForm();
    query();
    select("V01");
    // The remembered value is the iid of the card's row in fkb, not its position in the grid.
    EXPECT_EQ(shared.selectedRecordId, cardRow("V01").integer("iid"));
    ASSERT_TRUE(form->Image1->hasPhoto());
    const QImage shown = QImage::fromData(form->Image1->photo());
    // Pure red has a red part of 255 and dark green has 0; the limit of 100 leaves room for what
    // JPEG compression changes.
    EXPECT_LT(qRed(shown.pixel(20, 25)), 100) << "the newest photo, not the red one";
    snapshot(form, "renter-photo");
    select("1001");
    // Going from a row with a photo to one without must empty the picture, or the member would
    // appear with the renter's face.
    EXPECT_FALSE(form->Image1->hasPhoto());
    EXPECT_EQ(shared.selectedRecordId, cardRow("1001").integer("iid"));
}

// Lock, unlock and cancel from the list; the cancelled start is logged and listed.
TEST_P(CardStatusWindow, LockUnlockAndCancel) {
    Card member;
    member.sfzy = "是";
    member.kssj = opening.addSecs(-41 * 60); // 9:19
    member.snr = "3000000001";
    addCard(db(), member);
    Card idle;
    idle.khkh = "1002";
    addCard(db(), idle);
    addRidingVehicle("V01", opening.addSecs(-1200));
    openForm();
    query();

    // Neither refusal needs a queued dialog: the idle card is turned down before a lock time is
    // asked for.
    select("1002");
    form->BitBtn5->click();
    EXPECT_EQ(dialogs.lastMessage(), "您选择的记录没有开始计时，不能锁定！");
    select("1001");
    form->BitBtn6->click();
    EXPECT_EQ(dialogs.lastMessage(), "您选择的记录没有被锁定，不能取消锁定！");

    // The lock-time dialog opens on today and now; a time before the start is refused.
    dialogs.modal([](QDialog& d) {
        auto& lock = dynamic_cast<TFormsdsj&>(d);
        EXPECT_EQ(d.windowTitle(), "锁定时间设置");
        EXPECT_EQ(lock.dateBox->text(), "2026-12-16");
        EXPECT_EQ(lock.DateTimePicker1->time(), QTime(10, 0, 0));
        // 9:00 is before the 9:19 start. The refusal must leave the card as it was, which the sdf
        // check after the click reads from the database.
        lock.DateTimePicker1->setTime(QTime(9, 0, 0));
        lock.BitBtn1->click();
    });
    form->BitBtn5->click();
    EXPECT_EQ(dialogs.lastMessage(), "锁定时间不能早于开始计时时间！");
    EXPECT_EQ(cardRow("1001").text("sdf"), "否");

    queueLockTime("2026-12-16", QTime(9, 50, 0));
    form->BitBtn5->click();
    EXPECT_EQ(dialogs.lastMessage(), "锁定成功！");
    // Read from the database, so the lock is known to be stored and not just shown in the list.
    Query locked = cardRow("1001");
    EXPECT_EQ(locked.text("sdf"), "是");
    EXPECT_EQ(locked.dateTime("sdsj"), QDateTime(opening.date(), QTime(9, 50)));
    EXPECT_EQ(grid->textAt(rowOf("1001"), "sdsj"), "2026-12-16 9:50:00") << "the list again after the lock";
    EXPECT_EQ(grid->textAt(rowOf("1001"), "dqxhje"), "4") << "31 minutes up to the lock: step 1, 5 x 0.8";

    select("1001");
    // Answers the question that comes before the unlock. Afterwards the lock time has to be null
    // and not merely ignored.
    dialogs.answer(Answer::Yes);
    form->BitBtn6->click();
    EXPECT_EQ(dialogs.lastMessage(), "取消成功！");
    EXPECT_EQ(cardRow("1001").text("sdf"), "否");
    EXPECT_TRUE(cardRow("1001").isNull("sdsj"));

    // Locked again, then the start cancelled: the lock goes with it.
    select("1001");
    queueLockTime("2026-12-16", QTime(9, 50, 0));
    form->BitBtn5->click();
    // A reason longer than its column holds is refused by its name, the start kept.
    select("1001");
    dialogs.answer(Answer::Yes);
    // One character over the limit of 245. The answer Yes is for the confirmation, the input for
    // the reason box that follows it. After the refusal the card must still be riding and x_qxb
    // must be empty.
    dialogs.input(QString(246, u'租'));
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.lastMessage(), "取消原因的长度不能超过245个字符！");
    EXPECT_EQ(cardRow("1001").text("sfzy"), "是");
    EXPECT_EQ(rowCount("x_qxb"), 0);
    select("1001");
    dialogs.answer(Answer::Yes);
    dialogs.input(QString("客户不租了"));
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.lastMessage(), "计时取消成功！");
    // The cancel takes back everything the running ride put on the card: the start, the lock, the
    // fee so far and the minutes.
    Query cancelled = cardRow("1001");
    EXPECT_EQ(cancelled.text("sfzy"), "否");
    EXPECT_TRUE(cancelled.isNull("kssj"));
    EXPECT_EQ(cancelled.text("sdf"), "否") << "a lock left would end the next ride before it began";
    EXPECT_TRUE(cancelled.isNull("sdsj"));
    EXPECT_DOUBLE_EQ(cancelled.number("dqxhje"), 0);
    EXPECT_DOUBLE_EQ(cancelled.number("sc"), 0);
    EXPECT_DOUBLE_EQ(cancelled.number("ye"), 100) << "no money moves";
    EXPECT_EQ(cancelled.text("cx"), "单车");
    EXPECT_EQ(grid->text("khkh"), "1001") << "the list stays on the row";
    EXPECT_EQ(grid->text("sfzy"), "否");

    // The log row keeps what the card has just lost, such as the 9:19 start that is now null in
    // fkb, so these values must be taken before the card is cleared. The second next() shows that
    // the refused attempt left no row behind.
    Query log(db(), "select * from x_qxb order by iid");
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.text("khkh"), "1001");
    EXPECT_EQ(log.text("khmc"), "张三");
    EXPECT_EQ(log.text("klx"), "会员卡");
    EXPECT_DOUBLE_EQ(log.number("kzk"), 8);
    EXPECT_EQ(log.text("kbz"), "是");
    EXPECT_EQ(log.text("cx"), "单车");
    EXPECT_DOUBLE_EQ(log.number("ye"), 100);
    EXPECT_EQ(log.text("kssj"), "2026-12-16 9:19:00");
    EXPECT_EQ(log.text("snr"), "3000000001");
    EXPECT_EQ(log.text("bzsm"), "客户不租了");
    EXPECT_EQ(log.date("drq"), opening.date());
    EXPECT_EQ(log.text("qxsj"), "2026-12-16 10:00:00");
    EXPECT_EQ(log.text("czy"), "管理员");
    EXPECT_FALSE(log.next());

    // An idle card has no start to cancel; a cancelled reason box stores no reason.
    select("1002");
    // The confirmation is answered but no reason is queued, as the idle card is refused ahead of
    // the reason box.
    dialogs.answer(Answer::Yes);
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.lastMessage(), "此卡没有开始计时，不用再取消");
    select("V01");
    dialogs.answer(Answer::Yes);
    // Closing the reason box does not call off the cancel: the start is still cleared and a second
    // row logged, with an empty reason that the list below shows.
    dialogs.input(std::nullopt);
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.lastMessage(), "计时取消成功！");
    // The deposit of 200 goes back to zero with the start, while the renter's name is kept.
    EXPECT_DOUBLE_EQ(cardRow("V01").number("yjyj"), 0);
    EXPECT_EQ(cardRow("V01").text("xmz"), "王小明") << "the renter stays";
    EXPECT_EQ(rowCount("x_qxb"), 2);

    // The cancelled starts: the last 30 days at once.
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormqxcx");
        EXPECT_EQ(d.windowTitle(), "计时取消记录查询");
        auto* list = d.findChild<QueryGrid*>("DBGrid1");
        EXPECT_EQ(gridtest::titles(*list),
                  QStringList({"卡号", "名称", "卡类型", "卡折扣", "收费项目", "余额", "开始时间", "取消时间",
                               "备注说明", "取消日期", "操作员"}));
        EXPECT_EQ(gridtest::column(*list, "khkh"), QStringList({"1001", "V01"}));
        EXPECT_EQ(gridtest::column(*list, "bzsm"), QStringList({"客户不租了", ""}));
        EXPECT_EQ(d.findChild<StatusPanels*>("sb1")->text(1), "2");
        // 30 days before 2026-12-16.
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit1")->text(), "2026-11-16");
        d.findChild<QLineEdit*>("Edit3")->setText("V");
        d.findChild<QPushButton*>("BitBtn1")->click();
        EXPECT_EQ(gridtest::column(*list, "khkh"), QStringList({"V01"}));
        // The search for V still applies, but the period now begins a day after both cancels, so
        // V01 drops out as well.
        d.findChild<QLineEdit*>("Edit1")->setText("2026-12-17");
        d.findChild<QPushButton*>("BitBtn1")->click();
        EXPECT_EQ(list->recordCount(), 0);
        snapshot(&d, "cancelled-starts");
        d.findChild<QPushButton*>("BitBtn3")->click();
    });
    form->BitBtn7->click();
    EXPECT_EQ(modalsShown().last(), "TFormqxcx");
    snapshot(form, "after-cancel");
}

// A locked ride settles at its lock time, however late the swipe.
TEST_P(CardStatusWindow, ALockedRideSettlesAtItsLockTime) {
    Card member;
    member.sfzy = "是";
    member.kssj = opening.addSecs(-41 * 60);
    setCardType(db(), "会员卡", 0, false);
    addCard(db(), member);
    openForm();
    query();
    select("1001");
    queueLockTime("2026-12-16", QTime(9, 50, 0));
    form->BitBtn5->click();
    form->BitBtn3->click(); // 返回: swipes are taken again
    // The window has to be gone before the swipe below, which is meant for the main window.
    EXPECT_EQ(openWindow("TFormkztcxr"), nullptr);

    // The clock goes to 13:00. Unlocked, the ride would be 221 minutes long; up to the lock it is
    // 31 minutes, step 1, 5 x 0.8 = 4, and the balance goes from 100 to 96.
    clock.advance(3 * 3600);
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormfyjs");
        expectBoxes(d, {{"Edit4", "2026-12-16 09:50:00"}, {"Edit9", "5"}, {"Edit11", "4"}, {"Edit15", "4"}});
        click(d, "BitBtn1");
    });
    swipe("1001");
    EXPECT_EQ(card().sfzy, "否");
    EXPECT_DOUBLE_EQ(card().ye, 96);
}

// Each action acts only on the ride the list showed: a card settled, or riding from another
// start since, is left alone and the operator told.
TEST_P(CardStatusWindow, ActsOnlyOnTheRideShown) {
    const QDateTime start = opening.addSecs(-41 * 60);
    Card member;
    member.sfzy = "是";
    member.kssj = start;
    member.sdf = "是";
    member.sdsj = opening.addSecs(-60);
    addCard(db(), member);
    // Writes the ride straight into fkb, as another desk would, with no notice to the open window.
    // The card is always left locked at 9:59, which gets the unlock past its check for a lock and
    // lets the end of the loop see whether the lock was touched.
    const auto put = [&](const char* sfzy, const QDateTime& kssj) {
        Query q(db(), "update fkb set sfzy= :s,kssj= :k,sdf= :f,sdsj= :t where khkh= :khkh");
        q.bind("s", sfzy).bindDateTime("k", kssj).bind("f", "是").bindDateTime("t", opening.addSecs(-60));
        q.bind("khkh", "1001");
        q.exec();
    };
    const struct {
        const char* what;
        const char* sfzy;
        QDateTime kssj;
    } since[] = {{"settled", "否", {}}, {"riding from another start", "是", start.addSecs(300)}};
    openForm();
    // Two changes times three actions, six rounds. Each one restores the first ride, lists and
    // selects it, and changes the card only then, so the window acts on what it read earlier.
    for (const auto& s : since) {
        for (QPushButton* TFormkztcxr::*action :
             {&TFormkztcxr::BitBtn5, &TFormkztcxr::BitBtn6, &TFormkztcxr::BitBtn4}) {
            put("是", start);
            query();
            select("1001");
            put(s.sfzy, s.kssj); // another desk, after the list was shown
            if (action == &TFormkztcxr::BitBtn5)
                queueLockTime("2026-12-16", QTime(9, 58, 0));
            else
                dialogs.answer(Answer::Yes);
            if (action == &TFormkztcxr::BitBtn4)
                dialogs.input(QString("原因"));
            (form->*action)->click();
            EXPECT_EQ(dialogs.lastMessage(), cardstatus::kRideChangedMessage) << s.what;
            Query after = cardRow("1001");
            EXPECT_EQ(after.text("sfzy"), s.sfzy) << s.what;
            // For the settled case both sides are null date-times, which compare equal.
            EXPECT_EQ(after.dateTime("kssj"), s.kssj) << s.what;
            EXPECT_EQ(after.text("sdf"), "是") << s.what;
            EXPECT_EQ(after.dateTime("sdsj"), opening.addSecs(-60)) << s.what;
        }
    }
    // Checked once after all six rounds: none of the refused cancels was logged.
    EXPECT_EQ(rowCount("x_qxb"), 0);
}

VQ_DB_TESTS(CardStatusWindow);
