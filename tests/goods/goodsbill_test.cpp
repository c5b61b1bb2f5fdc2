#include "goods/spxhcx.h"
#include "platform/grid/querygrid.h"
#include "shell/statuspanels.h"
#include "tests/goods/goodsfixture.h"
#include "tests/support/longnames.h"
#include "tests/support/snapshot.h"
#include "tests/support/typedboxes.h"
#include "tests/support/typing.h"

#include <QDialog>
#include <tuple>

// Entering a goods bill: the card and goods lookups, the line amounts and the line edit.
class GoodsBillEntry : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addCard("80010", "张三", "会员卡", "是", 100, 8, "13900000001", "A1B2");
        addCard("80011", "张小三", "会员卡", "否", 0, 9, "13900000002");
        addItem("A01", "可乐", "瓶", 5, "是");
        addItem("B01", "毛巾", "条", 12, "否");
        window = std::make_unique<TFormspxhcx>();
        window->show();
    }

    void lookUpCard(const QString& text) {
        setBox(*window, "Edit1", text);
        click(*window, "BitBtn1");
    }
    // Looks the goods up by Enter in the number box, types the quantity and adds the line.
    void addLine(const QString& goods, const QString& quantity) {
        setBox(*window, "Edit5", goods);
        pressEnter(*window, "Edit5");
        setBox(*window, "Edit9", quantity);
        click(*window, "BitBtn2");
    }
    struct Line {
        double dj, sl, je, zk, zkhje;
        bool operator==(const Line&) const = default;
    };
    QList<Line> lines() {
        QList<Line> rows;
        Query q(scratch(), "select * from js_spxhmxlsb order by iid");
        q.exec();
        while (q.next())
            rows.append({q.number("dj"), q.number("sl"), q.number("je"), q.number("zk"), q.number("zkhje")});
        return rows;
    }
    QString status(int panel) { return window->findChild<StatusPanels*>("sb1")->text(panel); }

    std::unique_ptr<TFormspxhcx> window;
};

TEST_P(GoodsBillEntry, StartsABillWithItsNumber) {
    EXPECT_EQ(window->windowTitle(), "商品消费管理");
    EXPECT_EQ(boxText(*window, "Edit11"), "2026-12-16");
    EXPECT_EQ(boxText(*window, "Edit12"), "SP26121600100001");
    EXPECT_EQ(boxText(*window, "Edit13"), "10");
    EXPECT_EQ(status(1), "0");
    EXPECT_EQ(status(3), "0");
}

// Number, name and phone match from their beginning, the chip serial only whole; one card
// fills the boxes, several open the picker.
TEST_P(GoodsBillEntry, CardLookup) {
    const struct {
        const char* text;
        const char* card; // "" = no card taken
        bool picker;
        const char* message;
    } cases[] = {{"99", "", false, "没有查询到您需的要会员卡号"},
                 {"A1B2", "80010", false, ""},
                 {"A1B", "", false, "没有查询到您需的要会员卡号"},
                 {"张小", "80011", false, ""},
                 {"139000000", "80011", true, ""},
                 {"8001", "80010", true, ""}};
    for (const auto& c : cases) {
        dialogs.clear();
        if (c.picker) {
            const QString pick = QString::fromUtf8(c.card);
            dialogs.modal([pick](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "查询卡信息");
                auto* grid = control<QueryGrid>(d, "DBGrid1");
                EXPECT_EQ(grid->recordCount(), 2);
                EXPECT_TRUE(grid->locate("khkh", pick));
                click(d, "BitBtn1");
            });
        }
        setBox(*window, "Edit1", "");
        window->findChild<QLineEdit*>("Edit2")->clear();
        lookUpCard(QString::fromUtf8(c.text));
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.message)) << c.text;
        if (*c.card) {
            EXPECT_EQ(boxText(*window, "Edit1"), c.card) << c.text;
            ASSERT_TRUE(window->card().has_value());
            EXPECT_EQ(window->card()->khkh, c.card);
        }
    }
    lookUpCard("80010");
    EXPECT_EQ(boxText(*window, "Edit2"), "张三");
    EXPECT_EQ(boxText(*window, "Edit13"), "8");
    EXPECT_EQ(boxText(*window, "Edit3"), "是");
    EXPECT_EQ(boxText(*window, "Edit4"), "100");
    EXPECT_EQ(boxText(*window, "eklx"), "会员卡");
}

// A line's amount is price × quantity; its amount after discount takes the bill's discount
// only for a discountable item; an empty discount box is no discount. The amount box
// shows what the line will charge and may be typed over.
TEST_P(GoodsBillEntry, LineAmounts) {
    lookUpCard("80010"); // discount 8
    const struct {
        const char* goods;
        const char* quantity;
        const char* discount;
        const char* typedAmount; // nullptr: as computed
        const char* shown;
        Line line;
    } cases[] = {
        {"A01", "2", "8", nullptr, "8", {5, 2, 10, 8, 8}},
        {"B01", "1", "8", nullptr, "12", {12, 1, 12, 10, 12}},
        {"A01", "3", "", nullptr, "15", {5, 3, 15, 10, 15}},
        {"A01", "1.5", "9.5", nullptr, "7.125", {5, 1.5, 7.5, 9.5, 7.125}},
        {"A01", "2", "8", "7", "7", {5, 2, 10, 8, 7}},
    };
    QList<Line> expected;
    for (const auto& c : cases) {
        setBox(*window, "Edit13", QString::fromUtf8(c.discount));
        setBox(*window, "Edit5", c.goods);
        pressEnter(*window, "Edit5");
        setBox(*window, "Edit9", c.quantity);
        EXPECT_EQ(boxText(*window, "Edit14"), QString(c.goods) == "A01" ? "是" : "否");
        if (c.typedAmount)
            setBox(*window, "Edit10", c.typedAmount);
        EXPECT_EQ(boxText(*window, "Edit10"), QString::fromUtf8(c.shown))
            << c.goods << c.quantity << c.discount;
        click(*window, "BitBtn2");
        expected << c.line;
        EXPECT_EQ(lines(), expected) << c.goods << c.quantity << c.discount;
        EXPECT_EQ(boxText(*window, "Edit5"), "") << "the entry is cleared for the next line";
    }
    EXPECT_EQ(status(1), "54.5");
    EXPECT_EQ(status(3), "49.125");
    EXPECT_EQ(window->findChild<QueryGrid*>("DBGrid1")->recordCount(), 5);
}

// Each refusal or value that is not a number or date writes nothing.
TEST_P(GoodsBillEntry, LineRefusals) {
    const struct {
        const char* card;
        const char* date;
        const char* name;
        const char* quantity;
        const char* discount;
        const char* message;
    } cases[] = {{"", "2026-12-16", "可乐", "1", "8", "会员卡号，不能为空"},
                 {"80010", "", "可乐", "1", "8", "日期不能为空"},
                 {"80010", "2026-12-16", "", "1", "8", "商品名称不能为空"},
                 {"80010", "2026-13-01", "可乐", "1", "8", "“2026-13-01”不是有效的日期！"},
                 {"80010", "2026-12-16", "可乐", "一", "8", "“一”不是有效的数字！"},
                 {"80010", "2026-12-16", "可乐", "1", "八折", "“八折”不是有效的数字！"}};
    for (const auto& c : cases) {
        window->findChild<QLineEdit*>("Edit1")->clear();
        if (*c.card)
            lookUpCard(c.card);
        setBox(*window, "Edit11", c.date);
        setBox(*window, "Edit5", "A01");
        setBox(*window, "Edit6", QString::fromUtf8(c.name));
        setBox(*window, "Edit8", "5");
        setBox(*window, "Edit9", QString::fromUtf8(c.quantity));
        setBox(*window, "Edit13", QString::fromUtf8(c.discount));
        click(*window, "BitBtn2");
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(lines().isEmpty()) << c.message;
    }
}

// Typing in the card box after a lookup drops the card: nothing can be entered or posted
// for the typed number with the looked-up card's data.
TEST_P(GoodsBillEntry, TypingInTheCardBoxDropsTheCard) {
    lookUpCard("80010");
    addLine("A01", "1");
    auto* box = window->findChild<QLineEdit*>("Edit1");
    box->setFocus();
    box->end(false);
    typeText(box, "1");
    EXPECT_FALSE(window->card().has_value());
    EXPECT_EQ(boxText(*window, "Edit2"), "");
    EXPECT_EQ(boxText(*window, "Edit4"), "");
    addLine("A01", "1");
    EXPECT_EQ(dialogs.lastMessage(), "是否储值卡不能为空");
    click(*window, "BitBtn6");
    EXPECT_EQ(dialogs.lastMessage(), "是否储值卡不能为空");
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
    EXPECT_EQ(lines().size(), 1);
}

// The line edit changes the one line it was opened on, keeps its discount, and makes its
// amount price × quantity again.
TEST_P(GoodsBillEntry, LineEditChangesOnlyThatLine) {
    lookUpCard("80010");
    addLine("A01", "2"); // 10, after discount 8
    addLine("A01", "2");
    auto* grid = window->findChild<QueryGrid*>("DBGrid1");
    grid->setCurrentRecord(1);
    setBox(*window, "Edit13", "5"); // the bill's discount box changed since
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(boxText(d, "Edit7"), "8");
        EXPECT_EQ(boxText(d, "Edit8"), "10");
        EXPECT_EQ(boxText(d, "Edit6"), "8");
        EXPECT_TRUE(control<QLineEdit>(d, "Edit8")->isReadOnly());
        auto* quantity = control<QLineEdit>(d, "Edit5");
        quantity->clear();
        typeText(quantity, "3");
        EXPECT_EQ(boxText(d, "Edit8"), "15");
        EXPECT_EQ(boxText(d, "Edit6"), "12");
        click(d, "BitBtn1");
    });
    click(*window, "BitBtn4");
    EXPECT_EQ(lines(), (QList<Line>{{5, 2, 10, 8, 8}, {5, 3, 15, 8, 12}}));
    EXPECT_EQ(status(1), "25");
    EXPECT_EQ(status(3), "20");

    // A typed amount after discount is kept; one that is not a number keeps the dialog open.
    grid->setCurrentRecord(0);
    dialogs.modal([&](QDialog& d) {
        setBox(d, "Edit6", "7,5");
        click(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), "“7,5”不是有效的数字！");
        EXPECT_TRUE(d.isVisible());
        setBox(d, "Edit6", "7.5");
        click(d, "BitBtn1");
    });
    click(*window, "BitBtn4");
    EXPECT_EQ(lines(), (QList<Line>{{5, 2, 10, 8, 7.5}, {5, 3, 15, 8, 12}}));

    // A line that cannot be sold keeps the dialog open too.
    dialogs.modal([&](QDialog& d) {
        for (const auto& [box, text, message] :
             {std::tuple{"Edit5", "0", "数量必须大于零！"}, std::tuple{"Edit5", "-10", "数量必须大于零！"},
              std::tuple{"Edit4", "-5", "单价不能小于零！"}, std::tuple{"Edit6", "-1", "金额不能小于零！"},
              std::tuple{"Edit5", "1e20",
                         "“1e20”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"}}) {
            setBox(d, "Edit4", "5");
            setBox(d, "Edit5", "2");
            setBox(d, "Edit6", "7.5");
            setBox(d, box, text);
            click(d, "BitBtn1");
            EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(message)) << box << text;
            EXPECT_TRUE(d.isVisible());
        }
        click(d, "BitBtn2");
    });
    click(*window, "BitBtn4");
    EXPECT_EQ(lines(), (QList<Line>{{5, 2, 10, 8, 7.5}, {5, 3, 15, 8, 12}}));
}

// A goods name a little longer than the box, and one as long as its column, is read from its
// start in the line edit's read-only boxes: its first character whole.
TEST_P(GoodsBillEntry, LineEditShowsALongNameFromItsStart) {
    addItem("C01", "星光牌高级运动毛巾加厚款蓝色大号", "条", 12, "否");
    addItem("C02", longnames::of(db(), "js_spmcb", "spmc"), "条", 12, "否");
    lookUpCard("80010");
    addLine("C01", "1");
    addLine("C02", "1");
    auto* grid = window->findChild<QueryGrid*>("DBGrid1");
    for (int line : {0, 1}) {
        grid->setCurrentRecord(line);
        dialogs.modal([](QDialog& d) {
            expectReadOnlyBoxesShowTheirStart(d, "修改商品消费");
            snapshot(&d, "TFormxgyh-long");
            click(d, "BitBtn2");
        });
        click(*window, "BitBtn4");
    }
}

// Price, quantity and amount of a line are of the sign a sale needs and within what the
// columns hold, on both databases alike; a refused line writes nothing.
TEST_P(GoodsBillEntry, LineNumbersOfTheWrongSignOrSize) {
    const QString tooLarge =
        QStringLiteral("“%1”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！");
    const struct {
        const char* price;
        const char* quantity;
        const char* amount; // typed over the computed one; nullptr: as computed
        QString message;
    } cases[] = {
        {"5", "-10", nullptr, "数量必须大于零！"}, // would credit the card 50
        {"5", "0", nullptr, "数量必须大于零！"},
        {"5", "", nullptr, "数量必须大于零！"},
        {"-5", "2", nullptr, "单价不能小于零！"},
        {"5", "2", "-1", "金额不能小于零！"},
        {"5", "1e20", nullptr, tooLarge.arg("1e20")},
        {"1e20", "1", nullptr, tooLarge.arg("1e20")},
        {"5", "nan", nullptr, tooLarge.arg("nan")},
        {"inf", "1", nullptr, tooLarge.arg("inf")},
        {"5", "2", "1e15", tooLarge.arg("1e15")},
        {"100000000000", "100000", nullptr, tooLarge.arg("10000000000000000")}, // price × quantity
    };
    lookUpCard("80010");
    for (const auto& c : cases) {
        setBox(*window, "Edit5", "A01");
        setBox(*window, "Edit6", "可乐");
        setBox(*window, "Edit8", c.price);
        setBox(*window, "Edit9", c.quantity);
        if (c.amount)
            setBox(*window, "Edit10", c.amount);
        click(*window, "BitBtn2");
        EXPECT_EQ(dialogs.lastMessage(), c.message) << c.price << " " << c.quantity;
        EXPECT_TRUE(lines().isEmpty()) << c.price << " " << c.quantity;
    }
}

// Deleting asks first; a new bill empties the lines and keeps the discount box.
TEST_P(GoodsBillEntry, DeleteLineAndNewBill) {
    lookUpCard("80010");
    addLine("A01", "1");
    addLine("B01", "1");
    dialogs.answer(Answer::No);
    click(*window, "BitBtn3");
    EXPECT_EQ(lines().size(), 2);
    dialogs.answer(Answer::Yes);
    click(*window, "BitBtn3");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要删除选择的这条记录吗？");
    EXPECT_EQ(lines(), (QList<Line>{{12, 1, 12, 10, 12}}));
    EXPECT_EQ(status(1), "12");

    click(*window, "BitBtn5");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(boxText(*window, "Edit1"), "");
    EXPECT_EQ(boxText(*window, "Edit13"), "8");
    EXPECT_EQ(boxText(*window, "Edit12"), "SP26121600100002")
        << "the number shown first stays taken, though nothing was posted";

    addItem("A011", "可乐大瓶", "瓶", 8, "是");
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "商品信息查询");
        auto* grid = control<QueryGrid>(d, "DBGrid1");
        EXPECT_EQ(grid->recordCount(), 2);
        EXPECT_TRUE(grid->locate("spbh", "A011"));
        pressKey(grid, Qt::Key_Return);
    });
    setBox(*window, "Edit5", "A01");
    pressEnter(*window, "Edit5");
    EXPECT_EQ(boxText(*window, "Edit6"), "可乐大瓶");
    EXPECT_EQ(boxText(*window, "Edit8"), "8");

    window->close();
    EXPECT_EQ(scalar("select count(*) as v from js_spxhmxb").toInt(), 0);
}

VQ_DB_TESTS(GoodsBillEntry);
