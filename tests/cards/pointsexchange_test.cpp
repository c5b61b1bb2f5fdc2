/*
 * Exercises the points exchange window and the query window over its records against a test
 * database, comparing message boxes, edit boxes, the grid and the printout with the rows in fkb
 * and jfdhmxb. PointsExchange seeds two cards and offers helpers that look a card up, exchange
 * points and read the tables back. ExchangeQuery builds on that setup and adds finished exchanges
 * to list, total, reverse and print. Both fixtures keep their window in the one inherited pointer,
 * and the helpers reuse whatever it holds. An answer to a question has to be queued before the key
 * or click that raises it.
 */
#include "cards/jfdh.h"
#include "cards/jfdhcx.h"
#include "cards/pointsexchange.h"
#include "shell/datebox.h"
#include "tests/cards/queryfixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

// The points exchange and its query: what an exchange writes, what it refuses, and the
// reversal of an exchange.
class PointsExchange : public CardQueryTest {
protected:
    void SetUp() override {
        CardQueryTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so without this
        // check the inserts would run on a fixture that was never set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        addCard("8001", "张三", "S-8001", 100);
        addCard("8002", "李四", "S-8002", 0);
    }

    // Writes the card to fkb and its loss flag row to gsb, with N for not lost. Phone and address
    // are built from the number, so card 8001 gets 13900008001 and 北门8001, which the lookup test
    // expects back.
    void addCard(const QString& khkh, const QString& khmc, const QString& snr, double yjf) {
        insert("fkb", {{"khkh", khkh},
                       {"khmc", khmc},
                       {"snr", snr},
                       {"tell", "1390000" + khkh},
                       {"addr", "北门" + khkh},
                       {"yjf", yjf},
                       {"kbz", "是"}});
        insert("gsb", {{"khkh", khkh}, {"sfzh", khmc}, {"gsflag", "N"}});
    }
    // A missing card yields -1, so a test that expects 0 points cannot pass because the row is
    // gone.
    double points(const QString& khkh) {
        Query q(db(), "select yjf from fkb where khkh= :k");
        q.bind("k", khkh);
        q.exec();
        return q.next() ? q.number("yjf") : -1;
    }
    // Changes the card directly in the table while a window may still show the old points, as an
    // exchange or purchase at another desk would.
    void setPoints(const QString& khkh, double yjf) {
        Query q(db(), "update fkb set yjf= :p where khkh= :k");
        q.bindNumber("p", yjf).bind("k", khkh);
        q.exec();
    }

    // Typed and Enter, as a swipe does.
    TFormjfdh* lookUp(const QString& typed) {
        // Reuses the open window so that a second lookup meets the boxes as the last action left
        // them. The cast is unchecked: the fixture must hold a TFormjfdh or nothing.
        auto* w = window ? static_cast<TFormjfdh*>(window.get()) : open<TFormjfdh>();
        w->Edit1->setText(typed);
        pressKey(w->Edit1, Qt::Key_Return);
        return w;
    }
    // Points typed, the remark, Enter in it (which exchanges), and Yes to the question.
    void exchange(TFormjfdh* w, const QString& pointsText, const QString& remark = "兑换毛巾") {
        w->Edit7->setText(pointsText);
        w->Edit8->setText(remark);
        dialogs.answer(Answer::Yes);
        pressKey(w->Edit8, Qt::Key_Return);
    }
    // log() fills this by position, so the order of the fields must match its initializer: the
    // seven texts, then the two numbers, then the date.
    struct Logged {
        QString khkh, khmc, tell, addr, czy, bz, sm;
        double bcdhjf, yjf;
        QDate rq;
    };
    QList<Logged> log() {
        // Ordering by iid makes rows[0] the first exchange and last() the newest, which the tests
        // rely on.
        Query q(db(), "select * from jfdhmxb order by iid");
        q.exec();
        QList<Logged> rows;
        while (q.next())
            rows.append({q.text("khkh"), q.text("khmc"), q.text("tell"), q.text("addr"), q.text("czy"),
                         q.text("bz"), q.text("sm"), q.number("bcdhjf"), q.number("yjf"), q.date("rq")});
        return rows;
    }
};

TEST_P(PointsExchange, ExchangeLogsAndDebitsTheCard) {
    TFormjfdh* w = lookUp("8001");
    EXPECT_EQ(w->Edit3->text(), "张三");
    EXPECT_EQ(w->Edit4->text(), "13900008001");
    EXPECT_EQ(w->Edit5->text(), "北门8001");
    EXPECT_FALSE(w->Edit5->isVisible());
    EXPECT_EQ(w->Edit6->text(), "100");
    exchange(w, "30");
    // The first dialog is the question and the last one the result. 100 points less 30 leaves 70,
    // and the message, the card and the log row must all agree on it.
    EXPECT_EQ(dialogs.shown()[0].text, "您确定准备兑换积分：30 吗？");
    EXPECT_EQ(dialogs.shown()[0].caption, "询问");
    EXPECT_EQ(dialogs.lastMessage(), "本次兑换积分为:30\n\r\n\r余积分：70\n\r\n\r    兑换成功!");
    EXPECT_EQ(dialogs.shown().last().caption, "提示");
    EXPECT_EQ(points("8001"), 70);
    const QList<Logged> rows = log();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].khkh, "8001");
    EXPECT_EQ(rows[0].khmc, "张三");
    EXPECT_EQ(rows[0].tell, "13900008001");
    EXPECT_EQ(rows[0].addr, "北门8001");
    EXPECT_EQ(rows[0].bcdhjf, 30);
    EXPECT_EQ(rows[0].yjf, 70);
    // The date is fixed, so the row has to carry the test desk's day and not the day on which the
    // test happens to run.
    EXPECT_EQ(rows[0].rq, QDate(2026, 12, 16));
    EXPECT_EQ(rows[0].czy, "张三");
    EXPECT_EQ(rows[0].bz, "正常");
    EXPECT_EQ(rows[0].sm, "兑换毛巾");
    for (QLineEdit* e : {w->Edit1, w->Edit3, w->Edit4, w->Edit6, w->Edit7})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(w->Edit8->text(), "兑换毛巾") << "the remark stays";

    // All that is left may go; one point more may not.
    lookUp("8001");
    // The card holds 70 now: 71 is refused, while exactly 70 is allowed, brings it to 0 and adds
    // the second log row.
    w->Edit7->setText("71");
    w->BitBtn2->click();
    EXPECT_EQ(dialogs.lastMessage(), "准备兑换积分大于可兑积分，不允许兑换！");
    exchange(w, "70");
    EXPECT_EQ(points("8001"), 0);
    EXPECT_EQ(log().size(), 2);
}

// A chip serial finds the card; the card found is debited and logged under its number.
TEST_P(PointsExchange, ChipSerialFindsTheCardThatIsDebited) {
    TFormjfdh* w = lookUp("S-8001");
    EXPECT_EQ(w->Edit3->text(), "张三");
    // Fractions of a point are accepted. 100 - 12.5 = 87.5 is exact in binary, so the doubles can
    // be compared for equality.
    exchange(w, "12.5");
    EXPECT_EQ(points("8001"), 87.5);
    ASSERT_EQ(log().size(), 1);
    EXPECT_EQ(log()[0].khkh, "8001");

    lookUp("");
    EXPECT_EQ(dialogs.lastMessage(), "没有查询到卡号！") << "an empty box finds no card";
    lookUp("8009");
    EXPECT_EQ(dialogs.lastMessage(), "没有查询到卡号！");
    EXPECT_TRUE(w->Edit3->text().isEmpty());
}

TEST_P(PointsExchange, RefusalsWriteNothing) {
    // The cases share the seeded points because none of them may change anything. 8002 holds 0
    // points, so it fails on the available points before the 10 asked for matter; 100.01 is just
    // above the 100 that 8001 holds.
    const struct {
        const char* card;   // looked up; "" = none
        const char* edited; // typed over the card box after the lookup, or nullptr
        const char* points;
        bool lost;
        const char* message;
    } cases[] = {
        {"", nullptr, "10", false, "可兑换积分不能为空！"},
        {"8002", nullptr, "10", false, "可兑换积分不能0！"},
        {"8001", "800", "10", false, "可兑换积分不能为空！"}, // the box no longer names the card shown
        {"8001", nullptr, "", false, "准备兑换积分不能为空！"},
        {"8001", nullptr, "0", false, "准备兑换积分不能0！"},
        {"8001", nullptr, "-5", false, "准备兑换积分必须大于0！"},
        {"8001", nullptr, "100.01", false, "准备兑换积分大于可兑积分，不允许兑换！"},
        {"8001", nullptr, "10", true, "此卡已挂失，不能兑换积分！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Destroys the previous case's window before the next is built, so no box keeps text from
        // the case before; open() alone would construct the new one first.
        window.reset();
        // The flag is written on each pass, before the lookup, so a case never inherits it from
        // the one before.
        Query lost(db(), "update gsb set gsflag= :f where khkh= :k");
        lost.bind("f", c.lost ? "Y" : "N").bind("k", "8001");
        lost.exec();
        TFormjfdh* w = open<TFormjfdh>();
        if (*c.card)
            lookUp(c.card);
        if (c.edited)
            typeText(w->Edit1, QString::fromUtf8(c.edited));
        w->Edit7->setText(c.points);
        w->BitBtn2->click();
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_EQ(log().size(), 0);
        EXPECT_EQ(points("8001"), 100);
    }
    // No to the question: nothing either.
    TFormjfdh* w = lookUp("8001");
    // The last case left 8001 flagged as lost. The flag goes back to N so that the card is in
    // order when the click comes.
    Query found(db(), "update gsb set gsflag= :f where khkh= :k");
    found.bind("f", "N").bind("k", "8001");
    found.exec();
    w->Edit7->setText("10");
    dialogs.answer(Answer::No);
    w->BitBtn2->click();
    EXPECT_EQ(log().size(), 0);
    EXPECT_EQ(points("8001"), 100);
}

// The debit is relative to what the card holds at the exchange, never to what the lookup
// showed: points earned since stay, and points spent since at another desk are not spent twice.
TEST_P(PointsExchange, PointsChangedSinceTheLookup) {
    TFormjfdh* w = lookUp("8001");
    // 150 - 30 = 120; a debit worked out from the 100 shown at the lookup would leave 70 and lose
    // the points earned in between.
    setPoints("8001", 150);
    exchange(w, "30");
    EXPECT_EQ(points("8001"), 120);
    EXPECT_EQ(log().last().yjf, 120) << "the points left as the card holds them";
    EXPECT_TRUE(dialogs.lastMessage().contains("余积分：120"));

    lookUp("8001");
    // The box still shows 120 from the lookup, which would cover 30, but the card holds only 20.
    // The refusal therefore names the points on the card, and the log keeps its single row.
    setPoints("8001", 20);
    exchange(w, "30");
    EXPECT_EQ(dialogs.lastMessage(), "准备兑换积分大于可兑积分，不允许兑换！（卡上现有积分：20）");
    EXPECT_EQ(points("8001"), 20);
    EXPECT_EQ(log().size(), 1);
    EXPECT_EQ(w->Edit7->text(), "30") << "the boxes keep their contents";
}

class ExchangeQuery : public PointsExchange {
protected:
    void SetUp() override {
        PointsExchange::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addCard("8003", "王五", "", 50);
        // Four exchanges: on 1, 10 and 16 December; the last one reversed already.
        const struct {
            const char* khkh;
            double bcdhjf;
            QDate rq;
            const char* bz;
        } rows[] = {{"8001", 10, day(12, 1), "正常"},
                    {"8003", 5, day(12, 10), "正常"},
                    {"8001", 20, day(12, 16), "正常"},
                    {"8003", 7, day(12, 16), "作废"}};
        // These rows go straight into the log without debiting a card, so 8001 still holds its
        // full 100 points when a reversal test starts.
        for (const auto& r : rows)
            insert("jfdhmxb", {{"khkh", r.khkh},
                               {"khmc", "会员"},
                               {"bcdhjf", r.bcdhjf},
                               {"yjf", 0.0},
                               {"rq", r.rq},
                               {"czy", "张三"},
                               {"bz", r.bz}});
    }
    // Sets every condition on each call, so leaving out the card or the voided flag clears what an
    // earlier query had set. The window held must be a TFormjfdhcx or none.
    TFormjfdhcx* query(const QString& from, const QString& to, const QString& card = {},
                       bool voided = false) {
        auto* w = window ? static_cast<TFormjfdhcx*>(window.get()) : open<TFormjfdhcx>();
        w->fromBox->setText(from);
        w->toBox->setText(to);
        w->Edit3->setText(card);
        (voided ? w->rb2 : w->rb1)->setChecked(true);
        w->BitBtn1->click();
        return w;
    }
};

TEST_P(ExchangeQuery, ConditionsAndTotal) {
    auto* w = open<TFormjfdhcx>();
    EXPECT_EQ(w->fromBox->text(), "2026-12-16");
    EXPECT_TRUE(w->rb1->isChecked());
    // Both dates are inclusive, as the exchanges of 1 and 16 December lie on the bounds. The first
    // case totals 10 + 5 + 20 = 35 without the reversed 7, which is listed only when voided is
    // set.
    const struct {
        const char *from, *to, *card;
        bool voided;
        QStringList points; // bcdhjf by iid
        const char* total;
    } cases[] = {{"2026-12-01", "2026-12-16", "", false, {"10", "5", "20"}, "35"},
                 {"2026-12-10", "2026-12-10", "", false, {"5"}, "5"},
                 {"2026-12-01", "2026-12-16", "8001", false, {"10", "20"}, "30"},
                 {"2026-12-01", "2026-12-16", "", true, {"7"}, "7"}};
    for (const auto& c : cases) {
        query(c.from, c.to, c.card, c.voided);
        EXPECT_EQ(column(w, "bcdhjf"), c.points) << c.from << c.to << c.card;
        EXPECT_EQ(panels(w, 2), QStringList({"兑换积分合计", c.total}));
    }
    EXPECT_EQ(gridtest::titles(*grid(w)).mid(0, 3), QStringList({"iid", "khkh", "khmc"}))
        << "every column under its own name";

    // A query without rows must also clear the earlier result: the total goes blank and the grid
    // closes.
    query("2026-11-01", "2026-11-30");
    EXPECT_EQ(dialogs.lastMessage(), "没有查询到您需要的数据！");
    EXPECT_EQ(panels(w, 2)[1], "");
    EXPECT_FALSE(grid(w)->isOpen());
    query("", "2026-11-30");
    EXPECT_EQ(dialogs.lastMessage(), "日期不能为空！");
}

TEST_P(ExchangeQuery, ReversalGivesThePointsBackOnce) {
    TFormjfdhcx* w = query("2026-12-01", "2026-12-16");
    // The reversal acts on the grid's current row, so the row of 20 points is made current first.
    // Giving it back takes 8001 from 100 to 120, and the refreshed total is 10 + 5 = 15.
    ASSERT_TRUE(grid(w)->locate("bcdhjf", 20));
    dialogs.answer(Answer::Yes);
    w->BitBtn3->click();
    EXPECT_EQ(dialogs.shown().last().text, "您确定要冲正卡号为：8001选中的这条记录吗？");
    EXPECT_EQ(points("8001"), 120);
    EXPECT_EQ(column(w, "bcdhjf"), QStringList({"10", "5"})) << "gone from the list of 正常";
    EXPECT_EQ(panels(w, 2)[1], "15");

    // A reversed row does nothing, not even ask.
    query("2026-12-01", "2026-12-16", "", true);
    // Earlier dialogs are dropped so that the emptiness check below covers this click alone.
    dialogs.clear();
    w->BitBtn3->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(points("8001"), 120);

    // Reversed meanwhile at another desk: refused, the card keeps its points.
    query("2026-12-01", "2026-12-16");
    ASSERT_TRUE(grid(w)->locate("bcdhjf", 10));
    // The iid is read while the row is current; the direct reversal then changes the table but not
    // the open list, which still offers the row. The card goes from 120 to 130, and a second
    // reversal would make it 140.
    const qint64 iid = grid(w)->integer("iid");
    pointsexchange::reverse(db(), iid);
    EXPECT_EQ(points("8001"), 130);
    dialogs.answer(Answer::Yes);
    w->BitBtn3->click();
    EXPECT_EQ(dialogs.lastMessage(), "这条兑换记录已经冲正，不能再冲正！");
    EXPECT_EQ(points("8001"), 130);
    EXPECT_EQ(column(w, "bcdhjf"), QStringList({"5"})) << "the list shows the rows as they are now";
}

// The card was refunded (or reissued under another number) since the exchange: the points
// have nowhere to go, and the row stays as it was.
TEST_P(ExchangeQuery, ReversalWithoutItsCardIsRefused) {
    Query gone(db(), "delete from fkb where khkh= :k");
    gone.bind("k", "8003");
    gone.exec();
    // Only one exchange falls on this day, so it is the current row without a locate.
    TFormjfdhcx* w = query("2026-12-10", "2026-12-10");
    dialogs.answer(Answer::Yes);
    w->BitBtn3->click();
    EXPECT_EQ(dialogs.lastMessage(), "卡号为8003的卡已不存在（已补卡或退卡），积分无处退回，不能冲正！");
    EXPECT_EQ(column(w, "bz"), QStringList({"正常"}));
}

// The printout of the list: its rows, the points in all and the page number, as printed.
TEST_P(ExchangeQuery, PrintPreviewOfTheList) {
    TFormjfdhcx* w = open<TFormjfdhcx>();
    w->BitBtn2->click();
    EXPECT_TRUE(output.reports.isEmpty()) << "no list, no preview";
    query("2026-12-01", "2026-12-16");
    w->BitBtn2->click();
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports[0].kind, "preview");
    const BandedReport& r = output.reports[0].report;
    EXPECT_EQ(r.paper, QPageSize::A4);
    EXPECT_EQ(r.orientation, QPageLayout::Portrait);
    EXPECT_EQ(r.marginsMm, QMarginsF(8, 10, 8, 10));
    // An empty result means the PDF text could not be read, and the test is skipped; the paper,
    // orientation and margins have been checked by then.
    const QStringList pages = reportPages(r);
    if (pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not available";
    ASSERT_EQ(pages.size(), 1);
    // Blank lines are dropped and runs of spaces collapsed, so the comparison depends on the order
    // of the words and not on column positions.
    QStringList lines;
    for (const QString& l : pages[0].split(u'\n'))
        if (!l.trimmed().isEmpty())
            lines << l.simplified();
    EXPECT_EQ(lines[0], "积分兑换明细表");
    EXPECT_EQ(lines[1], "会员卡号 会员名称 本次兑换积分 余积分 日期 操作员 状态");
    EXPECT_EQ(lines[2], "8001 会员 10 0 2026-12-01 张三 正常");
    EXPECT_EQ(lines[3], "8003 会员 5 0 2026-12-10 张三 正常");
    EXPECT_EQ(lines[4], "8001 会员 20 0 2026-12-16 张三 正常");
    EXPECT_EQ(lines[5], "合计栏： 35");
    EXPECT_EQ(lines[6], "当前页数：1");
}

// A TEST_P suite runs only once it is instantiated, so the derived fixture needs its own line
// besides its base's.
VQ_DB_TESTS(PointsExchange);
VQ_DB_TESTS(ExchangeQuery);
