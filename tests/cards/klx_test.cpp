#include "platform/db/query.h"
#include "platform/grid/tablegrid.h"
#include "tests/cards/cardrows.h"
#include "tests/support/gridhelper.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QPushButton>
#include <QTest>

namespace {
QString yesNo(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

// The card-type window opened from its menu entry, worked as the operator does.
class CardTypesWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        form = openAsSuperUser("s_fylx", "TFormklx");
        ASSERT_NE(form, nullptr);
        grid = form->findChild<TableGrid*>("DBGrid1");
        ASSERT_NE(grid, nullptr);
    }

    void click(const char* button) { form->findChild<QPushButton*>(button)->click(); }

    // The stored rows as "name jfl zk sfymm sfczk", in list order.
    QStringList stored() {
        QStringList rows;
        Query q(db(), "select * from fyklxb order by iid");
        q.exec();
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(q.text("klx"))
                        .arg(q.number("jfl"))
                        .arg(q.number("zk"))
                        .arg(yesNo(q.flag("sfymm")))
                        .arg(yesNo(q.flag("sfczk")));
        return rows;
    }

    void addCard(const char* khkh, const char* klx, double kzk) { addCardOfType(db(), khkh, klx, kzk); }
    double discount(const char* khkh) { return cardDiscount(db(), khkh); }

    QWidget* form = nullptr;
    TableGrid* grid = nullptr;
};

TEST_P(CardTypesWindow, ShowsTheTypesInTheirOrder) {
    EXPECT_EQ(form->windowTitle(), "会员类型设置");
    EXPECT_EQ(gridtest::titles(*grid),
              QStringList({"会员类型", "积分率(%)", "折扣(如：7.5折)", "是否要密码", "是否储值卡"}));
    EXPECT_EQ(gridtest::column(*grid, "klx"),
              QStringList({"次数卡", "年卡", "半年卡", "季卡", "月卡", "会员卡"}));
    EXPECT_EQ(grid->state(), TableGrid::State::Browse);
    snapshot(form, "TFormklx");
}

// A new type typed into the grid and saved: the data module's check decides.
TEST_P(CardTypesWindow, SaveCheckThroughTheGrid) {
    const struct {
        const char* klx; // nullptr: the name cell is left alone
        const char* jfl;
        const char* zk;
        const char* message;
        const char* row; // the stored row, or nullptr when refused
    } cases[] = {
        {nullptr, "5", "8", "会员类型不能为空！", nullptr},
        {"", "5", "8", "会员类型不能为空！", nullptr},
        {"VIP卡", "", "", "", "VIP卡 0 10 false false"}, // defaults: no points, no discount
        {"白金卡", "3", "7.5", "", "白金卡 3 7.5 false false"},
        {"会员卡", "", "", "会员类型相同不能保存！", nullptr},
        {"vip卡", "1", "9", "会员类型相同不能保存！", nullptr}, // names compare without case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klx ? c.klx : "(no name)");
        dialogs.clear();
        const QStringList before = stored();
        click("spSkinButton1");
        ASSERT_EQ(grid->state(), TableGrid::State::Insert);
        EXPECT_EQ(grid->currentField(), "klx");
        const int row = grid->currentRecord();
        if (c.klx)
            gridtest::type(*grid, row, "klx", c.klx);
        if (*c.jfl)
            gridtest::type(*grid, row, "jfl", c.jfl);
        if (*c.zk)
            gridtest::type(*grid, row, "zk", c.zk);
        click("spSkinButton3");
        if (c.row) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_EQ(stored(), before + QStringList{c.row});
            EXPECT_EQ(grid->state(), TableGrid::State::Browse);
            EXPECT_EQ(grid->text("klx"), c.klx);
        } else {
            EXPECT_EQ(dialogs.messages(), QStringList{c.message});
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(grid->state(), TableGrid::State::Insert) << "the row stays for mending";
            pressKey(grid, Qt::Key_Escape);
            EXPECT_EQ(grid->state(), TableGrid::State::Browse);
        }
    }
    EXPECT_EQ(grid->recordCount(), 8);
}

TEST_P(CardTypesWindow, SaveRemovesTypesSavedWithoutAName) {
    Query unnamed(db(), "insert into fyklxb (klx) values (:klx)");
    unnamed.bind("klx", "");
    unnamed.exec();
    grid->reopen();
    click("spSkinButton3"); // nothing being edited: nothing done
    EXPECT_EQ(rowCount("fyklxb"), 7);

    gridtest::type(*grid, 5, "zk", "9.5");
    click("spSkinButton3");
    EXPECT_EQ(stored().mid(5), QStringList({"会员卡 0 9.5 true true"}));
}

// Enter goes name -> points rate -> discount -> stored value; from there it starts a new type.
TEST_P(CardTypesWindow, EnterMovesToTheNextCellToFill) {
    click("spSkinButton1");
    gridtest::type(*grid, 6, "klx", "学生卡"); // typed, then Enter
    EXPECT_EQ(grid->currentField(), "jfl");
    pressKey(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentField(), "zk");
    pressKey(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentField(), "sfczk");
    grid->focusField("sfymm");
    pressKey(grid, Qt::Key_Enter);
    EXPECT_EQ(grid->currentField(), "sfczk");
    pressKey(grid, Qt::Key_Return);
    EXPECT_EQ(stored().last(), "学生卡 0 10 false false");
    EXPECT_EQ(grid->state(), TableGrid::State::Insert);
    EXPECT_EQ(grid->currentRecord(), 7);
    EXPECT_EQ(grid->currentField(), "klx");
}

// A check-box cell is written at once, by a click anywhere in it or by Space.
TEST_P(CardTypesWindow, CheckBoxCellsTakeEffectAtOnce) {
    const QModelIndex password = grid->model()->index(1, grid->columnOf("sfymm"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(password).center());
    EXPECT_EQ(stored()[1], "年卡 0 10 false true");
    EXPECT_EQ(grid->state(), TableGrid::State::Browse);
    EXPECT_EQ(grid->currentRecord(), 1);

    grid->setFocus();
    grid->focusField("sfczk");
    pressKey(grid, Qt::Key_Space);
    EXPECT_EQ(stored()[1], "年卡 0 10 false false");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(password).center());
    EXPECT_EQ(stored()[1], "年卡 0 10 true false");

    // A new type cannot be written before it has its name: the click is kept, pending.
    click("spSkinButton1");
    const QModelIndex fresh = grid->model()->index(6, grid->columnOf("sfczk"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(fresh).center());
    EXPECT_EQ(dialogs.lastMessage(), "会员类型不能为空！");
    EXPECT_EQ(rowCount("fyklxb"), 6);
    EXPECT_EQ(grid->state(), TableGrid::State::Insert);
    EXPECT_TRUE(grid->flag("sfczk"));

    // Nor can the cursor leave it for another row's check box: that one stays as it is.
    dialogs.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(password).center());
    EXPECT_EQ(dialogs.messages(), QStringList{"会员类型不能为空！"});
    EXPECT_EQ(stored()[1], "年卡 0 10 true false");
    EXPECT_EQ(grid->currentRecord(), 6);
}

TEST_P(CardTypesWindow, DeleteAsksWithTheTypeName) {
    addCard("1", "半年卡", 10);
    grid->setCurrentRecord(2);
    dialogs.answer(Answer::No);
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要删除会员类型为：半年卡的记录吗？");
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(rowCount("fyklxb"), 6);

    dialogs.answer(Answer::Yes);
    click("spSkinButton2");
    EXPECT_EQ(gridtest::column(*grid, "klx"), QStringList({"次数卡", "年卡", "季卡", "月卡", "会员卡"}));
    EXPECT_EQ(grid->text("klx"), "季卡");
    EXPECT_EQ(rowCount("fkb"), 1) << "its cards stay";
}

// Saved discounts reach the issued cards only through the push button.
TEST_P(CardTypesWindow, DiscountPushFromTheButton) {
    addCard("1", "会员卡", 10);
    addCard("2", "年卡", 9);
    gridtest::type(*grid, 5, "zk", "8.5");
    click("spSkinButton3");
    EXPECT_EQ(discount("1"), 10);

    dialogs.answer(Answer::No);
    click("spSkinButton4");
    EXPECT_EQ(dialogs.messages(), QStringList{"您确定要更新吗？"});
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(discount("1"), 10);

    dialogs.answer(Answer::Yes);
    click("spSkinButton4");
    EXPECT_EQ(dialogs.lastMessage(), "更新成功！");
    EXPECT_EQ(discount("1"), 8.5);
    EXPECT_EQ(discount("2"), 10);
}

VQ_DB_TESTS(CardTypesWindow);
