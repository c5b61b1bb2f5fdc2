#include "platform/grid/querygrid.h"
#include "rental/sgxh.h"
#include "rental/swipe.h"
#include "shell/global.h"
#include "tests/goods/goodsfixture.h"
#include "tests/rental/recordrows.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace recordtest;
using ridetest::addCard;
using ridetest::Card;

// The manual consumption window: the card lookup, the amount after discount, the password by
// the card's type, the save and the receipt it previews, for a member card and a temporary
// card, and what it refuses.
class ManualWindow : public RecordsDbTest {
protected:
    void SetUp() override {
        RecordsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addTemporaryType(db(), 0);
        globalSettings->strdyr = "是";
        globalSettings->strsydw = "快乐车行";
        Card member;
        member.kzk = 8.5;
        member.tell = "13912345678";
        addCard(db(), member); // 1001, 100 in its stored value, password 1234
        addCard(db(), temporaryCard());
        output = std::make_unique<RecordingOutput>();
        window = std::make_unique<TFormsgxh>();
        window->show();
    }
    void TearDown() override {
        window.reset();
        output.reset();
        RecordsDbTest::TearDown();
    }

    void lookUp(const QString& typed) {
        setBox(*window, "Edit1", typed);
        pressEnter(*window, "Edit1");
    }
    void queuePassword(const QString& password) {
        dialogs.modal([password](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormmmsr");
            d.findChild<QLineEdit*>("Edit1")->setText(password);
            d.findChild<QPushButton*>("BitBtn1")->click();
        });
    }
    void typeAmount(const QString& amount) {
        setBox(*window, "Edit6", "");
        typeText(control<QLineEdit>(*window, "Edit6"), amount);
    }
    QString paper(const char* caption) {
        return cellAfter(output->pages.last().text(), QString::fromUtf8(caption));
    }

    std::unique_ptr<RecordingOutput> output;
    std::unique_ptr<TFormsgxh> window;
};

// A phone number or its beginning finds the card; a member card pays by 会员卡 from its value.
TEST_P(ManualWindow, LookupFillsTheBoxes) {
    EXPECT_EQ(window->windowTitle(), "手工消费");
    EXPECT_TRUE(window->rb1->isChecked());
    EXPECT_EQ(boxText(*window, "Edit3"), "10");
    EXPECT_EQ(window->ComboBox1->currentText(), "") << "nothing chosen at first";
    EXPECT_FALSE(window->prt->isVisible());

    lookUp("1391234");
    EXPECT_EQ(boxText(*window, "Edit1"), "1001");
    EXPECT_EQ(boxText(*window, "Edit2"), "张三");
    EXPECT_EQ(boxText(*window, "Edit3"), "8.5");
    EXPECT_EQ(boxText(*window, "Edit4"), "会员卡");
    EXPECT_EQ(boxText(*window, "Edit5"), "100");
    EXPECT_TRUE(window->rb1->isChecked());
    EXPECT_EQ(window->ComboBox1->currentText(), "会员卡");
    EXPECT_FALSE(window->ComboBox1->isEnabled());

    lookUp("T0");
    EXPECT_EQ(boxText(*window, "Edit1"), "T01");
    EXPECT_EQ(boxText(*window, "Edit5"), "0") << "a temporary card pays nothing from its balance";
    EXPECT_TRUE(window->rb2->isChecked());
    EXPECT_EQ(window->ComboBox1->currentText(), "现金");
    EXPECT_TRUE(window->ComboBox1->isEnabled());

    // Both phones begin with 13: the picker offers both, the operator takes the second.
    dialogs.modal([](QDialog& picker) {
        auto* grid = picker.findChild<QueryGrid*>("DBGrid1");
        EXPECT_EQ(grid->recordCount(), 2);
        grid->setCurrentRecord(1);
        picker.findChild<QPushButton*>("BitBtn1")->click();
    });
    lookUp("13");
    EXPECT_EQ(boxText(*window, "Edit1"), "T01");

    lookUp("777");
    EXPECT_EQ(dialogs.lastMessage(), "没有您需要查询的数据 ");
}

// Amount 100 at 8.5 tenths: 85 after discount, asked the password, 85 taken from 100, 8.5
// points, and the receipt previewed with the balances the record keeps.
TEST_P(ManualWindow, MemberCard) {
    lookUp("1001");
    typeAmount("100");
    EXPECT_EQ(boxText(*window, "Edit7"), "85");
    setBox(*window, "Edit8", "饮料");
    snapshot(window.get(), "filled");
    queuePassword("1234");
    click(*window, "BitBtn1");

    EXPECT_EQ(dialogs.lastMessage(), "消费成功！");
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 15);
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "yjf"), 8.5);
    ASSERT_EQ(output->pages.size(), 1);
    EXPECT_EQ(output->pages.last().kind, "preview");
    EXPECT_TRUE(output->pages.last().text().contains("手工消费单"));
    EXPECT_TRUE(output->pages.last().text().contains("快乐车行"));
    EXPECT_EQ(paper("卡号"), "1001");
    EXPECT_EQ(paper("姓名"), "张三");
    EXPECT_EQ(paper("卡类型"), "会员卡");
    EXPECT_EQ(paper("卡折扣"), "8.5");
    EXPECT_EQ(paper("消费金额"), "100");
    EXPECT_EQ(paper("优惠后金额"), "85");
    EXPECT_EQ(paper("收款方式"), "会员卡");
    EXPECT_EQ(paper("消费前卡中金额"), "100");
    EXPECT_EQ(paper("消费后卡中金额"), "15");
    EXPECT_EQ(paper("操作员"), "管理员");

    for (const char* emptied : {"Edit1", "Edit2", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"})
        EXPECT_EQ(boxText(*window, emptied), "") << emptied;
    EXPECT_EQ(boxText(*window, "Edit3"), "10");
    EXPECT_TRUE(window->rb1->isChecked()) << "the kind and the method stay";
    EXPECT_EQ(window->ComboBox1->currentText(), "会员卡");
}

// A temporary card asks no password, pays at the desk by the method chosen, keeps its
// balance; its receipt shows no balance after.
TEST_P(ManualWindow, TemporaryCard) {
    lookUp("T01");
    window->ComboBox1->setCurrentText("微信");
    typeAmount("40");
    EXPECT_EQ(boxText(*window, "Edit7"), "40");
    click(*window, "BitBtn1");

    EXPECT_EQ(dialogs.lastMessage(), "消费成功！");
    EXPECT_DOUBLE_EQ(cardNumber(db(), "T01", "ye"), 30);
    EXPECT_EQ(recordText(db(), "XH26121600100001", "skfs"), "微信");
    EXPECT_EQ(recordText(db(), "XH26121600100001", "kbz"), "否");
    ASSERT_EQ(output->pages.size(), 1);
    EXPECT_EQ(paper("卡号"), "T01");
    EXPECT_EQ(paper("优惠后金额"), "40");
    EXPECT_EQ(paper("收款方式"), "微信");
    EXPECT_EQ(paper("消费前卡中金额"), "0");
    EXPECT_EQ(paper("消费后卡中金额"), "0");
}

// Each refusal is told and nothing is written or previewed.
TEST_P(ManualWindow, Refusals) {
    const auto tried = [&](const std::function<void()>& arrange, const QString& told) {
        SCOPED_TRACE(told.toStdString());
        dialogs.clear();
        lookUp("1001");
        typeAmount("10");
        arrange();
        click(*window, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), told);
        EXPECT_EQ(rowCount("js_jsmxb"), 0);
        EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 100);
        EXPECT_TRUE(output->pages.isEmpty());
    };
    tried([&] { queuePassword("9999"); }, kWrongCardPasswordMessage);
    tried([&] { setBox(*window, "Edit6", "0"); }, kManualAmountMessage);
    tried([&] { setBox(*window, "Edit7", "-5"); }, kManualDiscountedMessage);
    tried([&] { setBox(*window, "Edit7", "200"); }, "卡中金额不足付本次消费金额，请先充值！");
    tried([&] { setBox(*window, "Edit1", "4711"); }, kManualCardUnknownMessage.arg("4711"));
    tried([&] { rideFrom(db(), "1001", startedAt); }, kManualRidingMessage);
    Query idle(db(), "update fkb set sfzy= :s where khkh= :k");
    idle.bind("s", "否").bind("k", "1001");
    idle.exec();

    // A cancelled password prompt stops silently.
    dialogs.clear();
    lookUp("1001");
    typeAmount("10");
    dialogs.modal([](QDialog& d) { d.findChild<QPushButton*>("BitBtn2")->click(); });
    click(*window, "BitBtn1");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
}

// Printing on swipe off: no receipt, and the buffer stays as it was.
TEST_P(ManualWindow, NoReceiptWhenPrintingIsOff) {
    globalSettings->strdyr = "否";
    lookUp("T01");
    typeAmount("5");
    click(*window, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "消费成功！");
    EXPECT_TRUE(output->pages.isEmpty());
    Query buffer(scratch(), "select count(*) as n from tb_fyjsbb");
    buffer.exec();
    buffer.next();
    EXPECT_EQ(buffer.integer("n"), 0);
}

// The amount boxes take a number's keys and drop the others without a sound.
TEST_P(ManualWindow, AmountKeys) {
    lookUp("1001");
    typeAmount("1a2.5x");
    EXPECT_EQ(boxText(*window, "Edit6"), "12.5");
    EXPECT_EQ(boxText(*window, "Edit7"), "10.625");
    EXPECT_EQ(dialogs.beeps(), 0);
    // An amount that is no number leaves the amount after discount as it was.
    setBox(*window, "Edit6", "-");
    EXPECT_EQ(boxText(*window, "Edit7"), "10.625");
    auto* amount = control<QLineEdit>(*window, "Edit6");
    pressKey(amount, Qt::Key_A, Qt::ControlModifier);
    typeText(amount, "20");
    EXPECT_EQ(boxText(*window, "Edit6"), "20") << "Ctrl+A selects the amount for the new one";
    pressKey(amount, Qt::Key_Home);
    pressKey(amount, Qt::Key_Delete);
    EXPECT_EQ(boxText(*window, "Edit6"), "0");
}

VQ_DB_TESTS(ManualWindow);
