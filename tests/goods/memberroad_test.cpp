#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "shell/global.h"
#include "tests/rental/ridecards.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Goods put on account at the goods desk travel the member road: the next ride adds them to
// its fee, its settlement pays them under its own bill number, and deleting that bill at the
// goods query gives back exactly the goods part.
class GoodsOnTheMemberRoad : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::addBicycle(db());
        ridetest::setCardType(db(), "会员卡", 10, false); // 10 % points, no password
        ridetest::addCard(db(), ridetest::Card{});         // 1001: balance 100, discount 8
        Query item(db(), "insert into js_spmcb(spbh,spmc,dw,dj,sfdz) values(:spbh,:spmc,:dw,:dj,:sfdz)");
        item.bind("spbh", "A01").bind("spmc", "可乐").bind("dw", "瓶").bindMoney("dj", 5).bind("sfdz", "是");
        item.exec();
        globalSettings->strdyr = "否";
        output = std::make_unique<RecordingOutput>();
        loginAsSuperUser();
        dialogs.clear();
    }
    void TearDown() override {
        output.reset();
        MainWindowTest::TearDown();
    }

    static void box(QWidget& w, const char* name, const QString& text) {
        w.findChild<QLineEdit*>(name)->setText(text);
    }
    static void click(QWidget& w, const char* name) { w.findChild<QPushButton*>(name)->click(); }
    void swipe(const QString& text) {
        typeText(window->eiid(), text);
        pressKey(window->eiid(), Qt::Key_Return);
    }
    double card(const char* column) {
        Query q(db(), "select * from fkb where khkh= :k");
        q.bind("k", "1001");
        q.exec();
        return q.next() ? q.number(column) : -1;
    }
    double record(const char* column) {
        Query q(db(), "select * from js_jsmxb where djh= :d");
        q.bind("d", "XH26121600100001");
        q.exec();
        return q.next() ? q.number(column) : -1;
    }

    std::unique_ptr<RecordingOutput> output;
};

TEST_P(GoodsOnTheMemberRoad, OnAccountPaidByTheRideAndGivenBackByTheDeletion) {
    // Two colas on account: 10, and 8 after the card's discount of 8 tenths.
    openEntry("N7");
    QWidget* bill = openWindow("TFormspxhcx");
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(shared.swipeEnabled, 0);
    box(*bill, "Edit1", "1001");
    click(*bill, "BitBtn1");
    box(*bill, "Edit5", "A01");
    pressKey(bill->findChild<QLineEdit*>("Edit5"), Qt::Key_Return);
    box(*bill, "Edit9", "2");
    click(*bill, "BitBtn2");
    dialogs.answer(Answer::Yes);
    click(*bill, "BitBtn8");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要暂时挂账操作吗？");
    bill->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(shared.swipeEnabled, 1);
    EXPECT_EQ(card("ye"), 100) << "on account takes nothing yet";

    // The ride: 41 minutes (6, after the discount of 8 tenths 4.8) plus the goods.
    const QDateTime start = clock.now();
    dialogs.modal([](QDialog& d) {
        ASSERT_EQ(d.objectName(), "TFormfyks");
        click(d, "BitBtn1");
    });
    swipe("1001");
    clock.set(start.addSecs(41 * 60));
    dialogs.modal([](QDialog& d) {
        ASSERT_EQ(d.objectName(), "TFormfyjs");
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit11")->text(), "4.8");
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit14")->text(), "8");
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit15")->text(), "12.8");
        click(d, "BitBtn1");
    });
    swipe("1001");
    EXPECT_DOUBLE_EQ(card("ye"), 87.2);
    EXPECT_DOUBLE_EQ(card("yjf"), 1.28);
    Query lines(db(), "select djh, sfjz from js_spxhmxb");
    lines.exec();
    int paid = 0;
    while (lines.next()) {
        EXPECT_EQ(lines.text("djh"), "XH26121600100001");
        EXPECT_EQ(lines.text("sfjz"), "是");
        ++paid;
    }
    EXPECT_EQ(paid, 1);
    EXPECT_DOUBLE_EQ(record("spzkhje"), 8);

    // The super user deletes the goods at the query: the ride's record keeps only its time
    // fee, the card gets the goods back and loses their points.
    openEntry("N8");
    QWidget* query = openWindow("TFormspxhcxr");
    ASSERT_NE(query, nullptr);
    click(*query, "BitBtn3");
    auto* grid = query->findChild<QueryGrid*>("DBGrid1");
    ASSERT_TRUE(grid->locate("djh", "XH26121600100001"));
    dialogs.answer(Answer::Yes);
    click(*query, "BitBtn4");
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
    EXPECT_DOUBLE_EQ(record("zjer"), 4.8);
    EXPECT_DOUBLE_EQ(record("spzkhje"), 0);
    EXPECT_DOUBLE_EQ(record("xye"), 95.2);
    EXPECT_DOUBLE_EQ(card("ye"), 95.2);
    EXPECT_NEAR(card("yjf"), 0.48, 1e-9);
}

VQ_DB_TESTS(GoodsOnTheMemberRoad);
