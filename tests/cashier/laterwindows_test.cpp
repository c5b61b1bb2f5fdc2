/*
 * Drives the desk windows that pay signed and arrears bills later, put a settled bill back to
 * unsettled and print receipts again. The tests prepare bills through the fixture, open a window
 * by its entry name, press its buttons as a cashier would, then compare the stored bill row, card
 * balance, points, stock and printed pages. Modal dialogs are handled by callbacks queued before
 * the click that opens them, and a callback may queue another for a prompt nested inside its own
 * dialog. Pages collect in a recording output local to each test, so page indexes count from that
 * test's first print or preview.
 */
#include "cashier/inputbox.h"
#include "cashier/qrjz.h"
#include "cashier/qrjzbj.h"
#include "cashier/qrqkbj.h"
#include "cashier/yjzbwjz.h"
#include "platform/grid/querygrid.h"
#include "tests/cashier/laterbills.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

// The windows that pay a settled bill later, put one back to unsettled and print one again,
// opened from their entries on the shop of the bill tests.
class LaterWindows : public LaterBills<StationWindowTest> {
protected:
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the signal is
    // emitted by hand. Without it a window that listens for activated would show the new entry but
    // not react to it.
    static void choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // The manual-discount password prompt, answered.
    void answerPassword(const QString& password) {
        // Only queues the answer; the prompt appears later, when the payment button is clicked.
        // Call this right before that click, since the cast to TForminputbox is unchecked and
        // relies on the next modal dialog being the password prompt.
        dialogs.modal([password](QDialog& prompt) {
            EXPECT_EQ(prompt.windowTitle(), "请输入密码");
            static_cast<TForminputbox&>(prompt).Edit1->setText(password);
            prompt.findChild<QAbstractButton*>("BitBtn1")->click();
        });
    }
    // Reads DBGrid1 of whichever window is open at the moment, so the result changes after the
    // next open().
    QStringList gridColumn(const char* field) { return gridtest::column(*find<QueryGrid>("DBGrid1"), field); }
    // True when each part occurs somewhere in the text, in any order; an empty list of parts gives
    // true. Labels and amounts are matched separately, which keeps the receipt checks independent
    // of column spacing.
    static bool holds(const QString& text, const QStringList& parts) {
        for (const QString& p : parts)
            if (!text.contains(p))
                return false;
        return true;
    }
};

// One unit signs for two bills, which are then paid one at a time from the same window: the first
// in cash with change, the second by bank card with a manual discount.
TEST_P(LaterWindows, SignedBillPaidLaterInCashAndByBankCard) {
    RecordingOutput output;
    settleA01(paymentmodes::Signed, [](checkout::Request& r) { r.unitNumber = "U1"; });
    // The item belongs to 其它, so the 30 of the second bill shows up as qtje=30 in its summary,
    // with btje and cbje at 0.
    addItem("瓜子", 15, "其它", "小吃", true, false, false, 0);
    addLine("A02", "瓜子", 2);
    pick("A02");
    checkout::Request second = request(paymentmodes::Signed);
    second.unitNumber = "U1";
    checkout::checkoutBill(db(), second); // KT0002: 2 × 15 at the unit's rate 7.5, 22.5
    ASSERT_NE(open("s_qdbj", "TFormqdbj"), nullptr);
    EXPECT_EQ(form->windowTitle(), "签单补交");
    auto* units = find<QComboBox>("ComboBox1");
    // Both signed bills belong to U1, and the list has one entry per unit, not one per bill.
    EXPECT_EQ(units->count(), 1);
    EXPECT_EQ(units->itemText(0), "U1 星光公司");
    click("spSkinButton4");
    EXPECT_EQ(dialogs.lastMessage(), "请选择挂帐单位！");

    choose(units, 0);
    EXPECT_EQ(gridColumn("reallsh"), QStringList({"KT0001", "KT0002"}));
    EXPECT_EQ(gridtest::titles(*find<QueryGrid>("DBGrid1")),
              QStringList({"餐台号", "就餐时间", "挂帐时间", "消费金额", "打折后金额", "吧台金额", "厨部金额",
                           "其它金额", "人数", "发票金额", "结帐单号", "手工单号"}));
    snapshot(form, "TFormqdbj");

    // Drops the earlier "choose a unit" message, so that messages().first() below is the
    // confirmation question of this payment.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    dialogs.modal([this](QDialog& d) {
        auto& pay = static_cast<Tformqrjzbj&>(d);
        EXPECT_EQ(pay.windowTitle(), "签单补交");
        EXPECT_EQ(pay.Edit5->text(), "57.5");
        EXPECT_EQ(pay.Edit6->text(), "A01");
        EXPECT_EQ(pay.ComboBox1->count(), 12);
        EXPECT_EQ(pay.ComboBox1->currentIndex(), -1);
        // The payment mode constants serve directly as positions in the list. Stored value is
        // turned down for a unit's bill, and the dialog stays open for another choice.
        choose(pay.ComboBox1, paymentmodes::StoredValue);
        pay.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "单位挂帐补帐不能选择这种结帐方式");
        choose(pay.ComboBox1, paymentmodes::Cash);
        EXPECT_TRUE(pay.Edit1->isVisible());
        // One cent under the 57.5 owed, the closest amount that must still be refused. The 60
        // entered next covers it and leaves 60 - 57.5 = 2.50 change.
        pay.Edit1->setText("57.49");
        pay.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "收到金额（57.49）少于应收金额（57.5），不能结帐！");
        EXPECT_TRUE(pay.isVisible());
        pay.Edit1->setText("60");
        EXPECT_EQ(pay.Edit2->text(), "2.50");
        snapshot(&pay, "Tformqrjzbj");
        pay.spSkinButton5->click();
        EXPECT_FALSE(pay.isVisible());
    });
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages().first(), "您确定要补款流水号为KT0001");
    // Paying later changes the mode to cash and sets sfybz to 是, while khkh keeps the unit that
    // signed. The amounts stay as they were at signing: 50 + 30 make the 80 of xsje.
    EXPECT_EQ(summaryOf("KT0001"),
              "xsje=80 zkd=10 zkhje=57.5 zjje=0 sgsryhje=0 fpje=0 btje=50 cbje=30 qtje=0 xjjer=null jzfs=现金结帐 "
              "khkh=U1 jzr=收银员 sfybz=是 fjmc=A01 大厅");
    EXPECT_FALSE(find<QueryGrid>("DBGrid1")->isOpen()) << "empty until a unit is chosen again";
    ASSERT_EQ(output.pages.size(), 1);
    EXPECT_EQ(output.pages[0].jobName, "jzdy");
    EXPECT_TRUE(holds(output.pages[0].text(), {"结帐单号：KT0001", "结帐状态：现金结帐", "消费总金额", "57.5"}))
        << output.pages[0].text().toStdString();

    // The second by bank card, less 2.5 with the manual-discount password.
    choose(units, 0);
    EXPECT_EQ(gridColumn("reallsh"), QStringList{"KT0002"});
    dialogs.answer(Answer::Yes);
    dialogs.modal([this](QDialog& d) {
        auto& pay = static_cast<Tformqrjzbj&>(d);
        choose(pay.ComboBox1, paymentmodes::UnionPay);
        EXPECT_FALSE(pay.Edit1->isVisible());
        pay.Edit7->setText("2.5");
        // A refused password leaves the payment dialog open with its entries kept, so the same
        // button is pressed again after a second answer is queued. Each press that carries a
        // manual discount needs its own queued answer.
        answerPassword("111");
        pay.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "密码不对！");
        EXPECT_TRUE(pay.isVisible());
        answerPassword("649");
        pay.spSkinButton5->click();
    });
    click("spSkinButton4");
    // The 22.5 owed less the manual 2.5 gives zkhje=20, and the 2.5 is kept in sgsryhje. The gross
    // xsje stays 30.
    EXPECT_EQ(summaryOf("KT0002"),
              "xsje=30 zkd=10 zkhje=20 zjje=0 sgsryhje=2.5 fpje=0 btje=0 cbje=0 qtje=30 xjjer=null jzfs=银联卡结帐 "
              "khkh=U1 jzr=收银员 sfybz=是 fjmc=A02 大厅");
    ASSERT_EQ(output.pages.size(), 2);
    EXPECT_TRUE(holds(output.pages[1].text(), {"银联卡结帐", "优惠金额：", "2.5", "优惠后总金额:", "20"}))
        << output.pages[1].text().toStdString();
}

// Walks one arrears bill from selection through preview to payment by a stored-value card with a
// manual discount; the second bill is there to show that it stays in the list.
TEST_P(LaterWindows, ArrearsBillPaidByCard) {
    RecordingOutput output;
    addArrearsBill("Q1", clock.now().date().addDays(-1));
    addArrearsBill("Q2", clock.now().date().addDays(-1), "A01");
    ASSERT_NE(open("s_qkbj", "TFormqkbj"), nullptr);
    EXPECT_EQ(form->windowTitle(), "欠款补交");
    auto* numbers = find<QComboBox>("ComboBox1");
    EXPECT_EQ(numbers->count(), 2);
    EXPECT_EQ(numbers->itemText(0), "Q1");
    click("spSkinButton4");
    EXPECT_EQ(dialogs.lastMessage(), "请先选择欠款流水号！");
    numbers->setEditText("Q");
    EXPECT_EQ(gridColumn("reallsh"), QStringList({"Q1", "Q2"})) << "typed: every bill in arrears";
    // The same message was already seen above, so it is cleared to prove that this click raises it
    // again: typed text filters the grid but does not count as choosing a bill.
    dialogs.clear();
    click("spSkinButton4");
    EXPECT_EQ(dialogs.lastMessage(), "请先选择欠款流水号！");

    choose(numbers, 0);
    EXPECT_EQ(gridColumn("reallsh"), QStringList{"Q1"});
    click("spSkinButton2"); // 预览
    ASSERT_EQ(output.pages.size(), 1);
    EXPECT_TRUE(holds(output.pages[0].text(), {"结帐状态：欠款结帐", "结帐单号：Q1", "消费总金额", "80", "结帐人：前台"}))
        << output.pages[0].text().toStdString();
    snapshot(form, "TFormqkbj");

    dialogs.modal([this](QDialog& d) {
        auto& pay = static_cast<TFormqrqkbj&>(d);
        EXPECT_EQ(pay.windowTitle(), "欠款补交");
        EXPECT_EQ(pay.Edit5->text(), "70") << "what the bill owes after its discount";
        EXPECT_EQ(pay.ComboBox1->itemText(1), "欠款结帐");
        EXPECT_EQ(pay.ComboBox1->count(), 13);
        // Entry 1 is arrears itself, which cannot settle a bill that is already in arrears.
        choose(pay.ComboBox1, 1);
        pay.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "不能选择这种结帐方式");
        choose(pay.ComboBox1, paymentmodes::StoredValue);
        EXPECT_TRUE(pay.fy->isVisible());
        EXPECT_FALSE(pay.pqd->isVisible());
        EXPECT_EQ(pay.Label10->text(), "余额");
        // setText does not send editingFinished, so it is emitted by hand to make the dialog look
        // the card up. N1 holds no stored value and is refused in this mode.
        pay.Edit8->setText("N1");
        emit pay.Edit8->editingFinished();
        EXPECT_EQ(dialogs.lastMessage(), "此卡不是储值卡！");
        pay.Edit8->setText("C1");
        emit pay.Edit8->editingFinished();
        EXPECT_EQ(pay.Edit10->text(), "会员C1");
        EXPECT_EQ(pay.Edit11->text(), "500");
        EXPECT_EQ(pay.Edit12->text(), "60") << "the bill at the card's rate";
        pay.Edit9->setText("1234");
        // The manual 10 comes off the card's price, not off the 70 owed: 60 - 10 = 50 is debited,
        // which takes the balance from 500 to 450.
        pay.Edit7->setText("10");
        snapshot(&pay, "TFormqrqkbj");
        answerPassword("649");
        pay.spSkinButton5->click();
        EXPECT_FALSE(pay.isVisible());
    });
    click("spSkinButton4");
    EXPECT_DOUBLE_EQ(balance("C1"), 450);
    EXPECT_NEAR(points("C1"), 4, 1e-9) << "on what the bill owed, before the card's rate";
    EXPECT_EQ(text("select jzfs as v from ftxhhzb where reallsh= :k", "Q1"), "储值卡结帐");
    EXPECT_EQ(numbers->count(), 1) << "the list holds what is still in arrears";
    EXPECT_EQ(numbers->itemText(0), "Q2");
    EXPECT_FALSE(find<QueryGrid>("DBGrid1")->isOpen());
    // The preview was page 0, so the payment's receipt is page 1. Bills paid with a member card
    // print under the job fyjzdy, the cash bills under jzdy.
    ASSERT_EQ(output.pages.size(), 2);
    EXPECT_EQ(output.pages[1].jobName, "fyjzdy");
    EXPECT_TRUE(holds(output.pages[1].text(),
                      {"会员卡号：C1", "原余额：500", "现余额：450", "结帐状态：储值卡结帐", "优惠后总金额:", "50"}))
        << output.pages[1].text().toStdString();
}

// In the card mode without stored value the card's 收到 box is the one checked: short of the
// bill at the card's rate the payment is refused and the bill still owes.
TEST_P(LaterWindows, ArrearsShortReceivedOnTheCardBox) {
    RecordingOutput output;
    addArrearsBill("Q1", clock.now().date().addDays(-1));
    ASSERT_NE(open("s_qkbj", "TFormqkbj"), nullptr);
    choose(find<QComboBox>("ComboBox1"), 0);
    dialogs.modal([this](QDialog& d) {
        auto& pay = static_cast<TFormqrqkbj&>(d);
        choose(pay.ComboBox1, paymentmodes::NonStoredValue);
        // Edit11 changes its role with the mode: under stored value it shows the card's balance,
        // here it takes the money received. Change is therefore 100 - 65 = 35.00 and appears in
        // edit14.
        EXPECT_EQ(pay.Label10->text(), "收到");
        pay.Edit8->setText("N1");
        emit pay.Edit8->editingFinished();
        EXPECT_EQ(pay.Edit12->text(), "65");
        pay.Edit11->setText("64.99");
        pay.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "收到金额（64.99）少于应收金额（65），不能结帐！");
        EXPECT_TRUE(pay.isVisible());
        // Read while the dialog is still open, to show that the refused attempt has not touched
        // the stored bill.
        EXPECT_EQ(text("select jzfs as v from ftxhhzb where reallsh= :k", "Q1"), "欠款结帐");
        pay.Edit11->setText("100");
        EXPECT_EQ(pay.edit14->text(), "35.00");
        pay.spSkinButton5->click();
        EXPECT_FALSE(pay.isVisible());
    });
    click("spSkinButton4");
    EXPECT_EQ(text("select jzfs as v from ftxhhzb where reallsh= :k", "Q1"), "非储值卡结帐");
}

// The bill settled by the card through the cashier list, put back by "置未结帐状态", and settled
// again: the card, its points and the stock are as after one settlement.
TEST_P(LaterWindows, SettleReverseSettle) {
    RecordingOutput output;
    // Run twice, before and after the reversal, so that both settlements take exactly the same
    // path through the list and the checkout dialog.
    const auto settleAtTheList = [this] {
        ASSERT_NE(open("s_qtcy", "TFormsygl"), nullptr);
        type("Edit1", "A01");
        click("spSkinButton5");
        dialogs.modal([](QDialog& d) {
            auto& c = static_cast<TFormqrjz&>(d);
            // Runs the timer's handler directly, so the steps that follow do not depend on the
            // timer firing.
            c.Timer1Timer();
            choose(c.ComboBox1, paymentmodes::StoredValue);
            c.Edit8->setText("C1");
            emit c.Edit8->editingFinished();
            c.Edit9->setText("1234");
            c.spSkinButton5->click();
        });
        click("spSkinButton2");
    };
    settleAtTheList();
    // Balance, points and both stocks after one settlement are the yardstick for the second one.
    // The balance is 500 - 60 = 440.
    const double once[] = {balance("C1"), points("C1"), stock("茶水"), stock("香烟")};
    EXPECT_DOUBLE_EQ(once[0], 440);

    ASSERT_NE(open("s_yjzbwjz", "TFormyjzbwjz"), nullptr);
    EXPECT_EQ(form->windowTitle(), "已结帐单置未结帐");
    auto* w = static_cast<TFormyjzbwjz*>(form);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.lastMessage(), "结帐单号不能为空！");
    type("Edit1", "KT9999");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到您需要的数据！");
    type("Edit1", "KT0001");
    click("spSkinButton3");
    EXPECT_EQ(w->lcth->text(), "A01");
    EXPECT_EQ(w->lhj->text(), "60");
    EXPECT_EQ(w->Edit4->text(), "储值卡结帐");
    EXPECT_EQ(w->Edit6->text(), "C1");
    EXPECT_EQ(w->Edit10->text(), "440");
    EXPECT_FALSE(w->Edit8->isVisible());
    EXPECT_EQ(gridtest::titles(*w->DBGrid1), QStringList({"序号", "消费项目名称", "数量", "销售价", "消费金额",
                                                          "打几折", "打折后金额", "记帐时间"}));
    EXPECT_EQ(w->DBGrid1->recordCount(), 5);
    snapshot(form, "TFormyjzbwjz");
    type("Edit1", "KT0002"); // the bill under view is reversed, not the one typed after
    // Answering No must leave the bill settled, hence the single row still in ftxhhzb; the same
    // button is then pressed again with Yes.
    dialogs.answer(Answer::No);
    click("spSkinButton1");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要把结帐号为：KT0001单据置成未结帐状态吗？");
    EXPECT_EQ(rowCount("ftxhhzb"), 1);
    dialogs.answer(Answer::Yes);
    click("spSkinButton1");
    EXPECT_EQ(dialogs.lastMessage(), "转换成功！");
    // After the reversal the window is emptied, while the card gets its 60 back (440 to 500),
    // loses the points and the stock of 茶水 returns to 50.
    EXPECT_EQ(w->DBGrid1->recordCount(), 0);
    EXPECT_EQ(w->Edit4->text(), "");
    EXPECT_EQ(w->Edit8->text(), "0");
    EXPECT_DOUBLE_EQ(balance("C1"), 500);
    EXPECT_DOUBLE_EQ(points("C1"), 0);
    EXPECT_DOUBLE_EQ(stock("茶水"), 50);

    settleAtTheList();
    EXPECT_DOUBLE_EQ(balance("C1"), once[0]);
    EXPECT_NEAR(points("C1"), once[1], 1e-9);
    EXPECT_DOUBLE_EQ(stock("茶水"), once[2]);
    EXPECT_DOUBLE_EQ(stock("香烟"), once[3]);
    // The bill settled again carries the number it had before, not the next one.
    EXPECT_EQ(text("select reallsh as v from ftxhhzb"), "KT0001");
}

// "帐单补打印": today's bills, by number; each receipt as its checkout printed it.
TEST_P(LaterWindows, Reprint) {
    RecordingOutput output;
    settleA01(paymentmodes::StoredValue, [](checkout::Request& r) {
        r.cardNumber = "C1";
        r.cardPassword = "1234";
    });
    addItem("瓜子", 15, "其它", "小吃", true, false, false, 0);
    addLine("A02", "瓜子", 2);
    pick("A02");
    checkout::Request voucher = request(paymentmodes::CashAndVoucher);
    // In this mode discountAmount carries the voucher part: 20 of the 30, printed as 其中赠卷金额 on the
    // receipt.
    voucher.discountAmount = 20;
    checkout::checkoutBill(db(), voucher);
    ASSERT_NE(open("TFormzdbdy", "TFormzdbdy"), nullptr);
    EXPECT_EQ(form->windowTitle(), "帐单补打印");
    click("spSkinButton3");
    EXPECT_EQ(gridColumn("zdlsh"), QStringList({"KT0001", "KT0002"})) << "today's bills";
    EXPECT_EQ(gridtest::titles(*find<QueryGrid>("DBGrid1")),
              QStringList({"餐台号", "就餐时间", "结帐时间", "总金额", "吧台金额", "厨部金额", "其它金额", "人数",
                           "发票金额", "结帐单号", "结帐方式", "赠卷金额", "其它优惠金额", "手工单号"}));
    snapshot(form, "TFormzdbdy");
    // No row is picked first, so the print takes the first bill listed, KT0001. Its balances, 500
    // before and 440 after, are those of the checkout.
    click("spSkinButton1");
    ASSERT_EQ(output.pages.size(), 1);
    EXPECT_EQ(output.pages[0].jobName, "fyjzdy");
    EXPECT_TRUE(holds(output.pages[0].text(), {"会员卡号：C1", "原余额：500", "现余额：440", "折扣后总金额：", "60"}))
        << output.pages[0].text().toStdString();

    type("Edit1", "KT0002");
    click("spSkinButton3");
    click("spSkinButton1");
    ASSERT_EQ(output.pages.size(), 2);
    EXPECT_EQ(output.pages[1].jobName, "jzdy");
    EXPECT_TRUE(holds(output.pages[1].text(), {"结帐状态：现金+赠卷", "其中赠卷金额", "20", "消费总金额", "30"}))
        << output.pages[1].text().toStdString();

    // The number is emptied so that the date range alone selects. Both ends are set to tomorrow by
    // the test clock, a day without bills.
    type("Edit1", "");
    find<QLineEdit>("Edit2")->setText(clock.now().date().addDays(1).toString("yyyy-MM-dd"));
    find<QLineEdit>("Edit3")->setText(clock.now().date().addDays(1).toString("yyyy-MM-dd"));
    click("spSkinButton3");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到您需要的数据！");
}

// TEST_P bodies run only for the parameters their suite is instantiated with; the parameter here
// is the database backend.
VQ_DB_TESTS(LaterWindows);
