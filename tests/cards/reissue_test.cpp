/*
 * Plays the operator at the window that reissues a lost card: the boxes are filled, "确定" is
 * clicked, and each test then compares the dialogs shown with the rows left in the database. The
 * new password is asked in a modal dialog that opens inside that click, so its answer must be
 * scripted before clicking; the same hook lets a test change the database between the first checks
 * and the writing. Helpers of the shared fixture add cards and count rows, and SQL reads confirm
 * what moved, what stayed and what was logged.
 */
#include "cards/cardlookup.h"
#include "cards/gsbb.h"
#include "cards/memberphoto.h"
#include "cards/reissue.h"
#include "platform/crypto/passwordhash.h"
#include "platform/usererror.h"
#include "shell/installation.h"
#include "tests/cards/lifecards.h"
#include "tests/cards/lifewindow.h"
#include "tests/support/failingwrites.h"
#include "tests/support/typing.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lifecards;

namespace {

// Filled by position in the tables below, with the serial before the number: {"5001", "1234",
// "S7001", "7001"} replaces card 5001 by card 7001 with serial S7001. checkNewNumbers takes these
// two the other way round, number first.
struct ReissueTyped {
    QString oldCard;
    QString password;
    QString newSerial;
    QString newNumber;
};

// The new password typed twice into the dialog, and "确定".
void typeNewPassword(QDialog& d, const QString& password) {
    // Tells which dialog opened before its boxes are looked up by their object names.
    EXPECT_EQ(d.objectName(), "Tmmlr99_fm");
    typeText(d.findChild<QLineEdit*>("Edit2"), password);
    typeText(d.findChild<QLineEdit*>("Edit3"), password);
    d.findChild<QPushButton*>("BitBtn1")->click();
}

} // namespace

class ReissueTest : public LifeWindowTest<TFormgsbb> {
protected:
    // Sets the texts without pressing Return, so no lookup runs and a chip serial in Edit4 stays a
    // serial instead of turning into the card number.
    void type(const ReissueTyped& t) {
        window->Edit4->setText(t.oldCard);
        window->Edit1->setText(t.password);
        window->Edit5->setText(t.newSerial);
        window->Edit3->setText(t.newNumber);
    }
};

// A lost member card with a password moves to its new number and serial with everything that
// hangs on it; a top-up made at another desk while the new password was typed moves too.
TEST_P(ReissueTest, CarriesBalancePointsGoodsAndPhoto) {
    Card c;
    c.gsflag = "Y";
    add(db(), c);
    addIssueRecords(db(), "5001");
    addPoints(db(), "5001", 5);
    addPoints(db(), "5001", 7);
    // The two rows differ in sfjz: "否" is still on account and must move to the new card, "是" is
    // paid and must stay under 5001.
    addGoods(db(), "5001", 8.5, "否");
    addGoods(db(), "5001", 3, "是");

    EXPECT_EQ(window->windowTitle(), "挂失补办");
    EXPECT_EQ(window->focusWidget(), window->Edit4);
    window->Edit4->setText("S5001");
    pressKey(window->Edit4, Qt::Key_Return);
    EXPECT_EQ(window->Edit4->text(), "5001") << "the chip serial gives way to the card number";
    EXPECT_EQ(window->Edit2->text(), "王五");
    // The blanks around the password don't count: the reissue succeeds as it does with "1234".
    window->Edit1->setText(" 1234 ");
    window->Edit5->setText("S7001");
    window->Edit3->setText("7001");
    snapshot(window.get(), "filled");

    // Registered before the click, because the click doesn't return until the dialog is closed.
    dialogs.modal([this](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "输入新卡密码");
        // Runs when the window has already accepted the old card. The expected 120 and 320 contain
        // these 20s, so amounts read before the dialog opened would fail here.
        Query other(db(), "update fkb set ye=ye+ :t,cvalue=cvalue+ :t2 where khkh= :k");
        other.bindMoney("t", 20).bindMoney("t2", 20).bind("k", "5001");
        other.exec();
        typeNewPassword(d, "888888");
    });
    window->BitBtn1->click();
    EXPECT_EQ(modalsShown(dialogs), QStringList({"Tmmlr99_fm"}));
    EXPECT_EQ(dialogs.messages(), QStringList({"挂失补办卡完毕!"}));
    EXPECT_EQ(dialogs.shown().last().caption, "系统");
    // The busy box keeps its caption and text after it is hidden, so they can still be read once
    // the click has returned.
    EXPECT_EQ(busy.windowTitle(), "正在办卡...");
    EXPECT_EQ(busy.Label1->text(), "正在办理您的卡,请稍等...");
    EXPECT_FALSE(busy.isVisible());
    for (QLineEdit* e : {window->Edit1, window->Edit2, window->Edit3, window->Edit4})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    // The new serial is the one typed text that stays in its box.
    EXPECT_EQ(window->Edit5->text(), "S7001");

    // The card is moved, not copied: no row is left under the old number.
    EXPECT_EQ(rowsOf(db(), "fkb", "5001"), 0);
    Query card = cardRow(db(), "7001");
    EXPECT_EQ(card.number("ye"), 120);
    EXPECT_EQ(card.number("cvalue"), 320);
    EXPECT_EQ(card.number("yjf"), 12);
    EXPECT_EQ(card.number("kzk"), 9);
    EXPECT_EQ(card.text("snr"), "S7001");
    EXPECT_EQ(card.text("khmc"), "王五");
    EXPECT_EQ(card.text("klx"), "会员卡");
    // The column holds a hash, so the typed password is verified against it, not compared with it.
    EXPECT_TRUE(verifyPassword("888888", card.text("mm")));
    // Kept for the log check below: xmm must be the very text stored on the card.
    const QString mm = card.text("mm");

    EXPECT_EQ(rowsOf(db(), "js_jfb", "7001"), 2);
    EXPECT_EQ(rowsOf(db(), "js_jfb", "5001"), 0);
    // Read in iid order, the "否" row comes first and the "是" row second.
    Query goods(db(), "select khkh,sfjz from js_spxhmxb order by iid");
    goods.exec();
    ASSERT_TRUE(goods.next());
    EXPECT_EQ(goods.text("khkh"), "7001") << "goods on account follow the card";
    ASSERT_TRUE(goods.next());
    EXPECT_EQ(goods.text("khkh"), "5001") << "paid goods stay with their bill";
    EXPECT_EQ(memberphoto::read(db(), "7001"), samplePhoto());
    EXPECT_EQ(rowsOf(db(), "x_tpb", "5001"), 0);
    EXPECT_EQ(rowsOf(db(), "bkpzh", "5001"), 1) << "vouchers keep the old number";
    EXPECT_EQ(rowsOf(db(), "czpzb", "5001"), 2);

    // The entry in the loss register moves to the new number and its flag goes from "Y" to "N", so
    // the new card isn't treated as lost.
    EXPECT_TRUE(lossFlags(db(), "5001").isEmpty());
    EXPECT_EQ(lossFlags(db(), "7001"), QStringList({"N"}));
    EXPECT_EQ(lossNames(db(), "7001"), QStringList({"王五"})) << "the register carries the holder's name";

    Query log(db(), "select * from gzkgs");
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.text("ybh"), "5001");
    EXPECT_EQ(log.text("xbh"), "7001");
    EXPECT_EQ(log.text("khmc"), "王五");
    EXPECT_EQ(log.text("tell"), "13800000005");
    EXPECT_EQ(log.text("xmm"), mm);
    EXPECT_EQ(log.number("ye"), 120) << "the balance as it stood at the reissue";
    EXPECT_EQ(log.number("cvalue"), 320);
    EXPECT_EQ(log.dateTime("hkrq"), clock.now());
    EXPECT_EQ(log.dateTime("bkrq"), QDateTime(QDate(2026, 1, 5), QTime(9, 30)));
    EXPECT_EQ(log.text("bz"), "挂失");
    EXPECT_EQ(log.text("jsr"), "张三");
    EXPECT_EQ(log.text("addr"), "东街1号");
    EXPECT_EQ(log.text("klx"), "会员卡");
    // One reissue writes exactly one log row.
    EXPECT_FALSE(log.next());

    // The swipe finds the card by its new number and serial, and no longer by the old number.
    EXPECT_EQ(findCardNumber(db(), "7001"), "7001");
    EXPECT_EQ(findCardNumber(db(), "S7001"), "7001");
    EXPECT_TRUE(findCardNumber(db(), "5001").isEmpty());
}

// Each refusal shows its text, puts the focus where it says and writes nothing.
TEST_P(ReissueTest, Refusals) {
    Card lost;
    lost.gsflag = "Y";
    add(db(), lost);
    Card normal;
    normal.khkh = "5002";
    normal.snr = "S5002";
    add(db(), normal);
    // A stored empty serial makes the case with " " as the new serial telling: it must be refused
    // as missing, not as a duplicate of this card's.
    Card blankSerial = normal;
    blankSerial.khkh = "5003";
    blankSerial.snr = "";
    add(db(), blankSerial);

    // Each case spoils one entry and keeps the others valid, so the message shows which check
    // refused. A null focus means that the focus isn't checked. The last case shows that even the
    // serial of the card being replaced counts as taken.
    const struct {
        ReissueTyped typed;
        QString message;
        QLineEdit* focus;
    } cases[] = {
        {{"", "1234", "S7001", "7001"}, "请输入原卡号！", window->Edit4},
        {{"5001", "9999", "S7001", "7001"}, "不存在此卡号(或密码不对)！", nullptr},
        {{"5001", "", "S7001", "7001"}, "不存在此卡号(或密码不对)！", nullptr},
        {{"S5001", "1234", "S7001", "7001"}, "不存在此卡号(或密码不对)！", nullptr},
        {{"5002", "1234", "S7001", "7001"}, "此卡没有挂失！", nullptr},
        {{"5001", "1234", " ", "7001"}, "请输入新的ID卡编号！", window->Edit5},
        {{"5001", "1234", "S7001", ""}, "请输入新的会员卡号！", window->Edit3},
        {{"5001", "1234", "S7001", "5002"}, "卡号不能重复!", window->Edit3},
        {{"5001", "1234", "S5001", "7001"}, "新ID卡编号不能重复!", window->Edit5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dialogs.clear();
        type(c.typed);
        // Edit1 is no case's expected target, so a matching focus proves that the refusal moved
        // it.
        window->Edit1->setFocus();
        window->BitBtn1->click();
        ASSERT_EQ(dialogs.messages(), QStringList({c.message}));
        EXPECT_EQ(dialogs.shown().last().caption, "系统");
        if (c.focus) {
            EXPECT_EQ(window->focusWidget(), c.focus);
        }
        EXPECT_EQ(rowsOf(db(), "fkb", "5001"), 1);
        EXPECT_EQ(rowCount("gzkgs"), 0);
    }

    // Whoever calls the check: a new number or serial longer than its column holds.
    const struct {
        // One character over each limit: 21 against 20 for the number, 41 against 40 for the
        // serial.
        QString khkh, snr, told;
    } tooLong[] = {{QString(21, u'7'), "S7001", "新会员卡号的长度不能超过20个字符！"},
                   {"7001", QString(41, u'S'), "新ID卡编号的长度不能超过40个字符！"}};
    for (const auto& c : tooLong) {
        try {
            // Called directly, so the limits hold without any help from the window's boxes.
            checkNewNumbers(db(), c.khkh, c.snr);
            ADD_FAILURE() << c.told.toStdString();
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), c.told);
        }
    }

    // The password dialog left with Esc: nothing written, nothing said.
    dialogs.clear();
    type({"5001", "1234", "S7001", "7001"});
    dialogs.modal([](QDialog& d) { d.findChild<QAction*>("N1")->trigger(); });
    window->BitBtn1->click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(rowsOf(db(), "fkb", "5001"), 1);
    EXPECT_EQ(lossFlags(db(), "5001"), QStringList({"Y"}));
    EXPECT_EQ(rowCount("gzkgs"), 0);
}

// The password is checked, and a new one asked, only for a stored-value card whose type asks
// for one; every other card keeps to the default password, whatever the box holds.
TEST_P(ReissueTest, CardsWithoutPasswordGetTheDefault) {
    // Switches the password off for the type "次数卡" alone; "会员卡" goes on asking for one.
    Query noPassword(db(), "update fyklxb set sfymm= :f where klx= :klx");
    noPassword.bindBool("f", false).bind("klx", "次数卡");
    noPassword.exec();
    Card count;
    count.klx = "次数卡";
    count.gsflag = "Y";
    add(db(), count);
    // The opposite case: its type asks for a password, but kbz "否" means it is no stored-value
    // card, so the typed "wrong" is ignored.
    Card vehicle;
    vehicle.khkh = "5002";
    vehicle.snr = "S5002";
    vehicle.kbz = "否";
    vehicle.gsflag = "Y";
    add(db(), vehicle);

    for (const ReissueTyped& t : {ReissueTyped{"5001", "", "S7001", "7001"}, ReissueTyped{"5002", "wrong", "S7002", "7002"}}) {
        SCOPED_TRACE(t.oldCard.toStdString());
        dialogs.clear();
        type(t);
        window->BitBtn1->click();
        // No answer is scripted for a password dialog, since none may open.
        EXPECT_TRUE(modalsShown(dialogs).isEmpty());
        EXPECT_EQ(dialogs.messages(), QStringList({"挂失补办卡完毕!"}));
        EXPECT_TRUE(
            verifyPassword(installation().defaultCardPassword, cardRow(db(), t.newNumber).text("mm")));
        EXPECT_EQ(shared.newPassword, installation().defaultCardPassword);
    }
    EXPECT_EQ(shared.hasPasswordFlag, "是") << "the vehicle card's type asks for one all the same";
    EXPECT_EQ(rowCount("gzkgs"), 2);
}

// A failure inside the transaction writes nothing and closes the busy box; a number that
// another desk took while the password was typed is refused and writes nothing.
TEST_P(ReissueTest, FailureAndNumberTakenMeanwhile) {
    Card lost;
    lost.gsflag = "Y";
    add(db(), lost);
    addPoints(db(), "5001", 5);
    addGoods(db(), "5001", 8.5, "否");
    memberphoto::store(db(), "5001", samplePhoto());
    // Counts the old card's rows in each table set up above, so a move that was only partly undone
    // shows up whichever table it touched.
    const auto untouched = [this] {
        EXPECT_EQ(rowsOf(db(), "fkb", "5001"), 1);
        EXPECT_EQ(lossFlags(db(), "5001"), QStringList({"Y"}));
        EXPECT_EQ(rowsOf(db(), "js_jfb", "5001"), 1);
        EXPECT_EQ(rowsOf(db(), "js_spxhmxb", "5001"), 1);
        EXPECT_EQ(rowsOf(db(), "x_tpb", "5001"), 1);
        EXPECT_EQ(rowCount("gzkgs"), 0);
    };
    {
        // Only writes to the log table fail, yet the card, points, goods and photo must also stay
        // as they were. The block ends the failure before the next cases.
        FailingWrites failing(db(), "gzkgs");
        type({"5001", "1234", "S7001", "7001"});
        dialogs.modal([](QDialog& d) { typeNewPassword(d, "2468"); });
        window->BitBtn1->click();
        EXPECT_EQ(dialogs.messages(), QStringList({"补办卡失败，请核对数据，再重新操作！"}));
        EXPECT_FALSE(busy.isVisible());
        EXPECT_EQ(window->Edit3->text(), "7001") << "the boxes keep their contents";
        untouched();
    }

    // Nothing is typed again in this loop: it relies on the boxes keeping their contents after the
    // failure above and after the first refusal.
    for (const char* taken : {"number", "serial"}) {
        SCOPED_TRACE(taken);
        dialogs.clear();
        const bool number = QLatin1StringView(taken) == QLatin1StringView("number");
        // The other card is added while the dialog is open, after the first check has passed, so
        // only a second check after the dialog can refuse. It clashes in one value at a time: 7001
        // with S6001, then 6001 with S7001.
        dialogs.modal([this, number](QDialog& d) {
            Card other;
            other.khkh = number ? "7001" : "6001";
            other.snr = number ? "S6001" : "S7001";
            add(db(), other);
            typeNewPassword(d, "2468");
        });
        window->BitBtn1->click();
        EXPECT_EQ(dialogs.messages(), QStringList({number ? "卡号不能重复!" : "新ID卡编号不能重复!"}));
        untouched();
        // Removes the other desk's card, or the second pass would be refused for the number 7001
        // before its dialog opened.
        Query gone(db(), "delete from fkb where khkh<> :k");
        gone.bind("k", "5001");
        gone.exec();
    }
}

VQ_DB_TESTS(ReissueTest);
