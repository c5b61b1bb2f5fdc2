/*
 * Tests issuing a run of consecutively numbered cards in one go, and purging such cards by issue
 * date. Most tests fill the boxes of the batch window, click, and compare the recorded dialogs and
 * the rows of fkb, gsb, bkpzh and czpzb with what is expected. Where the window would get in the
 * way (very wide numbers, a built-in type, two desks at once) they call issueTemporaryCardBatch
 * directly. The fixture adds two card types and opens the window anew for each test. A second
 * fixture opens the same window from the main menu.
 */
#include "cards/cardbatch.h"
#include "cards/cardissue.h"
#include "cards/cardlookup.h"
#include "cards/plfkgl.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/sharedstate.h"
#include "tests/cards/carddesk.h"
#include "tests/cards/ledger.h"
#include "tests/support/dbfixture.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/snapshot.h"
#include "tests/support/twodesks.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Six days before the 2026-12-16 that the window shows as today, so a stored batch date cannot be
// mistaken for the current one.
const QDate kBatchDate(2026, 12, 10);

// Direct callers get the same item, date, operator and desk each time; only the number range
// varies, and both ends are text so that leading zeros survive.
CardBatch batchOf(const QString& first, const QString& last) {
    return {"临时卡", "自行车", first, last, kBatchDate, "张三", "A01"};
}

} // namespace

class CardBatchTest : public CardDeskTest {
protected:
    void SetUp() override {
        CardDeskTest::SetUp();
        // Returning from the base SetUp does not stop this one, so a skipped or failed database
        // setup has to be checked before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both types are stored before the window opens, because its type list is expected to
        // offer them. The discount of 8 differs from the 10 that batch cards are expected to
        // carry.
        addCardType(db(), "临时卡", false, false, 8);
        addCardType(db(), "普通会员", true, false, 8);
        window = std::make_unique<TFormplfkgl>();
        window->show();
    }
    // The snapshot needs the window still open, and the window goes before the database fixture is
    // torn down.
    void TearDown() override {
        snapshotOpenWindows();
        window.reset();
        DbTest::TearDown();
    }

    // The type must be set before the item, since choosing a new type clears the item. An empty
    // klx is not found in the list, which gives index -1, that is, no type chosen.
    void fill(const QString& klx, const QString& first, const QString& last, const QString& date) {
        window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(klx));
        window->ComboBox2->setCurrentText("自行车");
        window->Edit1->setText(first);
        window->Edit2->setText(last);
        window->Edit3->setText(date);
    }

    // A card issued singly on the batch date: a member card or a vehicle card.
    void issueSingly(const QString& khkh, bool member) {
        // Moves the shared business date to the batch date and leaves it there, so that single
        // cards fall on the same day as the batch and a purge cannot tell them apart by date
        // alone.
        shared.businessDate = kBatchDate;
        NewCard c;
        c.khkh = khkh;
        c.khmc = khkh;
        c.snr = khkh;
        c.klx = member ? "普通会员" : "临时卡";
        // Only the member card is paid for.
        c.cash = c.balance = member ? 100 : 0;
        c.skfs = "现金";
        c.mm = defaultCardPasswordHash();
        member ? issueMemberCard(db(), c) : issueOtherCard(db(), c);
    }

    QStringList column(const QString& statement) { return ledger::column(db(), statement); }
    // Row counts in the order cards, loss register, issue vouchers, czpzb; the tests index and
    // compare them by position.
    QList<qint64> counts() {
        return {rowCount("fkb"), rowCount("gsb"), rowCount("bkpzh"), rowCount("czpzb")};
    }

    std::unique_ptr<TFormplfkgl> window;
};

TEST_P(CardBatchTest, WindowOpensWithTheTemporaryTypesAndToday) {
    EXPECT_EQ(window->windowTitle(), "批量发卡管理(临时卡批量发卡)");
    QStringList types;
    for (int i = 0; i < window->ComboBox1->count(); ++i)
        types << window->ComboBox1->itemText(i);
    EXPECT_EQ(types, QStringList({"临时卡", "普通会员"})) << "never the six built-in types";
    EXPECT_EQ(window->ComboBox2->itemText(0), "单人车");
    EXPECT_EQ(window->Edit3->text(), "2026-12-16");
    EXPECT_EQ(window->Edit4->text(), "0");
    // Typed as key presses, not set with setText, so that the box's input filter takes part. Edit4
    // then shows the length of the number: "00a1" leaves "001", length 3.
    typeText(window->Edit1, "00a1");
    EXPECT_EQ(window->Edit1->text(), "001") << "letters are dropped";
    EXPECT_EQ(window->Edit4->text(), "3");
    // The item is picked first, so the -1 below can only come from the choice of type.
    window->ComboBox2->setCurrentIndex(0);
    window->ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(window->ComboBox2->currentIndex(), -1) << "a new type asks for its item again";
}

// A batch of 20: every card with its loss-register row (carrying the batch date) and its
// issue voucher, numbered with their leading zeros.
TEST_P(CardBatchTest, BatchOfTwentyCards) {
    fill("临时卡", "0001", "0020", "2026-12-10");
    // The width of the numbers, not the 20 cards of the batch.
    EXPECT_EQ(window->Edit4->text(), "4");
    window->BitBtn1->click();
    EXPECT_EQ(dialogs.lastMessage(), "批量发卡成功！");
    const QStringList numbers = column("select khkh as v from fkb order by khkh");
    ASSERT_EQ(numbers.size(), 20);
    EXPECT_EQ(numbers.first(), "0001");
    EXPECT_EQ(numbers.last(), "0020");
    Query c(db(), "select * from fkb order by khkh");
    c.exec();
    // The batch date has no time of day, so the date-time columns hold its midnight.
    const QDateTime midnight(kBatchDate, QTime(0, 0));
    while (c.next()) {
        const QString n = c.text("khkh");
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(c.text("khmc"), n);
        EXPECT_EQ(c.text("snr"), n);
        EXPECT_EQ(c.text("mm"), "");
        EXPECT_EQ(c.number("kzk"), 10) << "not the type's discount";
        EXPECT_EQ(c.text("kbz"), "否");
        EXPECT_EQ(c.text("klx"), "临时卡");
        EXPECT_EQ(c.text("cx"), "自行车");
        EXPECT_EQ(c.dateTime("bkrq"), midnight);
        EXPECT_EQ(c.date("dbkrq"), kBatchDate);
        EXPECT_EQ(c.text("jsr"), "张三");
        EXPECT_EQ(c.text("czy"), "张三");
        EXPECT_EQ(c.text("fd"), "A01");
        EXPECT_EQ(c.number("ye"), 0);
        EXPECT_EQ(c.number("cvalue"), 0);
        EXPECT_TRUE(c.isNull("yxrq"));
        EXPECT_EQ(c.text("sfzy"), "否");
    }
    Query g(db(), "select * from gsb order by khkh");
    g.exec();
    // The loop alone would pass if rows were missing; the counts at the end of the test make sure
    // that all 20 were compared.
    for (int i = 0; g.next(); ++i) {
        EXPECT_EQ(g.text("khkh"), numbers[i]);
        EXPECT_EQ(g.text("gsflag"), "N");
        EXPECT_EQ(g.text("sfzh"), "");
        EXPECT_EQ(g.dateTime("drq"), midnight);
    }
    Query b(db(), "select * from bkpzh order by khkh");
    b.exec();
    for (int i = 0; b.next(); ++i) {
        EXPECT_EQ(b.text("khkh"), numbers[i]);
        EXPECT_EQ(b.text("khmc"), numbers[i]);
        EXPECT_EQ(b.text("jbr"), "张三");
        EXPECT_EQ(b.dateTime("bkrq"), midnight);
        EXPECT_EQ(b.number("cvalue"), 0);
        EXPECT_EQ(b.number("ye"), 0);
    }
    // No czpzb rows, as no money is taken for a batch.
    EXPECT_EQ(counts(), QList<qint64>({20, 20, 20, 0}));
}

// Each refusal writes nothing: the batch is one transaction.
TEST_P(CardBatchTest, RefusedBatchesWriteNothing) {
    // One member card and one vehicle card, so that numbers taken by either kind block a batch.
    issueSingly("0005", true);
    issueSingly("0003", false);
    // A batch card uses its number as its chip serial too, so 7000 to 7010 runs into serial 7002
    // although no card is numbered 7002.
    Query chip(db(), "insert into fkb(khkh,snr,kbz) values(:khkh,:snr,:kbz)");
    chip.bind("khkh", "A7").bind("snr", "7002").bind("kbz", "是");
    chip.exec();
    // The rows with faulty input mostly span the taken number 0003 as well, yet expect the input
    // message: the boxes are checked before the cards. From 0001 the first taken number is 0003;
    // from 0004 it is 0005. The range 000000 to 999999 asks for 1000000 cards, ten times the
    // limit.
    const struct {
        const char* klx;
        const char* first;
        const char* last;
        const char* date;
        QString message;
    } cases[] = {
        {"", "0001", "0020", "2026-12-10", "卡类型不能为空！"},
        {"临时卡", "0001", "0020", "", "发卡日期不能为空！"},
        {"临时卡", "", "0020", "2026-12-10", "开始卡号不能为空！"},
        {"临时卡", "0001", "", "2026-12-10", "结束卡号不能为空！"},
        {"临时卡", "9", "12", "2026-12-10", "开始卡号和结束卡号长度不一致"},
        {"临时卡", "-001", "0020", "2026-12-10", "开始卡号和结束卡号只能是数字！"},
        {"临时卡", "1.01", "1.20", "2026-12-10", "开始卡号和结束卡号只能是数字！"},
        {"临时卡", "0020", "0001", "2026-12-10", "结束卡号不能小于开始卡号！"},
        {"临时卡", "000000", "999999", "2026-12-10", "一次最多批量发卡100000张，请分批生成！"},
        {"临时卡", "0001", "0020", "2026-12-10", "卡号0003已经存在，不能重复发卡！"},
        {"临时卡", "0004", "0020", "2026-12-10", "卡号0005已经存在，不能重复发卡！"},
        {"临时卡", "7000", "7010", "2026-12-10", "ID卡编号7002已经是卡号为A7的卡在用，不能重复！"},
        {"临时卡", "0001", "0020", "2026-13-40", "“2026-13-40”不是有效的日期！"},
    };
    // Cards already exist here, so a refusal is measured against these counts and not against
    // zero.
    const QList<qint64> before = counts();
    for (const auto& c : cases) {
        fill(c.klx, c.first, c.last, c.date);
        // Otherwise the message of the row before could pass for this one's.
        dialogs.clear();
        window->BitBtn1->click();
        EXPECT_EQ(dialogs.lastMessage(), c.message) << c.first << " " << c.last << " " << c.date;
        EXPECT_EQ(counts(), before) << c.message.toStdString();
    }
    // The same numbers that are free go through.
    fill("临时卡", "0006", "0020", "2026-12-10");
    window->BitBtn1->click();
    EXPECT_EQ(dialogs.lastMessage(), "批量发卡成功！");
    // 0006 to 0020 is 15 cards, starting right after the taken 0005.
    EXPECT_EQ(rowCount("fkb"), before[0] + 15);

    // Whoever calls the batch, a built-in type is refused.
    CardBatch member = batchOf("0100", "0101");
    // The window does not offer built-in types, so this rule can only be reached by a direct call.
    // 0100 and 0101 are free, which leaves the type as the reason for the refusal.
    member.klx = "会员卡";
    EXPECT_THROW(issueTemporaryCardBatch(db(), member), UserError);
}

// Card numbers are counted as decimal text: wider than 32 or 64 bits, leading zeros kept,
// up to the last number of their width.
TEST_P(CardBatchTest, NumbersCountAsDecimalText) {
    // The first row crosses 4294967296 (2^32), the second 18446744073709551616 (2^64). The third
    // ends where one more step would need another digit, the fourth carries from 9 to 10 within
    // its zeros, and the last is a batch of one card.
    const struct {
        const char* first;
        const char* last;
        int cards;
        const char* lastIssued;
    } cases[] = {
        {"4294967290", "4294967299", 10, "4294967299"},
        {"18446744073709551610", "18446744073709551620", 11, "18446744073709551620"},
        {"99999999999999999995", "99999999999999999999", 5, "99999999999999999999"},
        {"0000000000000000009", "0000000000000000011", 3, "0000000000000000011"},
        {"7", "7", 1, "7"},
    };
    for (const auto& c : cases) {
        // Leaves only this row's cards to be counted. Text order equals number order below because
        // all numbers of a batch have one width.
        db().execute("delete from fkb");
        EXPECT_EQ(issueTemporaryCardBatch(db(), batchOf(c.first, c.last)), c.cards) << c.first;
        const QStringList numbers = column("select khkh as v from fkb order by khkh");
        ASSERT_EQ(numbers.size(), c.cards) << c.first;
        EXPECT_EQ(numbers.first(), c.first);
        EXPECT_EQ(numbers.last(), c.lastIssued);
    }
}

// The purge asks first, then deletes the batch cards of those days with their loss-register
// rows and vouchers; the cards issued singly on the same days stay with all their rows.
TEST_P(CardBatchTest, PurgeDeletesOnlyBatchCards) {
    window->Edit3->setText("2026-12-10");
    fill("临时卡", "0001", "0020", "2026-12-10");
    window->BitBtn1->click();
    // Dated two days later, so these three lie outside the purged ranges and must survive.
    issueTemporaryCardBatch(db(), {"临时卡", "", "5001", "5003", QDate(2026, 12, 12), "张三", "A01"});
    issueSingly("M1", true);
    issueSingly("V1", false);
    // 20 + 3 batch cards and 2 single ones make 25; the one czpzb row belongs to M1.
    ASSERT_EQ(counts(), QList<qint64>({25, 25, 25, 1}));

    const auto purgeDialog = [this](const QString& from, const QString& to,
                                    const std::function<void(QDialog&)>& more) {
        // The steps are handed over before the click, because the click does not return until the
        // modal dialog is closed. For the same reason each set of steps has to end with the dialog
        // closed.
        dialogs.modal([from, to, more](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "清除批量发卡记录");
            EXPECT_EQ(d.findChild<QLineEdit*>("Edit1")->text(), "2026-12-16") << "today when shown";
            d.findChild<QLineEdit*>("Edit1")->setText(from);
            d.findChild<QLineEdit*>("Edit2")->setText(to);
            d.findChild<QPushButton*>("BitBtn1")->click();
            more(d);
        });
        window->BitBtn4->click();
    };
    // Nothing of those days; then No.
    purgeDialog("2026-12-01", "2026-12-09", [this](QDialog& d) {
        EXPECT_EQ(dialogs.lastMessage(), "发卡日期2026-12-01到2026-12-09没有批量发的卡！");
        EXPECT_TRUE(d.isVisible());
        // The answer must be waiting before the button is clicked, as the question comes up during
        // the click. The dialog stayed open after the empty range, so new dates go into the same
        // one.
        dialogs.answer(Answer::No);
        d.findChild<QLineEdit*>("Edit1")->setText("2026-12-10");
        d.findChild<QLineEdit*>("Edit2")->setText("2026-12-11");
        d.findChild<QPushButton*>("BitBtn1")->click();
        // The 20 leaves out M1 and V1, issued on the same day, and 5001 to 5003 of 12-12.
        EXPECT_EQ(dialogs.shown().last().kind, "message");
        EXPECT_EQ(dialogs.shown().last().caption, "询问");
        EXPECT_EQ(dialogs.shown().last().text,
                  "发卡日期2026-12-10到2026-12-"
                  "11批量发的卡共20张，连同它们的挂失记录和发卡凭证一起删除，确定要清除吗？");
        d.reject();
    });
    EXPECT_EQ(counts(), QList<qint64>({25, 25, 25, 1}));

    // A batch card out on a ride holds a deposit: nothing is deleted.
    Query ride(db(), "update fkb set sfzy= :y where khkh= :k");
    // Marks card 0007 as in use; the same query clears the mark again afterwards.
    ride.bind("y", "是").bind("k", "0007");
    ride.exec();
    dialogs.answer(Answer::Yes);
    purgeDialog("2026-12-10", "2026-12-10", [this](QDialog& d) {
        EXPECT_EQ(dialogs.lastMessage(), "卡号0007正在租用，还没有结账，不能清除！");
        d.reject();
    });
    // One card in use holds back the whole purge, the other 19 included.
    EXPECT_EQ(counts(), QList<qint64>({25, 25, 25, 1}));
    ride.bind("y", "否").bind("k", "0007");
    ride.exec();

    dialogs.answer(Answer::Yes);
    purgeDialog("2026-12-10", "2026-12-10", [this](QDialog& d) {
        EXPECT_EQ(dialogs.lastMessage(), "清除成功！");
        EXPECT_FALSE(d.isVisible());
    });
    // 5001 to 5003 are kept by their date, M1 and V1 because they were issued singly.
    for (const char* table : {"fkb", "gsb", "bkpzh"})
        EXPECT_EQ(column(QStringLiteral("select khkh as v from %1 order by khkh").arg(table)),
                  QStringList({"5001", "5002", "5003", "M1", "V1"}))
            << table;
    EXPECT_EQ(rowCount("czpzb"), 1);
}

// Two desks issue overlapping batches at once: one batch is issued whole, the other refused
// whole, naming the first number the first batch took; no number twice.
TEST_P(CardBatchTest, TwoDesksIssuingOverlappingBatches) {
    const int rounds = twodesks::rounds(10);
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int index, int round) {
        // Each round has its own thousand, so no reset is needed between rounds. In round 0 the
        // desks ask for 0001001 to 0001050 and 0001040 to 0001090, which share 11 numbers.
        const int base = 1000 * (round + 1);
        const auto number = [base](int n) {
            return QStringLiteral("%1").arg(base + n, 7, 10, QLatin1Char('0'));
        };
        const CardBatch batch = index == 0 ? batchOf(number(1), number(50)) : batchOf(number(40), number(90));
        issueTemporaryCardBatch(desk, batch);
    });
    ledger::expectNoFailures(desks);
    // One success per round in total: neither both desks nor none.
    EXPECT_EQ(desks[0].done + desks[1].done, rounds);
    // Only the ending is compared, since the card number in front changes with the round.
    for (const auto& d : desks)
        for (const QString& refusal : d.refusals)
            EXPECT_TRUE(refusal.endsWith("已经存在，不能重复发卡！")) << refusal.toStdString();
    const QStringList numbers = column("select khkh as v from fkb");
    EXPECT_EQ(ledger::repeated(numbers), 0);
    EXPECT_EQ(ledger::repeated(column("select khkh as v from gsb")), 0);
    EXPECT_EQ(ledger::repeated(column("select khkh as v from bkpzh")), 0);
    // Together with the checks for repeats, equal counts show that no card lacks its register row
    // or voucher.
    EXPECT_EQ(rowCount("gsb"), numbers.size());
    EXPECT_EQ(rowCount("bkpzh"), numbers.size());
}

VQ_DB_TESTS(CardBatchTest);

class BatchWindowEntry : public MainWindowTest {};

// The batch window opens from its menu item, maximised, and blocks swipes while open.
TEST_P(BatchWindowEntry, OpensMaximisedFromTheMenu) {
    loginAsSuperUser();
    window->resize(1280, 800);
    item("N17")->trigger();
    QWidget* w = openWindow("TFormplfkgl");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "批量发卡管理(临时卡批量发卡)");
    // The maximised state belongs to the MDI frame around the window, not to the window itself.
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(shared.swipeEnabled, 0);
    snapshot(window.get(), "TFormplfkgl-in-main-window");
    w->close();
    // Read straight after close(), without running the event loop, so swipes must be enabled again
    // during the close.
    EXPECT_EQ(shared.swipeEnabled, 1);
}

VQ_DB_TESTS(BatchWindowEntry);
