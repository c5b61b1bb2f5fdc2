/*
 * Runs the card query windows over a few inserted rows and compares the rows shown, their order,
 * the totals and the message given when nothing is found. SetUp inserts the cards; a test adds the
 * rows of its own table, opens one window and goes through a list of cases, setting the boxes,
 * clicking the query button and reading the grid and the status panels. Boxes keep their contents
 * from one query to the next, so later steps build on the last case.
 */
#include "cards/bkcx2.h"
#include "cards/gscx.h"
#include "cards/jfsc.h"
#include "cards/srcx.h"
#include "cards/tkcx.h"
#include "shell/datebox.h"
#include "shell/pickdate.h"
#include "tests/cards/queryfixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

// The loss, reissue, refund, birthday and generated-points queries over a small fixture.
class CardLists : public CardQueryTest {
protected:
    // The base class has to come first, since insert needs its database. The cards serve the
    // birthday and points queries; 9001 has no birthday and must stay out of the birthday list.
    void SetUp() override {
        CardQueryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        struct Card {
            const char *khkh, *khmc, *tell, *csrq;
        } cards[] = {{"8001", "张三", "13900000001", "12-11"},
                     {"8002", "李四", "13900000002", "01-05"},
                     {"8102", "王五", "13900000003", "12-20"},
                     {"9001", "张小", "", ""}};
        for (const Card& c : cards)
            insert("fkb", {{"khkh", c.khkh}, {"khmc", c.khmc}, {"tell", c.tell}, {"csrq", c.csrq}});
    }
};

TEST_P(CardLists, LossQueryListsTheCardsLostNow) {
    // The middle card carries the flag N, a loss that was cancelled, and must not appear in the
    // results.
    for (const auto& [khkh, flag, name] :
         {std::tuple{"8001", "Y", "张三"}, {"8002", "N", "李四"}, {"8102", "Y", "王五"}})
        insert("gsb", {{"khkh", khkh}, {"gsflag", flag}, {"sfzh", name}});
    auto* w = open<TFormgscx>();
    // The grid stays closed until the first query, and is closed again when a query finds nothing.
    EXPECT_FALSE(grid(w)->isOpen());
    const struct {
        const char* card;
        QStringList cards;
        QStringList names;
    } cases[] = {{"", {"8001", "8102"}, {"张三", "王五"}}, {"81", {"8102"}, {"王五"}}};
    for (const auto& c : cases) {
        w->Edit1->setText(c.card);
        click(w, "BitBtn1");
        EXPECT_EQ(column(w, "khkh"), c.cards) << c.card;
        EXPECT_EQ(column(w, "sfzh"), c.names) << c.card;
    }
    EXPECT_EQ(gridtest::titles(*grid(w)), QStringList({"卡号", "姓名"}));
    w->Edit1->setText("8002"); // its loss was cancelled
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "没有您需要查询的数据");
    EXPECT_EQ(dialogs.shown().last().caption, "系统");
    EXPECT_FALSE(grid(w)->isOpen());
}

TEST_P(CardLists, ReissueQueryByOldNumberNameAndType) {
    struct Reissue {
        const char *ybh, *xbh, *khmc, *klx;
        double ye;
        // The dates are inserted out of order, 12-05, 12-03, 12-10, so the expected 7002, 7001,
        // 6001 can only come from sorting.
        QDateTime hkrq;
    } reissues[] = {{"7001", "8001", "张三", "会员卡", 200, QDateTime(day(12, 5), QTime(9, 0))},
                    {"7002", "8002", "李四", "次数卡", 5, QDateTime(day(12, 3), QTime(9, 0))},
                    {"6001", "8102", "王五", "年卡", 0, QDateTime(day(12, 10), QTime(9, 0))}};
    for (const Reissue& r : reissues)
        insert("gzkgs", {{"ybh", r.ybh},
                         {"xbh", r.xbh},
                         {"khmc", r.khmc},
                         {"klx", r.klx},
                         {"ye", r.ye},
                         {"hkrq", r.hkrq}});
    auto* w = open<TFormbkcx>();
    QStringList types;
    for (int i = 0; i < w->ComboBox1->count(); ++i)
        types << w->ComboBox1->itemText(i);
    EXPECT_EQ(types.first(), "所有");
    // Compared as a set, so the order of the types after the first entry is left open. Types
    // without a reissue are not offered.
    EXPECT_EQ(QSet<QString>(types.begin() + 1, types.end()), QSet<QString>({"会员卡", "次数卡", "年卡"}))
        << "the types of the reissues";
    const struct {
        const char *ybh, *name, *klx;
        QStringList oldNumbers; // by reissue date
    } cases[] = {{"", "", "所有", {"7002", "7001", "6001"}},
                 {"70", "", "所有", {"7002", "7001"}},
                 {"", "李", "所有", {"7002"}},
                 {"", "", "年卡", {"6001"}}};
    for (const auto& c : cases) {
        w->Edit1->setText(c.ybh);
        w->Edit2->setText(c.name);
        w->ComboBox1->setCurrentText(c.klx);
        click(w, "BitBtn1");
        EXPECT_EQ(column(w, "ybh"), c.oldNumbers) << c.ybh << c.name << c.klx;
    }
    // The grid still shows the last case, 年卡, whose card went from 6001 to 8102.
    EXPECT_EQ(column(w, "xbh"), QStringList({"8102"}));
    // With 年卡 still chosen, 8 begins the new number 8102 but occurs in no old one, so finding
    // nothing shows that new numbers are not searched.
    w->Edit1->setText("8");
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到您需要的数据!");
    EXPECT_FALSE(grid(w)->isOpen());
}

TEST_P(CardLists, RefundQueryCountAndAmount) {
    struct Refund {
        const char *khkh, *khmc, *klx, *skfs;
        // The two amounts differ on purpose. The total adds tkjez: 80 + 45.5 + 30 = 155.5, where
        // tkje would give 133.
        double tkje, tkjez;
    } refunds[] = {{"9003", "孙八", "会员卡", "现金", 80, 80},
                   {"8003", "赵六", "会员卡", "现金", 50, 45.5},
                   {"8004", "钱七", "次数卡", "微信", 3, 30}};
    for (const Refund& r : refunds)
        insert("tkb", {{"khkh", r.khkh},
                       {"khmc", r.khmc},
                       {"klx", r.klx},
                       {"skfs", r.skfs},
                       {"tkje", r.tkje},
                       {"tkjez", r.tkjez},
                       {"tkrq", day(12, 16)},
                       {"czy", "张三"}});
    auto* w = open<TFormtkcx>();
    const struct {
        const char *card, *skfs, *klx;
        QStringList cards; // by card number
        QStringList totals;
    } cases[] = {{"", "所有", "所有", {"8003", "8004", "9003"}, {"3", "155.5"}},
                 {"", "现金", "所有", {"8003", "9003"}, {"2", "125.5"}},
                 {"", "所有", "次数卡", {"8004"}, {"1", "30"}},
                 {"9", "所有", "所有", {"9003"}, {"1", "80"}}};
    for (const auto& c : cases) {
        w->Edit1->setText(c.card);
        w->ComboBox2->setCurrentText(c.skfs);
        w->ComboBox1->setCurrentText(c.klx);
        click(w, "BitBtn1");
        EXPECT_EQ(column(w, "khkh"), c.cards) << c.card << c.skfs << c.klx;
        // The panels alternate between caption and value, and both figures follow the filters:
        // cash refunds alone are 2 rows and 80 + 45.5 = 125.5.
        EXPECT_EQ(panels(w, 4), QStringList({"总记录数", c.totals[0], "总金额", c.totals[1]}));
    }
    w->Edit1->setText("7");
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "没有您需要查询的数据");
    // Without a match the panels go to 0 and do not keep the figures of the last query.
    EXPECT_EQ(panels(w, 4), QStringList({"总记录数", "0", "总金额", "0"}));
}

// Birthdays compare as "MM-DD" texts within one calendar year.
TEST_P(CardLists, BirthdayQueryWithinTheYear) {
    auto* w = open<TFormsrcx>();
    // Both boxes open on today's month and day.
    EXPECT_EQ(w->fromBox->text(), "12-16");
    EXPECT_EQ(w->toBox->text(), "12-16");
    const struct {
        const char *from, *to;
        QStringList birthdays;
    } cases[] = {{"01-01", "12-31", {"01-05", "12-11", "12-20"}}, {"12-11", "12-20", {"12-11", "12-20"}}};
    for (const auto& c : cases) {
        w->fromBox->setText(c.from);
        w->toBox->setText(c.to);
        click(w, "BitBtn1");
        EXPECT_EQ(column(w, "csrq"), c.birthdays) << c.from << c.to;
        EXPECT_EQ(panels(w, 2), QStringList({"总人数", QString::number(c.birthdays.size())}));
    }
    // No text is both at least "12-20" and at most "01-10", so a range across the new year finds
    // nothing, though 12-20 and 01-05 are in the table.
    w->fromBox->setText("12-20");
    w->toBox->setText("01-10");
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到您需要的数据!");
    EXPECT_EQ(panels(w, 2)[1], "0");
    EXPECT_FALSE(grid(w)->isOpen());

    // The picker writes the day picked as "MM-DD" and moves on to the second box.
    dialogs.modal([](QDialog& d) {
        // The cast is unchecked and holds because pickDate opens this kind of dialog. The handler
        // is queued first, as pickDate waits for it to finish.
        static_cast<TBrDateForm&>(d).setPickedDate(QDate(2026, 3, 8));
        d.accept();
    });
    w->fromBox->pickDate();
    EXPECT_EQ(w->fromBox->text(), "03-08");
}

// The list shows the bills whose card still exists; the total counts every bill of the days.
TEST_P(CardLists, GeneratedPointsListAndTotal) {
    struct Bill {
        const char *reallsh, *khkh;
        double bcjf;
        QDate rq;
    } bills[] = {{"XH2612160010002", "8001", 10, day(12, 16)},
                 {"XH2612150010001", "8002", 5.5, day(12, 15)},
                 {"XH2612160010001", "7777", 20, day(12, 16)}, // its card was refunded
                 {"XH2612010010001", "8001", 3, day(12, 1)}};
    for (const Bill& b : bills)
        insert("xfjfhzb",
               {{"reallsh", b.reallsh}, {"khkh", b.khkh}, {"bcjf", b.bcjf}, {"rq", b.rq}, {"czy", "张三"}});
    auto* w = open<TFormjfsc>();
    EXPECT_EQ(w->Edit1->text(), "2026-12-16");
    const struct {
        const char *from, *to, *card;
        QStringList bills; // by bill number
        const char* total;
    } cases[] = {{"2026-12-15", "2026-12-16", "", {"XH2612150010001", "XH2612160010002"}, "35.5"},
                 {"2026-12-01", "2026-12-16", "8001", {"XH2612010010001", "XH2612160010002"}, "13"},
                 {"2026-12-16", "2026-12-16", "", {"XH2612160010002"}, "30"}};
    for (const auto& c : cases) {
        w->Edit1->setText(c.from);
        w->Edit2->setText(c.to);
        w->Edit3->setText(c.card);
        click(w, "BitBtn1");
        EXPECT_EQ(column(w, "reallsh"), c.bills) << c.from << c.card;
        EXPECT_EQ(panels(w, 2), QStringList({"积分合计", c.total}));
    }
    // The bills carry no name, so this one is taken from the card with the same number.
    EXPECT_EQ(column(w, "khmc"), QStringList({"张三"}));
    w->Edit1->setText("2026-11-01");
    w->Edit2->setText("2026-11-30");
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到您需要的数据！");
    // Here the total is left empty when nothing is found, not 0 as in the refund query.
    EXPECT_EQ(panels(w, 2)[1], "");
    // With the start date still filled in, the missing end date alone is enough for the refusal.
    w->Edit2->clear();
    click(w, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "日期不能为空！");
}

VQ_DB_TESTS(CardLists);
