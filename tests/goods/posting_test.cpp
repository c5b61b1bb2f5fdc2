#include "goods/goodsbills.h"
#include "goods/goodsposting.h"
#include "goods/spxhcx.h"
#include "platform/grid/querygrid.h"
#include "platform/usererror.h"
#include "rental/fee.h"
#include "shell/global.h"
#include "tests/goods/goodsfixture.h"
#include "tests/support/fourplaces.h"
#include "tests/support/pointcases.h"
#include "tests/support/recordingoutput.h"

#include <QDialog>
#include <cmath>

// Posting a goods bill: paid from the balance, in cash, or on account for the next ride.
class GoodsPosting : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setType("会员卡", 10, false);
        setType("次数卡", 0, false);
        setType("临时卡", 5, false, false);
        setType("密码卡", 0, true);
        addCard("80010", "张三", "会员卡", "是", 100, 8);
        addCard("80020", "李四", "次数卡", "是", 10, 10);
        addCard("80030", "赵六", "临时卡", "否", 0, 10);
        addCard("80040", "钱七", "密码卡", "是", 100, 10, "", "", "1234");
        addItem("A01", "可乐", "瓶", 5, "是");
        addItem("B01", "毛巾", "条", 12, "否");
        globalSettings->strsydw = QStringLiteral("Torvan滑板车租赁");
        window = std::make_unique<TFormspxhcx>();
        window->show();
    }

    // The card's bill: two cola (discountable) and one towel.
    void enterBill(const QString& card) {
        setBox(*window, "Edit1", card);
        click(*window, "BitBtn1");
        for (const auto& [goods, quantity] : {std::pair{"A01", "2"}, std::pair{"B01", "1"}}) {
            setBox(*window, "Edit5", goods);
            pressEnter(*window, "Edit5");
            setBox(*window, "Edit9", quantity);
            click(*window, "BitBtn2");
        }
    }

    struct Posted {
        QString djh, sfjz, sfczk;
        double zkhje;
        QVariant qye;
        QDateTime rq;
    };
    QList<Posted> posted() {
        QList<Posted> rows;
        Query q(db(), "select * from js_spxhmxb order by iid");
        q.exec();
        while (q.next())
            rows.append({q.text("djh"), q.text("sfjz"), q.text("sfczk"), q.number("zkhje"), q.value("qye"),
                         q.dateTime("rq")});
        return rows;
    }
    qint64 scratchLines() {
        Query q(scratch(), "select count(*) as n from js_spxhmxlsb");
        q.exec();
        q.next();
        return q.integer("n");
    }

    std::unique_ptr<TFormspxhcx> window;
};

// A member card pays the total after discount from its stored balance, whatever the box
// showed; the points of that total are booked; the receipt prints when set.
TEST_P(GoodsPosting, CheckoutFromTheStoredBalance) {
    RecordingOutput out;
    globalSettings->strdyr = QStringLiteral("是");
    enterBill("80010"); // 5 × 2 at 8/10 = 8, and 12: 20 after discount, 22 before
    {
        Query q(db(), "update fkb set ye=50 where khkh= :k");
        q.bind("k", "80010");
        q.exec();
    }
    EXPECT_EQ(boxText(*window, "Edit4"), "100") << "the box shows the balance at the lookup";
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(15, 30, 5)));
    setBox(*window, "Edit11", "2026-12-15");
    dialogs.answer(Answer::Yes);
    click(*window, "BitBtn6");

    EXPECT_EQ(dialogs.messages().at(dialogs.messages().size() - 2), "您确定要结账操作吗？");
    EXPECT_EQ(dialogs.lastMessage(),
              "会员卡为储值卡\r\n消费前金额:50\r\n本次消费金额:20\r\n当前会员卡余额:30");
    EXPECT_EQ(cardNumber("80010", "ye"), 30);
    EXPECT_EQ(cardNumber("80010", "yjf"), 2);
    const QList<Posted> rows = posted();
    ASSERT_EQ(rows.size(), 2);
    for (const Posted& p : rows) {
        EXPECT_EQ(p.djh, "SP26121600100001");
        EXPECT_EQ(p.sfjz, "是");
        EXPECT_EQ(p.sfczk, "是");
        EXPECT_EQ(p.qye.toDouble(), 50);
        EXPECT_EQ(p.rq, QDateTime(QDate(2026, 12, 15), QTime(15, 30, 5)))
            << "the bill's date at the time of posting";
    }
    EXPECT_EQ(scalar("select xhje as v from js_jfb where djh= :d",
                     [](Query& q) { q.bind("d", "SP26121600100001"); })
                  .toDouble(),
              20);

    ASSERT_EQ(out.printed(), 1);
    const QString receipt = out.pages.first().text();
    for (const char* part :
         {"Torvan滑板车租赁", "SP26121600100001", "张三", "可乐", "毛巾", "2026-12-15", "王五"})
        EXPECT_TRUE(receipt.contains(QString::fromUtf8(part))) << part << "\n" << receipt.toStdString();
    EXPECT_EQ(cellAfter(receipt, "消费前余额："), "50");
    EXPECT_EQ(cellAfter(receipt, "消费后余额："), "30");
    EXPECT_EQ(cellAfter(receipt, "合计(优惠后)："), "20");

    EXPECT_EQ(scratchLines(), 0);
    EXPECT_EQ(boxText(*window, "Edit12"), "SP26121600100002") << "a new bill starts";
    EXPECT_EQ(boxText(*window, "Edit1"), "");
}

// The stored balance must cover the total; equal is enough. Nothing prints unless set.
TEST_P(GoodsPosting, CheckoutRefusedBelowTheStoredBalance) {
    RecordingOutput out;
    globalSettings->strdyr = QStringLiteral("否");
    enterBill("80010");
    Query q(db(), "update fkb set ye= :ye where khkh= :k");
    q.bindMoney("ye", 19.99).bind("k", "80010");
    q.exec();
    click(*window, "BitBtn6");
    EXPECT_EQ(dialogs.lastMessage(), "会员卡余额不足本次消费，请先充值！");
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
    EXPECT_EQ(scratchLines(), 2);

    q.bindMoney("ye", 20).bind("k", "80010");
    q.exec();
    dialogs.answer(Answer::Yes);
    click(*window, "BitBtn6");
    EXPECT_EQ(cardNumber("80010", "ye"), 0);
    EXPECT_EQ(rowCount("js_spxhmxb"), 2);
    EXPECT_TRUE(out.pages.isEmpty());
}

// A count card's balance counts uses: it pays cash like a card without stored value, and
// cannot put goods on account. The receipt shows no balances for either.
TEST_P(GoodsPosting, CountAndNonStoredCardsPayCash) {
    RecordingOutput out;
    globalSettings->strdyr = QStringLiteral("是");
    enterBill("80020");
    click(*window, "BitBtn8");
    EXPECT_EQ(dialogs.lastMessage(), "此卡为次数卡，只能用现金结账，不能挂账！");
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);

    for (const char* card : {"80020", "80030"}) {
        if (QString(card) != "80020")
            enterBill(card);
        const double before = cardNumber(card, "ye");
        dialogs.answer(Answer::Yes);
        click(*window, "BitBtn6");
        EXPECT_EQ(dialogs.lastMessage(), "会员卡为非储值卡\r\n本次应收现金:22\r\n") << card;
        EXPECT_EQ(cardNumber(card, "ye"), before) << card;
        ASSERT_FALSE(out.pages.isEmpty());
        EXPECT_EQ(cellAfter(out.pages.last().text(), "消费前余额："), "0") << card;
    }
    for (const Posted& p : posted()) {
        EXPECT_EQ(p.sfczk, "否") << "paid in cash";
        EXPECT_TRUE(p.qye.isNull());
    }
    EXPECT_EQ(cardNumber("80030", "yjf"), 22 * 5 / 100.0) << "the temporary card's type earns points";
    EXPECT_EQ(cardNumber("80020", "yjf"), 0);
    EXPECT_EQ(rowCount("js_jfb"), 1);
}

// A type that asks for the password asks it at checkout and on account.
TEST_P(GoodsPosting, CardPassword) {
    const struct {
        const char* button;
        std::optional<QString> entered; // nullopt: cancelled
        const char* message;
        int posted;
    } cases[] = {
        {"BitBtn6", std::nullopt, "", 0},
        {"BitBtn6", "4321", "密码不对！", 0},
        {"BitBtn8", "", "密码不对！", 0},
        {"BitBtn8", "1234", "您确定要暂时挂账操作吗？", 2},
        {"BitBtn6", "1234", "会员卡为储值卡\r\n消费前金额:100\r\n本次消费金额:22\r\n当前会员卡余额:78", 4}};
    for (const auto& c : cases) {
        enterBill("80040");
        dialogs.clear();
        const std::optional<QString> entered = c.entered;
        dialogs.modal([entered](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "输入密码");
            if (!entered) {
                click(d, "BitBtn2");
                return;
            }
            setBox(d, "Edit1", *entered);
            click(d, "BitBtn1");
        });
        if (c.posted)
            dialogs.answer(Answer::Yes);
        click(*window, c.button);
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.message)) << c.button;
        EXPECT_EQ(rowCount("js_spxhmxb"), c.posted) << c.button;
        click(*window, "BitBtn5");
    }
    dialogs.clear();
    enterBill("80010"); // its type asks for none
    dialogs.answer(Answer::No);
    click(*window, "BitBtn6");
    EXPECT_EQ(dialogs.messages(), QStringList{"您确定要结账操作吗？"});
    EXPECT_EQ(rowCount("js_spxhmxb"), 4);
}

// On account: the lines stay open, whatever the balance, and take nothing and no points.
// The next ride of the card adds their total after discount to its fee and settles them
// under its own record number.
TEST_P(GoodsPosting, OnAccountUntilTheNextRide) {
    Query low(db(), "update fkb set ye=5 where khkh= :k");
    low.bind("k", "80010");
    low.exec();
    enterBill("80010");
    dialogs.answer(Answer::Yes);
    click(*window, "BitBtn8");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要暂时挂账操作吗？");
    const QList<Posted> rows = posted();
    ASSERT_EQ(rows.size(), 2);
    for (const Posted& p : rows) {
        EXPECT_EQ(p.sfjz, "否");
        EXPECT_EQ(p.sfczk, "是");
        EXPECT_TRUE(p.qye.isNull());
    }
    EXPECT_EQ(cardNumber("80010", "ye"), 5);
    EXPECT_EQ(cardNumber("80010", "yjf"), 0);
    EXPECT_EQ(rowCount("js_jfb"), 0);
    EXPECT_EQ(scratchLines(), 0);
    EXPECT_EQ(boxText(*window, "Edit12"), "SP26121600100002");

    // The next ride's fee adds their total after discount; its settlement marks them paid
    // under its record number.
    RideCard ride;
    ride.khkh = QStringLiteral("80010");
    ride.kssj = clock.now().addSecs(-3600);
    ride.sdf = QStringLiteral("否");
    const TimedFee fee = computeTimedFee(db(), ride, clock.now());
    EXPECT_EQ(fee.goods, 20);
    Query settle(db(), "update js_spxhmxb set djh= :djh,sfjz= :t0 where khkh= :khkh and sfjz= :t1 ");
    settle.bind("djh", "XH26121600100001").bind("t0", "是").bind("khkh", "80010").bind("t1", "否");
    settle.exec();
    EXPECT_EQ(settle.rowsAffected(), 2);
}

// Lines that reach the posting however they were made are checked again: a negative
// quantity (-10 x 5) would have credited the card 50, a price beyond the columns would have
// been stored on one database and refused by the other. Nothing is written.
TEST_P(GoodsPosting, PostingRefusesLinesThatCannotBeSold) {
    GoodsBill bill;
    bill.djh = "SP26121600100009";
    bill.drq = QDate(2026, 12, 16);
    bill.card = {"80010", "张三", "是", "会员卡", 100, 8};
    const struct {
        GoodsLine line;
        QString message;
    } cases[] = {
        {{0, "A01", "可乐", "瓶", 5, -10, -50, 10, -50}, "数量必须大于零！"},
        {{0, "A01", "可乐", "瓶", 5, 0, 0, 10, 0}, "数量必须大于零！"},
        {{0, "A01", "可乐", "瓶", -5, 1, -5, 10, -5}, "单价不能小于零！"},
        {{0, "A01", "可乐", "瓶", 5, 1, 5, 10, -5}, "金额不能小于零！"},
        {{0, "A01", "可乐", "瓶", 5, 1, 5, -8, -4}, "折扣不能小于零！"},
        {{0, "A01", "可乐", "瓶", 1e20, 1, 1e20, 10, 1e20},
         "“100000000000000000000”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"},
        {{0, "A01", "可乐", "瓶", 5, std::nan(""), 5, 10, 5},
         "“nan”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"},
    };
    for (const auto& c : cases) {
        bill.lines = {GoodsLine{0, "B01", "毛巾", "条", 12, 1, 12, 10, 12}, c.line};
        for (const bool paid : {true, false}) {
            try {
                if (paid)
                    goodsposting::checkout(db(), bill, "王五", clock.now());
                else
                    goodsposting::postOnAccount(db(), bill, "王五", clock.now());
                ADD_FAILURE() << "posted: " << c.message.toStdString();
            } catch (const UserError& e) {
                EXPECT_EQ(e.text(), c.message);
            }
        }
    }
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
    EXPECT_EQ(rowCount("js_jfb"), 0);
    EXPECT_EQ(cardNumber("80010", "ye"), 100);
}

// A goods bill books its points at four places, rounded once from the total x rate; deleting
// the bill takes back exactly those.
TEST_P(GoodsPosting, PointsRoundedOnceAndTakenBackByTheDeletion) {
    int bill = 0;
    for (const pointcases::Case& c : pointcases::cases) {
        SCOPED_TRACE(QString("%1 at %2 %").arg(c.amount).arg(c.rate).toStdString());
        setType("会员卡", c.rate, false);
        GoodsBill b;
        b.djh = QString("SP2612160010%1").arg(++bill, 4, 10, QChar('0'));
        b.drq = QDate(2026, 12, 16);
        b.card = {"80010", "张三", "是", "会员卡", 100, 10};
        b.lines = {GoodsLine{0, "A01", "可乐", "瓶", c.amount, 1, c.amount, 10, c.amount}};
        goodsposting::checkout(db(), b, "王五", clock.now());
        EXPECT_EQ(fourPlaces(cardNumber("80010", "yjf")), fourPlaces(c.booked));
        Query row(db(), "select jf from js_jfb where djh= :d");
        row.bind("d", b.djh).exec();
        ASSERT_TRUE(row.next());
        EXPECT_EQ(fourPlaces(row.number("jf")), fourPlaces(c.booked));

        goodsbills::deleteBill(db(), {b.djh, "80010", "张三", b.drq, "是", "是"}, "王五");
        EXPECT_EQ(fourPlaces(cardNumber("80010", "yjf")), "0.0000");
        EXPECT_EQ(fourPlaces(cardNumber("80010", "ye")), "100.0000");
    }
}

// A failure part-way writes nothing: the bill stays on screen to be posted again.
TEST_P(GoodsPosting, CheckoutIsAllOrNothing) {
    enterBill("80010");
    {
        BrokenTable broken(db(), "js_jfb"); // the points row fails after the lines and the debit
        dialogs.answer(Answer::Yes);
        click(*window, "BitBtn6");
        EXPECT_EQ(dialogs.shown().last().caption, applicationTitle()) << "the driver's error";
    }
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
    EXPECT_EQ(cardNumber("80010", "ye"), 100);
    EXPECT_EQ(cardNumber("80010", "yjf"), 0);
    EXPECT_EQ(scratchLines(), 2);
    EXPECT_EQ(boxText(*window, "Edit1"), "80010");

    dialogs.answer(Answer::Yes);
    click(*window, "BitBtn6");
    EXPECT_EQ(rowCount("js_spxhmxb"), 2);
    EXPECT_EQ(cardNumber("80010", "ye"), 80);
}

TEST_P(GoodsPosting, OnAccountIsAllOrNothing) {
    enterBill("80030");
    // Only one line per bill number may be written: the second line fails.
    db().execute("create unique index one_line_per_bill on js_spxhmxb (djh)");
    dialogs.answer(Answer::Yes);
    click(*window, "BitBtn8");
    db().execute("drop index one_line_per_bill");
    EXPECT_EQ(dialogs.shown().last().caption, applicationTitle()) << "the driver's error";
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
    EXPECT_EQ(scratchLines(), 2);
}

// The preview shows the bill as it would print, without posting it.
TEST_P(GoodsPosting, PreviewAndDesign) {
    RecordingOutput out;
    enterBill("80010");
    click(*window, "BitBtn10");
    ASSERT_EQ(out.pages.size(), 1);
    EXPECT_EQ(out.pages.first().kind, "preview");
    EXPECT_EQ(cellAfter(out.pages.first().text(), "消费后余额："), "80");
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
    EXPECT_EQ(clock.waited(), 1000);
    click(*window, "BitBtn11");
    ASSERT_EQ(dialogs.opened().size(), 1);
    EXPECT_TRUE(dialogs.opened().first().endsWith("report/spxhbb.rmf"));
}

VQ_DB_TESTS(GoodsPosting);
