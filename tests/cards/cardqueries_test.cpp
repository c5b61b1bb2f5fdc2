/*
 * Fills the database with a few cards and vouchers, then works three query windows as an operator
 * would: set the filters, press the query button, read back grid columns, status panels and
 * messages. SetUp writes the rows before a test opens its window, which matters because the issue
 * query lists cards as soon as it opens. The expected lists and sums follow by hand from those
 * rows, so changing one row shifts figures in several case tables. Each loop sets all the filters
 * its table names, so nothing left by one case narrows the next.
 */
#include "cards/czcx.h"
#include "cards/fkcx.h"
#include "cards/photobox.h"
#include "cards/yecx.h"
#include "shell/datebox.h"
#include "tests/cards/queryfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

// The top-up, issue and balance queries over a small fixture: each filter box alone, the
// order, the totals in the status bar, and what an empty result leaves there.
class CardQueries : public CardQueryTest {
protected:
    void SetUp() override {
        CardQueryTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the inserts use the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Four cards: issued on 1, 10 and 16 December and 30 November.
        struct Card {
            // The values are chosen so that filters and orders tell the cards apart: 8102 has no
            // "80" in its number, 张小 shares a surname character with 张三, and the paid-in amounts,
            // balances and issue dates each sort the four cards differently.
            const char *khkh, *khmc, *klx, *jsr, *csrq, *fd;
            QDate dbkrq;
            double cvalue, ye, yjf;
        } cards[] = {{"8001", "张三", "会员卡", "张三", "12-11", "A01", day(12, 1), 500, 300, 12.5},
                     {"8002", "李四", "次数卡", "李四", "01-05", "A01", day(12, 10), 100, 10, 0},
                     {"8102", "王五", "年卡", "张三", "12-20", "B02", day(12, 16), 1000, 0, 3},
                     {"9001", "张小", "会员卡", "张三", "", "A01", day(11, 30), 20, 20, 0}};
        for (const Card& c : cards)
            insert("fkb", {{"khkh", c.khkh},
                           {"khmc", c.khmc},
                           {"klx", c.klx},
                           {"jsr", c.jsr},
                           {"csrq", c.csrq},
                           {"fd", c.fd},
                           {"dbkrq", c.dbkrq},
                           {"bkrq", QDateTime(c.dbkrq, QTime(9, 30))},
                           {"cvalue", c.cvalue},
                           {"ye", c.ye},
                           {"yjf", c.yjf},
                           {"kbz", "是"}});
        // Five vouchers: two of them written at card issue (fkbz 是).
        struct Voucher {
            // fkbz decides which total a voucher counts in. The 是 rows make 100 + 1000 = 1100 for
            // issue, the 否 rows 50 + 30 + 20 = 100 for top-up.
            const char *czpzh, *khkh, *khmc, *klx, *skfs, *fkbz;
            double xsje;
            QDate dczrq;
        } vouchers[] = {{"CZ2612010010001", "8001", "张三", "会员卡", "现金", "是", 100, day(12, 1)},
                        {"CZ2612100010001", "8001", "张三", "会员卡", "微信", "否", 50, day(12, 10)},
                        {"CZ2612160010001", "8002", "李四", "次数卡", "现金", "否", 30, day(12, 16)},
                        {"CZ2612160010002", "8102", "王五", "年卡", "支付宝", "是", 1000, day(12, 16)},
                        {"CZ2611300010001", "9001", "张小", "会员卡", "现金", "否", 20, day(11, 30)}};
        // xsje goes into czje as well, so the fixture can't show which of the two columns a total
        // is summed from.
        for (const Voucher& v : vouchers)
            insert("czpzb", {{"czpzh", v.czpzh},
                             {"khkh", v.khkh},
                             {"khmc", v.khmc},
                             {"klx", v.klx},
                             {"skfs", v.skfs},
                             {"fkbz", v.fkbz},
                             {"xsje", v.xsje},
                             {"czje", v.xsje},
                             {"dczrq", v.dczrq},
                             {"czrq", QDateTime(v.dczrq, QTime(10, 15))},
                             {"jsr", "张三"}});
    }
};

TEST_P(CardQueries, TopUpQueryConditionsAndTotals) {
    auto* w = open<TFormczcx>();
    // Both dates start on the same day, which alone would hide the vouchers of 1 and 10 December
    // and 30 November; that is why the cases set both boxes, also to empty.
    EXPECT_EQ(w->fromBox->text(), "2026-12-16");
    EXPECT_EQ(w->toBox->text(), "2026-12-16");
    EXPECT_FALSE(grid(w)->isOpen()) << "no query runs at show";
    EXPECT_EQ(w->ComboBox1->itemText(0), "所有");
    EXPECT_EQ(w->ComboBox1->itemText(1), "次数卡") << "the card types in their order";

    // An empty date leaves that side open, and both ends count as inside the range. From 1
    // December on, the 20 of 30 November drops out: issue 100 + 1000 = 1100, top-up 50 + 30 = 80,
    // both 1180. With 现金 and no dates it is back: issue 100, top-up 30 + 20 = 50.
    const struct {
        const char *card, *name, *from, *to, *skfs, *klx;
        QStringList vouchers; // last four digits, in the order written
        QStringList totals;   // issue, top-up, both
    } cases[] = {
        {"", "", "2026-12-01", "", "所有", "所有", {"0001", "0001", "0001", "0002"}, {"1100", "80", "1180"}},
        {"80", "", "2026-12-01", "", "所有", "所有", {"0001", "0001", "0001"}, {"100", "80", "180"}},
        {"", "张", "", "", "所有", "所有", {"0001", "0001", "0001"}, {"100", "70", "170"}},
        {"", "", "2026-12-16", "2026-12-16", "所有", "所有", {"0001", "0002"}, {"1000", "30", "1030"}},
        {"", "", "", "", "现金", "所有", {"0001", "0001", "0001"}, {"100", "50", "150"}},
        {"", "", "2026-12-01", "", "所有", "会员卡", {"0001", "0001"}, {"100", "50", "150"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + "|" + c.name + "|" + c.from + "|" + c.to + "|" + c.skfs + "|" +
                     c.klx);
        w->Edit1->setText(c.card);
        w->Edit2->setText(c.name);
        w->fromBox->setText(c.from);
        w->toBox->setText(c.to);
        w->ComboBox2->setCurrentText(c.skfs);
        w->ComboBox1->setCurrentText(c.klx);
        click(w, "BitBtn1");
        QStringList serials;
        for (const QString& n : column(w, "czpzh"))
            serials << n.right(4);
        EXPECT_EQ(serials, c.vouchers);
        // Captions and values alternate in the panels, so six of them hold three totals.
        EXPECT_EQ(panels(w, 6), QStringList({"发卡金额合计", c.totals[0], "充值金额合计", c.totals[1],
                                             "总金额合计", c.totals[2]}));
    }
    // The loop never clears the dialogs, so this one check covers every case above.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(gridtest::titles(*grid(w)), QStringList({"凭证号", "客户号", "客户名称", "卡类型", "收款方式",
                                                       "现收金额", "可消费金额(次数)", "原余额(次数)",
                                                       "现余额(次数)", "充值日期", "经手人", "有效期至"}));

    // Nothing found: said, and no total of the last query is left standing.
    w->Edit1->setText("7");
    // The last case's other filters still stand, but no card number contains a 7, so the result is
    // empty whatever they hold.
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "没有您需要查询的数据1");
    EXPECT_EQ(dialogs.shown().last().caption, "系统");
    EXPECT_FALSE(grid(w)->isOpen());
    EXPECT_EQ(panels(w, 6), QStringList({"发卡金额合计", "0", "充值金额合计", "0", "总金额合计", "0"}));

    w->Edit1->clear();
    // Month 13 makes this no date; the message has to quote the typed text so the operator sees
    // which entry was refused.
    w->fromBox->setText("2026-13-01");
    click(w, "BitBtn1");
    EXPECT_TRUE(dialogs.lastMessage().contains("2026-13-01")) << dialogs.lastMessage().toStdString();
}

TEST_P(CardQueries, IssueQueryOpensListingEveryCardAndFilters) {
    auto* w = open<TFormfkcx>();
    EXPECT_EQ(column(w, "khkh"), QStringList({"8001", "8002", "8102", "9001"}));
    EXPECT_EQ(panels(w, 2), QStringList({"总发卡数", "4"}));

    // The upper date includes its own day: up to 10 December keeps 8002, issued that day, and
    // drops 8102 of the 16th. In the last case A01 alone would also list 9001, which the card
    // filter "80" removes.
    const struct {
        const char *card, *from, *to, *jsr, *csrq, *fd, *klx;
        QStringList cards;
    } cases[] = {
        {"", "2026-12-01", "", "", "", "", "所有", {"8001", "8002", "8102"}},
        {"", "", "2026-12-10", "", "", "", "所有", {"8001", "8002", "9001"}},
        {"", "", "", "张三", "", "", "所有", {"8001", "8102", "9001"}},
        {"", "", "", "", "12-11", "", "所有", {"8001"}},
        {"", "", "", "", "", "B02", "所有", {"8102"}},
        {"", "", "", "", "", "", "会员卡", {"8001", "9001"}},
        {"80", "", "", "", "", "A01", "所有", {"8001", "8002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + "|" + c.from + "|" + c.to + "|" + c.jsr + "|" + c.csrq + "|" +
                     c.fd);
        w->Edit1->setText(c.card);
        w->fromBox->setText(c.from);
        w->toBox->setText(c.to);
        w->Edit4->setText(c.jsr);
        w->Edit5->setText(c.csrq);
        w->Edit6->setText(c.fd);
        w->ComboBox1->setCurrentText(c.klx);
        click(w, "BitBtn1");
        EXPECT_EQ(column(w, "khkh"), c.cards);
        EXPECT_EQ(panels(w, 2)[1], QString::number(c.cards.size()));
    }
    // These are the two rows left by the last case, 8001 and 8002; whole amounts show without
    // decimals.
    EXPECT_EQ(column(w, "ye"), QStringList({"300", "10"}));

    w->Edit1->setText("7");
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "没有您需要查询的数据!");
    EXPECT_EQ(dialogs.shown().last().caption, "提示");
    // Unlike the top-up and balance queries, which close their grid when nothing is found.
    EXPECT_TRUE(grid(w)->isOpen()) << "the list stays open, empty";
    EXPECT_EQ(panels(w, 2)[1], "0");
}

// Leaving the birthday box with a text of other than five characters is refused; an empty
// box is no birthday and may be left.
TEST_P(CardQueries, IssueQueryBirthdayBoxAndPhoto) {
    auto* w = open<TFormfkcx>();
    // Focus changes reach the boxes only in an active window; without the wait, the check on
    // leaving the birthday box might not run and hasFocus would be false.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->Edit5->setFocus();
    w->Edit5->setText("1211");
    // Moving the focus away is what sets off the check; four characters fail it, and the focus
    // must come back to the birthday box.
    w->Edit4->setFocus();
    EXPECT_EQ(dialogs.lastMessage(), "生日输入格式不对,应输入像如下格式(12-11)长度为5位");
    EXPECT_TRUE(w->Edit5->hasFocus());
    dialogs.clear();
    w->Edit5->clear();
    w->Edit4->setFocus();
    EXPECT_TRUE(dialogs.messages().isEmpty());

    QImage picture(40, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    // The photo is stored after the window has opened, so it can only appear if it is read later
    // than the opening query.
    Query photo(db(), "insert into x_tpb(khkh,tp) values(:k,:tp)");
    photo.bind("k", "8002").bindBytes("tp", jpeg);
    photo.exec();
    // Rows count from 0 in the opening list 8001, 8002, 8102, 9001: row 1 is the card with the
    // photo, row 2 one without.
    gridtest::click(*grid(w), 1);
    EXPECT_TRUE(w->Image1->hasPhoto());
    gridtest::click(*grid(w), 2);
    EXPECT_FALSE(w->Image1->hasPhoto()) << "a card without a photo clears the box";
}

TEST_P(CardQueries, BalanceQueryOrderAndTotals) {
    auto* w = open<TFormyecx>();
    EXPECT_TRUE(w->fromBox->isEmpty());
    EXPECT_TRUE(w->RadioButton1->isChecked());
    // The first order is by card number. The second agrees with falling paid-in amounts (1000,
    // 500, 100, 20), the third with falling balances (300, 20, 10, 0), the fourth with rising
    // issue dates from 30 November. The order must not touch the sums: 500 + 100 + 1000 + 20 =
    // 1620 and 300 + 10 + 0 + 20 = 330.
    const struct {
        QRadioButton* order;
        const char *name, *from, *to, *klx;
        QStringList cards;
        const char *paidIn, *balance;
    } cases[] = {
        {w->RadioButton1, "", "", "", "所有", {"8001", "8002", "8102", "9001"}, "1620", "330"},
        {w->RadioButton2, "", "", "", "所有", {"8102", "8001", "8002", "9001"}, "1620", "330"},
        {w->RadioButton3, "", "", "", "所有", {"8001", "9001", "8002", "8102"}, "1620", "330"},
        {w->RadioButton4, "", "", "", "所有", {"9001", "8001", "8002", "8102"}, "1620", "330"},
        {w->RadioButton1, "张", "", "", "所有", {"8001", "9001"}, "520", "320"},
        {w->RadioButton1, "", "2026-12-01", "2026-12-16", "所有", {"8001", "8002", "8102"}, "1600", "310"},
        {w->RadioButton1, "", "", "", "年卡", {"8102"}, "1000", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order->text().toStdString() + "|" + c.name + "|" + c.from + "|" + c.klx);
        c.order->setChecked(true);
        w->Edit2->setText(c.name);
        w->fromBox->setText(c.from);
        w->toBox->setText(c.to);
        w->ComboBox1->setCurrentText(c.klx);
        click(w, "BitBtn1");
        EXPECT_EQ(column(w, "khkh"), c.cards);
        EXPECT_EQ(panels(w, 4), QStringList({"充值合计", c.paidIn, "余额合计", c.balance}));
    }
    w->RadioButton1->setChecked(true);
    // The last case left the type on 年卡, which would list only 8102; the first entry brings back
    // all four cards.
    w->ComboBox1->setCurrentIndex(0);
    w->fromBox->setText("");
    w->toBox->setText("");
    pressKey(w->toBox->box(), Qt::Key_Return); // Enter in the last box queries
    EXPECT_EQ(column(w, "yjf"), QStringList({"12.5", "0", "3", "0"}));

    w->Edit1->setText("7");
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "没有您需要查询的数据1");
    EXPECT_FALSE(grid(w)->isOpen());
    EXPECT_EQ(panels(w, 4), QStringList({"充值合计", "0", "余额合计", "0"}));
}

VQ_DB_TESTS(CardQueries);
