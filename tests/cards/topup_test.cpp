/*
 * Tests topping up a card, mostly through the window and in places by calling topUpCard directly,
 * against the card row in fkb, the voucher row in czpzb, the printed pages and the closing
 * message. A test adds a card, looks it up so that the window holds its balance, then enters cash
 * and amount and clicks "充值". The lookup has to come first, because the balance it showed is
 * compared with the stored one when the top-up is made. A second fixture repeats the top-up over a
 * connection that can be broken at the commit.
 */
#include "cards/czpzb.h"
#include "cards/topup.h"
#include "cards/vouchers.h"
#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "platform/text/typedtext.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/global.h"
#include "shell/sharedstate.h"
#include "tests/cards/carddesk.h"
#include "tests/support/dbfixture.h"
#include "tests/support/failingwrites.h"
#include "tests/support/pgrelay.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Filled by position, with later members left to their defaults: a stored-value card (kbz "是")
// with no chip serial and an invalid date, which is stored as null.
struct CardRow {
    const char* khkh;
    const char* klx;
    double ye = 0;
    double cvalue = 0;
    const char* kbz = "是";
    const char* snr = "";
    QDateTime yxrq = {};
};

} // namespace

class TopUpTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it must be
        // asked for here before a window is built on a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        setUpCardDesk();
        window = std::make_unique<TFormczpzb>();
        window->show();
    }
    // Runs after a skipped or failed SetUp too, when window may still be null; reset() accepts
    // that. The snapshot needs the window alive, and the window goes before the base takes the
    // database down.
    void TearDown() override {
        snapshotOpenWindows();
        window.reset();
        DbTest::TearDown();
    }

    void addCard(const CardRow& c) {
        Query q(db(), "insert into fkb(khkh,khmc,tell,klx,ye,cvalue,kbz,snr,yxrq,kzk,fd) "
                      "values(:khkh,:khmc,:tell,:klx,:ye,:cvalue,:kbz,:snr,:yxrq,:kzk,:fd)");
        // The name is built from the number, as in "持卡人8001", and later checks rely on it. The
        // branch "B02" differs from the desk's "A01", so a top-up that failed to write its own
        // branch would be noticed.
        q.bind("khkh", c.khkh)
            .bind("khmc", QStringLiteral("持卡人%1").arg(c.khkh))
            .bind("tell", "13900000000")
            .bind("klx", c.klx)
            .bindMoney("ye", c.ye)
            .bindMoney("cvalue", c.cvalue)
            .bind("kbz", c.kbz)
            .bind("snr", c.snr)
            .bindDateTime("yxrq", c.yxrq)
            .bindNumber("kzk", 9)
            .bind("fd", "B02");
        q.exec();
    }
    // Returns the query already standing on the card's row, so callers read columns at once.
    Query card(const QString& khkh) {
        Query q(db(), "select * from fkb where khkh= :khkh");
        q.bind("khkh", khkh);
        q.exec();
        EXPECT_TRUE(q.next()) << khkh.toStdString();
        return q;
    }
    // Returns the query before its first row, so callers must call next() themselves; the rows
    // come in voucher number order.
    Query vouchers() {
        Query q(db(), "select * from czpzb order by czpzh");
        q.exec();
        return q;
    }

    void lookUp(const QString& typed) {
        window->Edit6->setText(typed);
        pressKey(window->Edit6, Qt::Key_Return);
    }
    // Cash typed and Enter (the amount follows it), the amount changed when given, "充值".
    void topUp(const QString& cash, const QString& amount = {}) {
        window->Edit7->setText(cash);
        pressKey(window->Edit7, Qt::Key_Return);
        // A null amount, the default, leaves what Enter copied from the cash.
        if (!amount.isNull())
            window->Edit5->setText(amount);
        window->BitBtn1->click();
    }

    // Collects printed and previewed pages, so tests can count the copies and read their text.
    RecordingOutput output;
    std::unique_ptr<TFormczpzb> window;
};

// Cash 100 becomes the amount, which is changed to 120 before the top-up.
TEST_P(TopUpTest, MemberCardBalanceTotalVoucherRowAndPrintedVoucher) {
    addCard({"8001", "会员卡", 30, 500});
    // Two copies are set, which is why one top-up prints two pages below.
    globalSettings->strjdyfs = "2";
    lookUp("8001");
    EXPECT_EQ(window->Edit1->text(), "持卡人8001");
    EXPECT_EQ(window->Edit2->text(), "13900000000");
    EXPECT_EQ(window->Edit3->text(), "500");
    EXPECT_EQ(window->Edit4->text(), "30");
    EXPECT_EQ(window->Edit9->text(), "会员卡");
    EXPECT_EQ(window->Label4->text(), "余 额");
    EXPECT_FALSE(window->Edit10->isVisibleTo(window.get()));
    // Vouchers print after a top-up only while this box is checked.
    window->CheckBox1->setChecked(true);
    // Cash and amount go to different places: the balance grows by the amount, 30 + 120 = 150, and
    // the total paid in by the cash, 500 + 100 = 600.
    topUp("100", "120");

    Query c = card("8001");
    EXPECT_EQ(c.number("ye"), 150);
    EXPECT_EQ(c.number("cvalue"), 600) << "the total paid in grows by the cash";
    EXPECT_EQ(c.text("fd"), "A01") << "the desk's branch code";
    EXPECT_TRUE(c.isNull("yxrq"));

    Query v = vouchers();
    ASSERT_TRUE(v.next());
    // "CZ", the business date 261216, the operator 001 and the serial 0001.
    EXPECT_EQ(v.text("czpzh"), "CZ2612160010001");
    EXPECT_EQ(v.text("khkh"), "8001");
    EXPECT_EQ(v.text("khmc"), "持卡人8001");
    // The voucher's sfzh column receives the phone number.
    EXPECT_EQ(v.text("sfzh"), "13900000000");
    EXPECT_EQ(v.number("yye"), 30);
    EXPECT_EQ(v.number("xye"), 150);
    EXPECT_EQ(v.number("czje"), 120);
    EXPECT_EQ(v.number("xsje"), 100);
    EXPECT_EQ(v.dateTime("czrq"), clock.now());
    EXPECT_EQ(v.date("dczrq"), shared.businessDate);
    EXPECT_EQ(v.text("jsr"), "张三");
    EXPECT_EQ(v.text("fd"), "A01");
    EXPECT_EQ(v.text("skfs"), "现金");
    EXPECT_EQ(v.text("klx"), "会员卡");
    EXPECT_EQ(v.text("fkbz"), "否") << "a top-up, not an issue";
    EXPECT_TRUE(v.isNull("yxrq"));
    EXPECT_FALSE(v.next());

    ASSERT_EQ(output.printed(), 2);
    const QString paper = output.pages.first().text();
    // The sum in words is the new balance, 150, and neither the cash nor the amount.
    for (const char* expected :
         {"充值凭证表", "CZ2612160010001", "8001", "2026-12-16", "持卡人8001", "充值金额", "100", "原余额",
          "30", "150", "壹佰伍拾元整", "现金", "记帐:张三"})
        EXPECT_TRUE(paper.contains(QString::fromUtf8(expected))) << expected << "\n" << paper.toStdString();
    // "本次充值" reports the cash and "本次可消费金额" the amount, so the two figures differ here.
    EXPECT_EQ(dialogs.lastMessage(),
              "卡原余额为:30\n\r\n\r本次充值:100\n\r\n\r本次可消费金额:120\n\r\n\r现余额:150\n\r\n\r"
              "     充值成功!");
    EXPECT_EQ(dialogs.shown().last().caption, "提示");
    for (QLineEdit* e :
         {window->Edit1, window->Edit4, window->Edit5, window->Edit6, window->Edit7, window->Edit9})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
}

// A period card keeps no balance; its validity is the date in the box, never empty.
TEST_P(TopUpTest, PeriodCardGetsTheNewValidUntilDate) {
    addCard({"8002", "年卡", 0, 1000, "是", "", QDateTime(QDate(2026, 12, 20), QTime())});
    lookUp("8002");
    EXPECT_TRUE(window->Edit10->isVisibleTo(window.get()));
    EXPECT_EQ(window->Edit10->text(), "2026-12-20");
    window->Edit10->clear();
    topUp("1000");
    EXPECT_EQ(dialogs.lastMessage(), "年卡充值时，充值后有效日期至不能为空！");
    EXPECT_EQ(rowCount("czpzb"), 0);

    // The refusal left the card, cash and amount in their boxes, so only the date is supplied
    // before clicking again.
    window->Edit10->setText("2027-12-19");
    window->BitBtn1->click();
    Query c = card("8002");
    // The amount of 1000 isn't credited to the card's balance; only the total paid in grows, 1000
    // + 1000.
    EXPECT_EQ(c.number("ye"), 0);
    EXPECT_EQ(c.number("cvalue"), 2000);
    EXPECT_EQ(c.dateTime("yxrq"), QDateTime(QDate(2027, 12, 19), QTime()));
    Query v = vouchers();
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.number("xye"), 1000) << "the voucher row keeps old balance + amount";
    EXPECT_EQ(v.dateTime("yxrq"), QDateTime(QDate(2027, 12, 19), QTime()));
    EXPECT_TRUE(dialogs.lastMessage().contains("现余额:1000"));

    // The successful top-up emptied the boxes, so the card has to be looked up again.
    lookUp("8002");
    // Month 13 has the shape of a date but is none, and is refused with a different message from
    // an empty box.
    window->Edit10->setText("2027-13-01");
    topUp("10");
    EXPECT_EQ(dialogs.lastMessage(), "有效日期至格式不对！");
}

// A count card's balance is uses; so are the captions, the voucher and the message.
TEST_P(TopUpTest, CountCardTakesUses) {
    addCard({"8003", "次数卡", 4, 40});
    window->CheckBox1->setChecked(true);
    lookUp("8003");
    EXPECT_EQ(window->Label4->text(), "余次数");
    EXPECT_EQ(window->Label5->text(), "可消费次数");
    // Cash 50 buys 10 uses: the balance goes from 4 to 14, which the voucher spells out as "拾肆".
    topUp("50", "10");
    EXPECT_EQ(card("8003").number("ye"), 14);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("卡原次数为:4\n\r\n\r本次充值:50\n\r\n\r本次可消费次数:10"));
    EXPECT_TRUE(dialogs.lastMessage().contains("现余次:14"));
    ASSERT_EQ(output.printed(), 1);
    const QString paper = output.pages.first().text();
    for (const char* expected : {"余次", "原余次", "拾肆元整"})
        EXPECT_TRUE(paper.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(paper.contains("原余额"));

    // Another card type changes the captions back.
    addCard({"8004", "会员卡", 1, 1});
    lookUp("8004");
    EXPECT_EQ(window->Label4->text(), "余 额");
    EXPECT_EQ(window->Label5->text(), "可消费金额");
}

// Serials count per operator and business date; a reprint finds a number typed loosely.
TEST_P(TopUpTest, VoucherNumbersAndReprint) {
    addCard({"8001", "会员卡", 0, 0});
    // The cases run in order on one database: operator 001 gets 0001 and 0002, operator 007 starts
    // at 0001, and 001 starts at 0001 again on the next business date.
    const struct {
        QDate businessDate;
        const char* operatorId;
        const char* number;
    } cases[] = {
        {QDate(2026, 12, 16), "001", "CZ2612160010001"},
        {QDate(2026, 12, 16), "001", "CZ2612160010002"},
        {QDate(2026, 12, 16), "007", "CZ2612160070001"},
        {QDate(2026, 12, 17), "001", "CZ2612170010001"},
    };
    for (const auto& c : cases) {
        shared.businessDate = c.businessDate;
        shared.operatorId = c.operatorId;
        lookUp("8001");
        topUp("10");
        EXPECT_EQ(shared.topUpVoucherNumber, c.number);
    }
    // Four top-ups of 10, whoever made them and on whichever date.
    EXPECT_EQ(card("8001").number("ye"), 40);

    // The number is found in lower case and also without its "CZ".
    for (const char* typed : {"cz2612160010002", "2612160010002"}) {
        dialogs.input(QString(typed));
        window->N1->trigger();
    }
    dialogs.input(QString("CZ2612160019999")); // no such voucher: nothing happens
    window->N1->trigger();
    // No value stands for an input dialog that was cancelled.
    dialogs.input(std::nullopt);
    window->N1->trigger();
    // Two pages for the two numbers found: the unknown number and the cancelled dialog add none,
    // nor do the four top-ups, made with the print box unchecked.
    ASSERT_EQ(output.pages.size(), 2);
    for (const auto& page : output.pages) {
        EXPECT_EQ(page.kind, "preview");
        const QString paper = page.text();
        // The second voucher took the balance from 10 to 20, hence "贰拾元整".
        for (const char* expected :
             {"Marvessa充值凭证表", "CZ2612160010002", "2026-12-16 10:00:00", "贰拾元整"})
            EXPECT_TRUE(paper.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                     << paper.toStdString();
    }
    EXPECT_EQ(dialogs.shown().last().caption, "卡系统");
}

// Refusals say why and write nothing.
TEST_P(TopUpTest, RefusedTopUpsWriteNothing) {
    addCard({"8001", "会员卡", 80, 80});
    addCard({"8005", "会员卡", 10, 10});
    // The loss is entered in the register gsb, not on the card's own row.
    Query lost(db(), "insert into gsb(khkh,gsflag) values(:khkh,:f)");
    lost.bind("khkh", "8005").bind("f", "Y");
    lost.exec();
    // The "1O" case ends in a letter, not a zero. "-inf" must get the range message and not the
    // one for amounts of zero or less, so the range is checked first; "nan" needs that check as
    // well, because every ordering comparison with it is false.
    const struct {
        const char* card;
        const char* cash;
        const char* amount;
        const char* message;
        const char* caption;
    } cases[] = {
        {"8005", "10", "10", "此卡已挂失!", "系统"},
        {"8001", "10", "", "本次充值金额不能为空!", "系统"},
        {"8001", "10", "0", "本次充值金额必须大于零！", "系统"},
        {"8001", "10", "-5", "本次充值金额必须大于零！", "系统"},
        {"8001", "", "10", "充值失败，请核对一下数据后，再重新充值", "Veloquant"},
        {"8001", "10", "1O", "充值失败，请核对一下数据后，再重新充值", "Veloquant"},
        {"8001", "-5", "10", "收现不能小于零！", "系统"},
        {"8001", "10", "1e20", "“1e20”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！",
         "Veloquant"},
        {"8001", "nan", "10", "“nan”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！",
         "Veloquant"},
        {"8001", "10", "-inf", "“-inf”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！",
         "Veloquant"},
    };
    for (const auto& c : cases) {
        lookUp(c.card);
        // Cash and amount are set without Enter, which would copy the cash over the amount under
        // test.
        window->Edit7->setText(c.cash);
        window->Edit5->setText(c.amount);
        window->BitBtn1->click();
        EXPECT_EQ(dialogs.lastMessage(), c.message) << c.amount;
        EXPECT_EQ(dialogs.shown().last().caption, c.caption) << c.amount;
    }
    window->Edit6->clear();
    window->BitBtn1->click();
    EXPECT_EQ(dialogs.lastMessage(), "请先进行刷卡！");

    // The logic refuses numbers no column holds whoever calls it.
    for (const double amount : {std::nan(""), 1e20, -std::numeric_limits<double>::infinity()}) {
        try {
            // Goes past the window's own checks, so topUpCard itself must throw.
            topUpCard(db(), {"8001", "持卡人8001", "", "会员卡", "现金", amount, 10, {}});
            ADD_FAILURE() << amount;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.text().contains("超出允许的范围")) << e.text().toStdString();
        }
    }
    // Checked once after all the refusals: a single stored voucher or credit from any of them
    // would show here.
    EXPECT_EQ(rowCount("czpzb"), 0);
    EXPECT_EQ(card("8001").number("ye"), 80);
}

// A text of the top-up longer than its voucher column holds is refused whoever calls it, with
// the operator's message on both databases (never the server's), and nothing is written; a text
// as long as its column is stored.
TEST_P(TopUpTest, TextsLongerThanTheirColumnsAreRefused) {
    addCard({"8001", "会员卡", 80, 80});
    // The member pointer lets one loop overlong each text in turn while the others stay valid. The
    // phone is listed with sfzh, the column it is stored in.
    const struct {
        const char* column;
        QString TopUp::*field;
        int length;
    } cases[] = {{"skfs", &TopUp::skfs, 20}, {"khmc", &TopUp::khmc, 80}, {"sfzh", &TopUp::phone, 40}};
    for (const auto& c : cases) {
        // One character too many tests the limit itself, 10000 a text far beyond it.
        for (const int extra : {1, 10000}) {
            TopUp t{"8001", "持卡人8001", "13900000000", "会员卡", "现金", 10, 10, {}};
            t.*c.field = QString(c.length + extra, u'现');
            try {
                topUpCard(db(), t);
                ADD_FAILURE() << c.column << " stored";
            } catch (const UserError& e) {
                // The expected message is built from the same text and limit, so it must name the
                // column's own length.
                EXPECT_EQ(e.text(), textTooLongForColumnMessage(t.*c.field, c.length)) << c.column;
            }
            EXPECT_EQ(rowCount("czpzb"), 0) << c.column;
            EXPECT_EQ(card("8001").number("ye"), 80) << c.column;
        }
    }
    // Each text has exactly its column's length, 80, 40 and 20. The limits count characters, not
    // bytes: 80 times "名" fits although it takes 240 bytes in UTF-8.
    TopUp full{"8001", QString(80, u'名'), QString(40, u'1'), "会员卡", QString(20, u'付'), 10, 10, {}};
    topUpCard(db(), full);
    Query v = vouchers();
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.text("skfs"), full.skfs);
    EXPECT_EQ(v.text("khmc"), full.khmc);
    EXPECT_EQ(v.text("sfzh"), full.phone);
}

// The balance shown since the lookup is compared with the balance stored now; the card is
// credited from the stored one.
TEST_P(TopUpTest, StaleBalance) {
    addCard({"8001", "会员卡", 80, 80});
    // The window shows 80 each time. A stored balance of 30, lower by 50, is refused, while 31,
    // lower by 49, passes; a higher one such as 200 passes as well.
    const struct {
        double storedNow;
        const char* message; // "" = topped up
    } cases[] = {{20, "此卡存在错误，不能充值!"}, {30, "此卡存在错误，不能充值!"}, {31, ""}, {200, ""}};
    for (const auto& c : cases) {
        db().execute("delete from czpzb");
        Query reset(db(), "update fkb set ye= :ye where khkh= :khkh");
        // Put back to 80 before the lookup, so every case starts from the same shown balance; the
        // update after the lookup plays the other desk.
        reset.bindMoney("ye", 80).bind("khkh", "8001");
        reset.exec();
        lookUp("8001");
        Query spent(db(), "update fkb set ye= :ye where khkh= :khkh");
        spent.bindMoney("ye", c.storedNow).bind("khkh", "8001");
        spent.exec();
        dialogs.clear();
        topUp("10");
        if (*c.message) {
            EXPECT_EQ(dialogs.lastMessage(), c.message);
            EXPECT_EQ(rowCount("czpzb"), 0);
            continue;
        }
        // With 31 stored the result is 41; crediting the shown balance would give 90 and bring
        // back money already spent.
        EXPECT_EQ(card("8001").number("ye"), c.storedNow + 10) << c.storedNow;
        Query v = vouchers();
        ASSERT_TRUE(v.next());
        EXPECT_EQ(v.number("yye"), c.storedNow);
        EXPECT_EQ(v.number("xye"), c.storedNow + 10);
        EXPECT_TRUE(dialogs.lastMessage().startsWith(QStringLiteral("卡原余额为:%1").arg(c.storedNow)));
    }
}

// A failure half-way through leaves neither the voucher row nor the credit.
TEST_P(TopUpTest, FailureInTheMiddleWritesNothing) {
    addCard({"8001", "会员卡", 50, 50});
    lookUp("8001");
    {
        // Only updates of fkb fail, so the card can still be read and the voucher row can be
        // inserted; that row must then be rolled back with the credit.
        FailingWrites failing(db(), "fkb", FailingWrites::Write::Update);
        topUp("10");
    }
    EXPECT_EQ(dialogs.lastMessage(), "充值失败，请核对一下数据后，再重新充值");
    EXPECT_EQ(rowCount("czpzb"), 0);
    EXPECT_EQ(card("8001").number("ye"), 50);
    // A transaction left open would take in the retry below.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(window->Edit7->text(), "10") << "the boxes keep their contents for a retry";

    // The failure ended with its block, and the same boxes serve again. Exactly 60 and one voucher
    // show that the first attempt left nothing behind.
    window->BitBtn1->click();
    EXPECT_EQ(card("8001").number("ye"), 60);
    EXPECT_EQ(rowCount("czpzb"), 1);
}

// Several stored-value cards begin with the typed text: the picker; other cards are never found.
TEST_P(TopUpTest, LookupPicksAmongStoredValueCards) {
    addCard({"7001", "会员卡", 1});
    addCard({"7002", "会员卡", 2, 0, "是", "5550001"});
    addCard({"7003", "临时卡", 3, 0, "否"});
    // Scripted before the lookup, which opens the picker and waits for it.
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "卡信息查询　");
        auto* grid = d.findChild<QueryGrid*>("DBGrid1");
        // Three cards begin with "700", but 7003 has kbz "否" and isn't offered.
        EXPECT_EQ(grid->recordCount(), 2);
        // Records count from 0, so this picks 7002.
        grid->setCurrentRecord(1);
        d.findChild<QPushButton*>("BitBtn1")->click();
    });
    lookUp("700");
    EXPECT_EQ(window->Edit6->text(), "7002");
    EXPECT_EQ(window->Edit4->text(), "2");

    lookUp("555"); // by chip serial, one card: no picker
    EXPECT_EQ(window->Edit6->text(), "7002");
    lookUp("7003");
    EXPECT_EQ(dialogs.lastMessage(), "没有您需要查询的数据(或者您输入的卡号不是储值卡)！");

    // Typing another number forgets the card shown: no top-up of one card with another's data.
    lookUp("7001");
    // A changed number without Return is enough to empty the boxes; no new lookup is needed.
    pressKey(window->Edit6, Qt::Key_Backspace);
    EXPECT_TRUE(window->Edit1->text().isEmpty());
    EXPECT_TRUE(window->Edit4->text().isEmpty());
}

TEST_P(TopUpTest, CopiesSetting) {
    // Blanks around the number are ignored and a negative number means no copies, while an empty
    // text or one that is no whole number gives one copy.
    const struct {
        const char* setting;
        int copies;
    } cases[] = {{"1", 1}, {"3", 3}, {" 2 ", 2}, {"0", 0}, {"-1", 0}, {"", 1}, {"abc", 1}, {"1.5", 1}};
    for (const auto& c : cases) {
        globalSettings->strjdyfs = c.setting;
        EXPECT_EQ(copiesSetting(), c.copies) << c.setting;
    }
    // A setting that is no number never stops the top-up after it is written.
    addCard({"8001", "会员卡", 0, 0});
    globalSettings->strjdyfs = "两份";
    window->CheckBox1->setChecked(true);
    lookUp("8001");
    topUp("10");
    EXPECT_EQ(output.printed(), 1);
    EXPECT_TRUE(dialogs.lastMessage().endsWith("充值成功!"));
}

VQ_DB_TESTS(TopUpTest);

// The top-up window on a desk whose network fails at the commit: what the window says matches
// what the server holds, a voucher prints only for a top-up it knows was stored, and an
// outcome it cannot learn is never called a failure.
class TopUpThroughFailingNetwork : public TopUpTest {
protected:
    void SetUp() override {
        TopUpTest::SetUp();
        // Asked again, since the base's SetUp may have returned early without a window or an open
        // database.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() == Backend::SQLite)
            GTEST_SKIP() << "an embedded file has no network";
        relay = std::make_unique<PgRelay>(dbSettings());
        // Points the fixture's own connection at the relay, so that both the top-up and the
        // checks' queries pass through it.
        db().open(relay->settings());
    }

    std::unique_ptr<PgRelay> relay; // outlives the window's connection, closed by the fixture
};

TEST_P(TopUpThroughFailingNetwork, TheWindowSaysWhatTheServerHolds) {
    const QString done = "卡原余额为:50\n\r\n\r本次充值:10\n\r\n\r本次可消费金额:10\n\r\n\r现余额:60\n\r\n\r"
                         "     充值成功!";
    // The first and third cases lose the same answer after the server has committed. In the first
    // the server can still be asked, so success is reported and printed; in the third it can't, so
    // the message leaves the outcome open and nothing prints although one row is stored.
    const struct {
        const char* fault;
        std::function<void(PgRelay&)> arm;
        QString told;
        int vouchers; // rows stored
        int printed;
    } cases[] = {
        {"commit's answer lost", [](PgRelay& r) { r.loseNextAnswer("COMMIT"); }, done, 1, 1},
        {"session ended before the commit", [](PgRelay& r) { r.terminateAtNext("commit"); },
         "充值失败，请核对一下数据后，再重新充值\n与数据库服务器的连接中断，本次操作没有完成。请检查网络和数据库服务器后重试！", 0, 0},
        {"commit's answer lost, server gone", [](PgRelay& r) { r.loseNextAnswer("COMMIT", -1); },
         "与数据库服务器的连接在保存时中断，无法确定本次操作是否已经保存（卡号：8001，单号：CZ2612160010001）。\n"
         "请先查询核对，核对之前不要重新操作！",
         1, 0},
    };
    globalSettings->strjdyfs = "1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        db().execute("delete from fkb");
        db().execute("delete from czpzb");
        // Clearing the counters restarts the serial, so the third case's message can name
        // CZ2612160010001 again.
        db().execute("delete from bill_numbers");
        addCard({"8001", "会员卡", 50, 50});
        window->CheckBox1->setChecked(true);
        lookUp("8001");
        output.pages.clear();
        // Armed only after the card is set up and looked up, so the fault meets the top-up's
        // commit and not an earlier one.
        c.arm(*relay);
        topUp("10");
        // Opens the way to the server again before the checks below read the tables.
        relay->up();
        EXPECT_EQ(dialogs.lastMessage(), c.told);
        EXPECT_EQ(output.printed(), c.printed);
        EXPECT_EQ(rowCount("czpzb"), c.vouchers);
        // 60 where the voucher was stored and 50 where it wasn't: row and credit stand or fall
        // together.
        EXPECT_EQ(card("8001").number("ye"), 50 + 10 * c.vouchers);
    }
    // This is the dialog of the last case, the unknown outcome.
    const ScriptedDialogs::Shown& last = dialogs.shown().last();
    EXPECT_EQ(last.caption, applicationTitle());
    EXPECT_FALSE(last.details.isEmpty()) << "the database's words are kept in the details";
}

// The derived fixture is a test suite of its own, so instantiating TopUpTest doesn't run its
// tests.
VQ_DB_TESTS(TopUpThroughFailingNetwork);
