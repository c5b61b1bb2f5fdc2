#include "cards/cardloss.h"
#include "cards/gsk.h"
#include "cards/gsqx.h"
#include "tests/cards/carddesk.h"
#include "tests/cards/lifecards.h"
#include "tests/cards/lifewindow.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/dbfixture.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using lifecards::lossFlags;

// The loss windows opened as the operator opens them, with the swipe of the main window.
class LossAndSwipe : public SwipeDesk {};

// A card without a loss-register row (as older data has them) is reported lost through the
// menu: the report creates the row, the swipe refuses the card, the cancellation clears it
// and the swipe starts a ride again.
TEST_P(LossAndSwipe, ReportSwipeCancelSwipe) {
    ridetest::addCard(db(), ridetest::Card{});
    ASSERT_EQ(rowCount("gsb"), 0);

    item("s_fygs")->trigger();
    auto* report = qobject_cast<TFormgsk*>(openWindow("TFormgsk"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), "卡挂失");
    EXPECT_EQ(shared.swipeEnabled, 0);
    EXPECT_EQ(report->focusWidget(), report->Edit3);
    typeText(report->Edit3, "1001");
    pressKey(report->Edit3, Qt::Key_Return);
    EXPECT_EQ(report->Edit2->text(), "张三");
    snapshot(report, "report");
    dialogs.answer(Answer::Yes);
    report->BitBtn1->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"你是否真的要挂失此卡?", "你已成功的挂失了此卡！"}));
    EXPECT_EQ(lossFlags(db(), "1001"), QStringList({"Y"}));
    EXPECT_EQ(lifecards::lossNames(db(), "1001"), QStringList({"张三"}))
        << "the register row carries the holder's name";
    EXPECT_TRUE(report->Edit3->text().isEmpty());
    report->BitBtn2->click();
    EXPECT_EQ(shared.swipeEnabled, 1);

    dialogs.clear();
    swipe("1001");
    EXPECT_EQ(dialogs.messages(), QStringList({"此卡已经挂失!"}));
    EXPECT_TRUE(modalsShown().isEmpty());

    dialogs.clear();
    item("s_fygsqx")->trigger();
    auto* cancel = qobject_cast<TFormgsqx*>(openWindow("TFormgsqx"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->windowTitle(), "挂失取消");
    typeText(cancel->Edit3, "1001");
    snapshot(cancel, "cancel");
    dialogs.answer(Answer::Yes);
    cancel->BitBtn1->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"你是否要取消此卡的挂失", "你已成功的取消了此卡的挂失！"}));
    EXPECT_EQ(lossFlags(db(), "1001"), QStringList({"N"}));
    cancel->close();

    dialogs.clear();
    queuePassword("1234");
    dialogs.modal([](QDialog& d) { swipedesk::click(d, "BitBtn1"); });
    swipe("1001");
    EXPECT_EQ(modalsShown(), QStringList({"TFormmmsr", "TFormfyks"}));
    EXPECT_EQ(card().sfzy, "是") << "the ride started";
}

// Every card life-cycle entry of the menu opens its window, which blocks swipes while open.
TEST_P(LossAndSwipe, EntriesOpenTheirWindows) {
    const struct {
        const char* item;
        const char* formClass;
        const char* caption;
    } entries[] = {
        {"s_fygs", "TFormgsk", "卡挂失"},      {"s_fygsqx", "TFormgsqx", "挂失取消"},
        {"s_fygsbb", "TFormgsbb", "挂失补办"}, {"s_mmxg", "Tdgdwfm", "口令修改"},
        {"s_tkgl", "Tdgdwfmtk", "退卡操作"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.item);
        item(e.item)->trigger();
        QWidget* opened = openWindow(e.formClass);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->windowTitle(), QString::fromUtf8(e.caption));
        EXPECT_EQ(shared.swipeEnabled, 0);
        opened->close();
        EXPECT_EQ(shared.swipeEnabled, 1);
    }
}

VQ_DB_TESTS(LossAndSwipe);

class LossWindows : public CardDeskTest {
protected:
    void SetUp() override {
        CardDeskTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        report = std::make_unique<TFormgsk>();
        cancel = std::make_unique<TFormgsqx>();
    }
    void TearDown() override {
        report.reset();
        cancel.reset();
        CardDeskTest::TearDown();
    }

    std::unique_ptr<TFormgsk> report;
    std::unique_ptr<TFormgsqx> cancel;
};

// The holder's ID number finds the card, and the box then shows the card number, which is
// what the report writes by. Of several cards with one ID number the first issued is taken;
// a card number wins over an ID number. A blank box finds no card, although most cards have
// no ID number.
TEST_P(LossWindows, LookupByNumberOrIdNumber) {
    lifecards::Card a;
    a.khkh = "5001";
    a.sfzh = "110101199001010011";
    lifecards::add(db(), a);
    lifecards::Card b = a;
    b.khkh = "5002";
    b.khmc = "赵六";
    lifecards::add(db(), b);
    lifecards::Card c = a;
    c.khkh = "110101199001010011";
    c.sfzh = "";
    c.khmc = "孙七";
    lifecards::add(db(), c);
    lifecards::Card blank = a;
    blank.khkh = "5004";
    blank.sfzh = "";
    lifecards::add(db(), blank);

    report->show();
    const struct {
        QString typed;
        QString number;
        QString name;
        QStringList messages;
    } cases[] = {
        {"5002", "5002", "赵六", {}},
        {"110101199001010011", "110101199001010011", "孙七", {}},
        {"", "", "", {"不存在此卡号或密码！"}},
        {"  ", "  ", "", {"不存在此卡号或密码！"}},
        {"9999", "9999", "", {"不存在此卡号或密码！"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.clear();
        report->Edit2->clear();
        report->Edit3->setText(c.typed);
        pressKey(report->Edit3, Qt::Key_Return);
        EXPECT_EQ(report->Edit3->text(), c.number);
        EXPECT_EQ(report->Edit2->text(), c.name);
        EXPECT_EQ(dialogs.messages(), c.messages);
    }

    Query gone(db(), "delete from fkb where khkh= :k");
    gone.bind("k", "110101199001010011");
    gone.exec();
    dialogs.answer(Answer::Yes);
    report->Edit3->setText("110101199001010011");
    report->BitBtn1->click();
    EXPECT_EQ(lossFlags(db(), "5001"), QStringList({"Y"})) << "the first card with the ID number";
    EXPECT_EQ(lossFlags(db(), "5002"), QStringList({"N"}));
    EXPECT_EQ(lossFlags(db(), "5004"), QStringList({"N"}));
}

// Each refusal shows its text and changes nothing; No leaves the flag as it was.
TEST_P(LossWindows, RefusalsAndNo) {
    lifecards::Card normal;
    lifecards::add(db(), normal);
    lifecards::Card lost;
    lost.khkh = "5002";
    lost.snr = "S5002";
    lost.gsflag = "Y";
    lifecards::add(db(), lost);
    lifecards::Card unregistered;
    unregistered.khkh = "5003";
    unregistered.snr = "S5003";
    unregistered.gsflag = "";
    lifecards::add(db(), unregistered);

    struct Case {
        LossWindow* window;
        QString typed;
        QList<Answer> answers;
        QStringList shown; // message texts with their captions
    };
    const Case cases[] = {
        {report.get(), "", {}, {"Veloquant:请输入卡号！"}},
        {report.get(), "9999", {}, {"系统:不存在此卡号或密码！"}},
        {report.get(), "5002", {}, {"卡系统:你已经挂失了此卡！"}},
        {report.get(), "5001", {Answer::No}, {"系统:你是否真的要挂失此卡?"}},
        {cancel.get(), "", {}, {"Veloquant:请输入卡号！"}},
        {cancel.get(), "9999", {}, {"系统:不存在此卡号！"}},
        {cancel.get(), "5001", {}, {"系统:此卡没有挂失！"}},
        {cancel.get(), "5003", {}, {"系统:此卡没有挂失！"}},
        {cancel.get(), "5002", {Answer::No}, {"系统:你是否要取消此卡的挂失"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.window->objectName() + " " + c.typed).toStdString());
        dialogs.clear();
        for (Answer a : c.answers)
            dialogs.answer(a);
        c.window->Edit3->setText(c.typed);
        c.window->BitBtn1->click();
        EXPECT_EQ(shownWithCaptions(dialogs), c.shown);
        EXPECT_EQ(lossFlags(db(), "5001"), QStringList({"N"}));
        EXPECT_EQ(lossFlags(db(), "5002"), QStringList({"Y"}));
        EXPECT_TRUE(lossFlags(db(), "5003").isEmpty());
    }
}

// What the change itself tells when the state moved since the window's checks: another desk
// reported or cancelled first, or the card is gone. A card with several register rows has
// them all changed.
TEST_P(LossWindows, ChangesThatFindNothingToChange) {
    lifecards::Card c;
    lifecards::add(db(), c);
    Query extra(db(), "insert into gsb(khkh,gsflag) values(:k,:f)");
    extra.bind("k", "5001").bind("f", "N");
    extra.exec();

    EXPECT_EQ(cancelLossReport(db(), "5001"), LossChange::AlreadySo);
    EXPECT_EQ(reportCardLost(db(), "5001"), LossChange::Changed);
    EXPECT_EQ(lossFlags(db(), "5001"), QStringList({"Y", "Y"}));
    EXPECT_EQ(reportCardLost(db(), "5001"), LossChange::AlreadySo);
    EXPECT_EQ(cancelLossReport(db(), "5001"), LossChange::Changed);
    EXPECT_EQ(lossFlags(db(), "5001"), QStringList({"N", "N"}));
    EXPECT_EQ(reportCardLost(db(), "9999"), LossChange::NoCard);
    EXPECT_EQ(cancelLossReport(db(), "9999"), LossChange::NoCard);
    EXPECT_EQ(rowCount("gsb"), 2) << "no row for a card that does not exist";
}

VQ_DB_TESTS(LossWindows);
