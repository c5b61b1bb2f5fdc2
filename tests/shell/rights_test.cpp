#include "platform/grid/querygrid.h"
#include "shell/yhsqgl.h"
#include "tests/support/gridhelper.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The rights window opened from its menu item, worked as the operator does.
class RightsWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addOperator("op1", "张三", "1", "002");
        addOperator("op2", "李四", "1", "003");
        grant("op2", "s_fycz");
        form = qobject_cast<Tyhsqglfm*>(openAsSuperUser("s_sqgl", "Tyhsqglfm"));
        ASSERT_NE(form, nullptr);
    }

    // The list gets the focus, as a click or Tab into it gives.
    static void enter(QWidget* list) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(list, &in);
    }

    static int rowOf(const DataGrid& grid, const char* field, const char* value) {
        for (int r = 0; r < grid.recordCount(); ++r)
            if (grid.textAt(r, field) == value)
                return r;
        ADD_FAILURE() << "no row " << value;
        return -1;
    }

    // Enters the list and double-clicks the row.
    static void doubleClick(QueryGrid* grid, int row) {
        enter(grid);
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    void chooseCode(const QString& code) { form->ComboBox1->setEditText(code); }

    qint64 catalogueRows() { return rowCount("fcd") + rowCount("scd"); }

    // Enabled state of 授权, 全部授权, 撤消, 全部撤消 as "1100".
    QString buttons() const {
        QString state;
        for (QPushButton* b : {form->BitBtn1, form->BitBtn2, form->BitBtn3, form->BitBtn4})
            state += b->isEnabled() ? u'1' : u'0';
        return state;
    }

    QString redLabel() const {
        for (const char* name : {"Label1", "Label2", "Label3"})
            if (form->findChild<QLabel*>(name)->styleSheet().contains("red"))
                return name;
        return {};
    }

    Tyhsqglfm* form = nullptr;
};

TEST_P(RightsWindow, OpensOnTheFirstOperator) {
    EXPECT_EQ(form->windowTitle(), "用户授权管理");
    EXPECT_EQ(form->ComboBox1->currentText(), "admin");
    EXPECT_EQ(form->ComboBox1->count(), 3);
    EXPECT_EQ(form->ComboBox1->itemText(2), "op2");
    EXPECT_EQ(form->Edit1->text(), "管理员");
    EXPECT_EQ(form->DBGrid1->recordCount(), rowCount("fcd"));
    EXPECT_EQ(form->DBGrid1->text("ownercname"), "基础数据管理");
    EXPECT_EQ(gridtest::column(*form->DBGrid2, "funccname").first(), "收费项目设置");
    EXPECT_EQ(form->DBGrid3->recordCount(), catalogueRows()) << "the super user holds every right";
    EXPECT_EQ(buttons(), "0000");
    EXPECT_EQ(shared.swipeEnabled, 0);
    snapshot(form, "Tyhsqglfm");
}

// Which buttons entering a list enables, and the caption that turns red.
TEST_P(RightsWindow, EnteringTheListsAsATable) {
    const struct {
        const char* code;
        QueryGrid* Tyhsqglfm::*list;
        const char* buttons;
        const char* red;
    } cases[] = {
        {"", &Tyhsqglfm::DBGrid1, "0000", "Label1"}, // no code: granting stays off
        {"", &Tyhsqglfm::DBGrid2, "0000", "Label2"},    {"", &Tyhsqglfm::DBGrid3, "0011", "Label3"},
        {"op1", &Tyhsqglfm::DBGrid1, "1100", "Label1"}, {"op1", &Tyhsqglfm::DBGrid3, "0011", "Label3"},
        {"op1", &Tyhsqglfm::DBGrid2, "1100", "Label2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + (form->*c.list)->objectName().toStdString());
        if (!*c.code) {
            // A window opened afresh, its code box emptied.
            openEntry("s_sqgl");
            form = qobject_cast<Tyhsqglfm*>(openWindow("Tyhsqglfm"));
            chooseCode("");
        } else {
            chooseCode(c.code);
        }
        enter(form->*c.list);
        EXPECT_EQ(buttons(), c.buttons);
        EXPECT_EQ(redLabel(), c.red);
    }
}

TEST_P(RightsWindow, DoubleClickWithoutACodeIsRefused) {
    chooseCode("");
    doubleClick(form->DBGrid1, 0);
    EXPECT_EQ(dialogs.messages(), QStringList({"没有选择权限等级，操作无效!"}));
    EXPECT_EQ(dialogs.shown().last().caption, "提示");
    doubleClick(form->DBGrid2, 0);
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(rowCount("yhqxb"), catalogueRows() + 1) << "nothing granted";
}

// A group granted by double-click or button, twice: its row and its items' rows, one each.
TEST_P(RightsWindow, GrantingAGroupTwiceKeepsOneRowPerName) {
    form->ComboBox1->lineEdit()->selectAll();
    typeText(form->ComboBox1->lineEdit(), "op1");
    EXPECT_EQ(form->Edit1->text(), "张三");
    const int members = rowOf(*form->DBGrid1, "ownerename", "s_hykgl");
    form->DBGrid1->setCurrentRecord(members);
    const QStringList items = gridtest::column(*form->DBGrid2, "funccname");
    doubleClick(form->DBGrid1, members);
    enter(form->DBGrid1);
    form->BitBtn1->click();
    QStringList expected{"s_hykgl"};
    for (int r = 0; r < form->DBGrid2->recordCount(); ++r)
        expected << form->DBGrid2->textAt(r, "funcename");
    QStringList got = grantsOf("op1");
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(gridtest::column(*form->DBGrid3, "funccname").first(), "会员卡管理");
    EXPECT_EQ(form->DBGrid3->recordCount(), items.size() + 1) << "only the chosen operator's rows";
    EXPECT_EQ(grantsOf("op2"), QStringList({"s_fycz"}));
}

// One item, by double-click or by 授权 while the item list was entered last: with its group.
TEST_P(RightsWindow, GrantingAnItemGrantsItsGroup) {
    chooseCode("op1");
    form->DBGrid1->setCurrentRecord(rowOf(*form->DBGrid1, "ownerename", "s_hykgl"));
    doubleClick(form->DBGrid2, rowOf(*form->DBGrid2, "funcename", "s_blxk"));
    EXPECT_EQ(grantsOf("op1"), QStringList({"s_hykgl", "s_blxk"}));
    form->DBGrid2->setCurrentRecord(rowOf(*form->DBGrid2, "funcename", "s_fycz"));
    form->BitBtn1->click();
    EXPECT_EQ(grantsOf("op1"), QStringList({"s_blxk", "s_hykgl", "s_fycz"}));
    EXPECT_EQ(gridtest::column(*form->DBGrid3, "funccname"),
              QStringList({"办理新卡(单个)", "会员卡管理", "会员充值"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Grant all, for the code typed with blanks around it: one row per group and item, nothing
// else of that operator, the others' rows as they were.
TEST_P(RightsWindow, GrantAllReplacesTheOperatorsRows) {
    grant("op1", "stray");
    chooseCode(" op1 ");
    enter(form->DBGrid1);
    form->BitBtn2->click();
    EXPECT_EQ(grantsOf("op1").size(), catalogueRows());
    EXPECT_FALSE(grantsOf("op1").contains("stray"));
    EXPECT_EQ(grantsOf("op2"), QStringList({"s_fycz"}));
    EXPECT_EQ(form->DBGrid3->recordCount(), catalogueRows());
}

// Revoking: the buttons keep the super user's rights, a double-click does not.
TEST_P(RightsWindow, RevokeAsATable) {
    grant("op1", "s_blxk");
    grant("op1", "s_fycz");
    const struct {
        const char* code;
        const char* button; // nullptr: double-click the first granted row
        const char* message;
        int removed; // rows of that operator deleted
    } cases[] = {
        {"admin", "BitBtn3", "超级用户不能修改!", 0},
        {" Admin", "BitBtn4", "超级用户不能修改!", 0},
        {"admin", nullptr, "", 1},
        {"op1", "BitBtn3", "", 1},
        {"op1 ", "BitBtn4", "用户权限删除成功！", 1}, // the code typed with a blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.button ? c.button : " double-click"));
        dialogs.clear();
        chooseCode(c.code);
        const qint64 before = grantsOf(QString(c.code).trimmed()).size();
        if (c.button) {
            enter(form->DBGrid3);
            form->findChild<QPushButton*>(c.button)->click();
        } else {
            doubleClick(form->DBGrid3, 0);
        }
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_EQ(grantsOf(QString(c.code).trimmed()).size(), before - c.removed);
        EXPECT_EQ(form->DBGrid3->recordCount(), before - c.removed);
    }
    EXPECT_EQ(grantsOf("op2"), QStringList({"s_fycz"}));
}

TEST_P(RightsWindow, CodeWithoutAnOperatorShowsNothing) {
    chooseCode("nobody");
    EXPECT_EQ(form->Edit1->text(), "");
    EXPECT_EQ(form->DBGrid3->recordCount(), 0);
    EXPECT_TRUE(form->DBGrid3->isOpen());
}

VQ_DB_TESTS(RightsWindow);
