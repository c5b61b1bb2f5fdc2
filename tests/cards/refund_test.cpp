#include "cards/cardlookup.h"
#include "cards/dgdwtk.h"
#include "cards/refund.h"
#include "goods/financetotals.h"
#include "platform/amounts.h"
#include "tests/cards/lifecards.h"
#include "tests/cards/lifewindow.h"
#include "tests/support/failingwrites.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lifecards;

class RefundTest : public LifeWindowTest<Tdgdwfmtk> {
protected:
    void lookUp(const QString& typed) {
        window->Edit2->setText(typed);
        pressKey(window->Edit2, Qt::Key_Return);
    }
};

// A member card found by its chip serial is refunded after the question: the card and its
// issue records go, its top-up voucher stays, and the refund row holds the balance as it
// stands at the refund (another desk charged the card after the lookup). The financial
// statistics count the amount paid back under its payment method.
TEST_P(RefundTest, MemberCardAndTheFinancialStatistics) {
    add(db(), Card{});
    addIssueRecords(db(), "5001");
    Card other;
    other.khkh = "5002";
    other.snr = "S5002";
    add(db(), other);

    EXPECT_EQ(window->windowTitle(), "退卡操作");
    EXPECT_EQ(window->focusWidget(), window->Edit2);
    EXPECT_EQ(window->ComboBox1->currentIndex(), -1);
    lookUp("S5001");
    EXPECT_EQ(window->Edit2->text(), "5001");
    EXPECT_EQ(window->Edit3->text(), "王五");
    EXPECT_EQ(window->Edit4->text(), "会员卡");
    EXPECT_EQ(window->Edit5->text(), "100");
    Query charged(db(), "update fkb set ye=ye- :t where khkh= :k");
    charged.bindMoney("t", 20).bind("k", "5001");
    charged.exec();

    window->ComboBox1->setCurrentText("微信");
    typeText(window->Edit6, "7x5.5");
    EXPECT_EQ(window->Edit6->text(), "75.5") << "other keys are dropped";
    EXPECT_EQ(dialogs.beeps(), 0) << "without a sound";
    pressKey(window->Edit6, Qt::Key_A, Qt::ControlModifier);
    typeText(window->Edit6, "75.5");
    EXPECT_EQ(window->Edit6->text(), "75.5") << "Ctrl+A selects the amount for the new one";
    snapshot(window.get(), "filled");
    dialogs.answer(Answer::Yes);
    window->BitBtn2->click();
    EXPECT_EQ(dialogs.messages(),
              QStringList({"您确定要退卡吗？卡号:5001 姓名:王五 实退金额:75.5", "退卡成功！"}));
    EXPECT_EQ(dialogs.shown().first().caption, "询问");
    EXPECT_EQ(busy.windowTitle(), "电脑正在读卡...");
    EXPECT_EQ(busy.Label1->text(), "电脑正在读您的卡,请稍等...");
    EXPECT_FALSE(busy.isVisible());
    EXPECT_TRUE(window->Edit2->text().isEmpty());
    EXPECT_EQ(window->Edit3->text(), "王五") << "the other boxes keep their contents";
    EXPECT_EQ(window->Edit6->text(), "75.5");
    EXPECT_EQ(window->ComboBox1->currentText(), "微信");

    for (const char* table : {"fkb", "gsb", "bkpzh", "x_tpb"})
        EXPECT_EQ(rowsOf(db(), table, "5001"), 0) << table;
    Query vouchers(db(), "select fkbz from czpzb where khkh= :k");
    vouchers.bind("k", "5001");
    vouchers.exec();
    ASSERT_TRUE(vouchers.next());
    EXPECT_EQ(vouchers.text("fkbz"), "否") << "the top-up voucher stays";
    EXPECT_FALSE(vouchers.next());
    EXPECT_EQ(rowsOf(db(), "fkb", "5002"), 1);
    EXPECT_TRUE(findCardNumber(db(), "5001").isEmpty()) << "the swipe no longer knows the card";

    Query tkb(db(), "select * from tkb");
    tkb.exec();
    ASSERT_TRUE(tkb.next());
    EXPECT_EQ(tkb.text("khkh"), "5001");
    EXPECT_EQ(tkb.text("khmc"), "王五");
    EXPECT_EQ(tkb.number("tkje"), 80) << "the balance as it stood at the refund";
    EXPECT_EQ(tkb.date("tkrq"), clock.now().date());
    EXPECT_EQ(tkb.text("czy"), "张三");
    EXPECT_EQ(tkb.dateTime("rq"), clock.now());
    EXPECT_EQ(tkb.text("skfs"), "微信");
    EXPECT_EQ(tkb.text("klx"), "会员卡");
    EXPECT_EQ(tkb.number("tkjez"), 75.5);
    EXPECT_FALSE(tkb.next());

    FinancePeriod today;
    today.start = QDateTime(clock.now().date(), QTime(0, 0));
    today.end = QDateTime(clock.now().date(), QTime(23, 59, 59));
    const FinanceTotals totals = computeFinanceTotals(db(), today);
    EXPECT_EQ(totals.refunds.total, 75.5);
    EXPECT_EQ(totals.refunds.wechat, 75.5);
    EXPECT_EQ(totals.refunds.cash, 0);
    EXPECT_EQ(totals.income.wechat, -75.5);
}

// Each refusal shows its text and deletes nothing: a lost card, a riding card and a card with
// goods on account among them. A blank card box finds no card although most cards have no
// chip serial.
TEST_P(RefundTest, Refusals) {
    add(db(), Card{});
    Card lost;
    lost.khkh = "5002";
    lost.snr = "S5002";
    lost.gsflag = "Y";
    add(db(), lost);
    Card riding;
    riding.khkh = "5003";
    riding.snr = "S5003";
    riding.sfzy = "是";
    add(db(), riding);
    Card owing;
    owing.khkh = "5004";
    owing.snr = "";
    add(db(), owing);
    addGoods(db(), "5004", 8.5, "否");
    addGoods(db(), "5001", 3, "是"); // paid goods do not stand in the way

    for (const QString typed : {"", " ", "S9"}) {
        dialogs.clear();
        lookUp(typed);
        EXPECT_EQ(dialogs.messages(), QStringList({"没有找到此卡！"})) << typed.toStdString();
        EXPECT_TRUE(window->Edit2->text().isEmpty());
        EXPECT_TRUE(window->Edit3->text().isEmpty());
    }

    const struct {
        QString khkh;
        QString method;
        QString amount;
        QList<Answer> answers;
        QStringList messages;
    } cases[] = {
        {"", "现金", "10", {}, {"请先读卡！"}},
        {"5001", "", "10", {}, {"收款方式不能为空！"}},
        {"5009", "现金", "10", {}, {"没有查询到您要的记录！"}},
        {"5002", "现金", "10", {}, {"此卡已经挂失！不能退卡"}},
        {"5003", "现金", "10", {}, {"此卡正在计时消费，请先结账后再退卡！"}},
        {"5004", "现金", "10", {}, {"此卡还有挂帐的商品消费没有结账，请先结账后再退卡！"}},
        {"5001", "现金", "-", {}, {"实退金额格式不对！"}},
        {"5001", "现金", "1.2.3", {}, {"实退金额格式不对！"}},
        {"5001", "现金", "1000000000000000", {}, {numberOutOfRangeMessage("1000000000000000")}},
        {"5001", "现金", "10", {Answer::No}, {"您确定要退卡吗？卡号:5001 姓名:王五 实退金额:10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.khkh + "/" + c.amount).toStdString());
        dialogs.clear();
        for (Answer a : c.answers)
            dialogs.answer(a);
        window->Edit2->setText(c.khkh);
        window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(c.method));
        window->Edit6->setText(c.amount);
        window->BitBtn2->click();
        EXPECT_EQ(dialogs.messages(), c.messages);
        EXPECT_EQ(rowCount("fkb"), 4);
        EXPECT_EQ(rowCount("tkb"), 0);
    }
    EXPECT_EQ(lossFlags(db(), "5002"), QStringList({"Y"}));
    EXPECT_EQ(rowsOf(db(), "js_spxhmxb", "5004"), 1);
}

// A card number typed without the lookup: the refund row takes the type from the card row
// (not the empty box), an empty amount is refunded as 0, and a count card's uses are its
// balance.
TEST_P(RefundTest, TypedWithoutLookupAndEmptyAmount) {
    Card count;
    count.klx = "次数卡";
    count.ye = 7;
    add(db(), count);
    window->Edit2->setText(" 5001 ");
    window->ComboBox1->setCurrentText("现金");
    dialogs.answer(Answer::Yes);
    window->BitBtn2->click();
    EXPECT_EQ(dialogs.lastMessage(), "退卡成功！");
    EXPECT_EQ(window->Edit6->text(), "0");
    Query tkb(db(), "select * from tkb");
    tkb.exec();
    ASSERT_TRUE(tkb.next());
    EXPECT_EQ(tkb.text("khkh"), "5001");
    EXPECT_EQ(tkb.text("klx"), "次数卡");
    EXPECT_EQ(tkb.number("tkje"), 7);
    EXPECT_EQ(tkb.number("tkjez"), 0);
}

// A failure inside the refund deletes nothing and closes the busy box.
TEST_P(RefundTest, FailureDeletesNothing) {
    add(db(), Card{});
    addIssueRecords(db(), "5001");
    FailingWrites failing(db(), "tkb");
    window->Edit2->setText("5001");
    window->ComboBox1->setCurrentText("现金");
    window->Edit6->setText("100");
    dialogs.answer(Answer::Yes);
    window->BitBtn2->click();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("退卡失败，请核对数据后，再重新操作！"));
    EXPECT_FALSE(busy.isVisible());
    for (const char* table : {"fkb", "gsb", "bkpzh", "x_tpb"})
        EXPECT_EQ(rowsOf(db(), table, "5001"), 1) << table;
    EXPECT_EQ(rowsOf(db(), "czpzb", "5001"), 2);
    EXPECT_EQ(window->Edit2->text(), "5001");
}

VQ_DB_TESTS(RefundTest);
