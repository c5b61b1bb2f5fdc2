#include "shell/dialog.h"
#include "shell/operators.h"
#include "tests/shell/operatorsfixture.h"
#include "tests/support/failingwrites.h"
#include "tests/support/typedboxes.h"
#include "tests/support/typing.h"

#include <QAction>
#include <QApplication>

// The password dialog of a save on its own: what the box keeps of the keys and what the
// caller gets.
TEST(OperatorPasswordDialog, KeysAndResultAsATable) {
    const struct {
        const char* keys;   // typed key by key
        const char* pasted; // put into the box without keys (nullptr: nothing)
        bool confirm;       // 确定, else 取消
        std::optional<QString> password;
        int refusals; // "密码为数字，且最大长度为7位" shown
    } cases[] = {
        {"1234", nullptr, true, "1234", 0},         {"1a2", nullptr, true, "12", 1},
        {"123456789", nullptr, true, "1234567", 0}, // seven digits at most
        {"1234", nullptr, false, std::nullopt, 0},  // left: nothing, whatever was typed
        {"", nullptr, true, std::nullopt, 0},       // confirmed empty: nothing
        {"", "12ab", true, std::nullopt, 1},        // pasted letters are refused too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedDialogs dialogs;
        dialogs.modal([&](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>("Edit1");
            EXPECT_EQ(box->echoMode(), QLineEdit::Password);
            typeText(box, c.keys);
            if (c.pasted)
                box->setText(c.pasted);
            d.findChild<QPushButton*>(c.confirm ? "BitBtn1" : "BitBtn2")->click();
        });
        EXPECT_EQ(askOperatorPassword(nullptr), c.password);
        EXPECT_EQ(dialogs.messages().count("密码为数字，且最大长度为7位"), c.refusals);
    }
}

TEST(OperatorPasswordDialog, EnterConfirmsOnlyWithDigitsTyped) {
    ScriptedDialogs dialogs;
    dialogs.modal([](QDialog& d) {
        auto* box = d.findChild<QLineEdit*>("Edit1");
        pressKey(box, Qt::Key_Return);
        EXPECT_EQ(d.result(), 0) << "Enter in an empty box does nothing";
        typeText(box, "75");
        pressKey(box, Qt::Key_Return);
    });
    EXPECT_EQ(askOperatorPassword(nullptr), "75");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

class OperatorsWindow : public OperatorsWindowTest {};

TEST_P(OperatorsWindow, OpensReadyToTakeANewOperator) {
    addOperator("op1", "张三", "123", "002");
    openAs();
    EXPECT_EQ(form->windowTitle(), "用户管理");
    EXPECT_EQ(gridtest::titles(*form->DBGrid1), QStringList({"用户代码", "用户姓名", "用户ID"}));
    EXPECT_EQ(gridtest::column(*form->DBGrid1, "dm"), QStringList({"admin", "op1", ""}));
    EXPECT_EQ(form->DBGrid1->state(), TableGrid::State::Insert);
    EXPECT_FALSE(form->DBEdit1->isReadOnly());
    EXPECT_FALSE(form->DBEdit2->isReadOnly());
    EXPECT_EQ(shared.swipeEnabled, 0);
    snapshot(form, "Tuserfm");

    // Leaving the empty row for another drops it; closing at once writes nothing.
    clickOperator("op1");
    EXPECT_EQ(form->DBGrid1->state(), TableGrid::State::Browse);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    click("BitBtn7");
    EXPECT_EQ(openWindow("Tuserfm"), nullptr);
    EXPECT_EQ(shared.swipeEnabled, 1);
    EXPECT_EQ(stored(), QStringList({"admin 管理员 001", "op1 张三 002"}));
}

// A new operator typed into the boxes and saved: the checks in their order, then the password.
TEST_P(OperatorsWindow, SaveOfANewOperatorAsATable) {
    openAs();
    const struct {
        const char* code;
        const char* name;
        const char* id;       // typed key by key through the id box's filter
        const char* password; // nullptr: no dialog expected; "" confirmed empty
        bool cancel;          // the dialog left with 取消
        const char* message;
        const char* caption;
        const char* row; // the operator written, or nullptr
    } cases[] = {
        {"", "张三", "002", nullptr, false, "请输入用户代号!", "提示", nullptr},
        {"   ", "张三", "002", nullptr, false, "请输入用户代号!", "提示", nullptr},
        {"op1", "", "002", nullptr, false, "请输入用户姓名!", "提示", nullptr},
        {"op1", "张三", "", nullptr, false, "请输入用户ID号!", "提示", nullptr},
        {"op1", "张三", "02", nullptr, false, "输入用户ID号长度应为3位!", "提示", nullptr},
        {"op1", "张三", "0-2", nullptr, false, "用户ID号只能是3位数字!", "提示", nullptr},
        {"op1", "张三", "0a2", nullptr, false, "输入用户ID号长度应为3位!", "提示", nullptr},
        {"op1", "张三", "001", nullptr, false, "用户ID不能重复！", "Veloquant", nullptr},
        {"op1", "张三", "002", "123", true, "", "", nullptr},
        {"op1", "张三", "002", "", false, "", "", nullptr},
        {"ADMIN", "张三", "002", "123", false, "用户重复，请重新输入!", "提示", nullptr},
        {" op1 ", "张三", "002", "123", false, "", "", "op1 张三 002"},
        {"op2", "李四", "002", nullptr, false, "用户ID不能重复！", "Veloquant", nullptr},
        {"op2", "李四", "003", "9876543", false, "", "", "op2 李四 003"},
    };
    QStringList expected = stored();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.id);
        reopen();
        dialogs.clear();
        fill(c.code, c.name, c.id);
        if (c.password)
            queuePassword(c.password, !c.cancel);
        click("BitBtn5");
        if (c.row)
            expected << c.row;
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        if (*c.message) {
            EXPECT_EQ(dialogs.shown().last().caption, c.caption);
        }
        if (c.row) {
            EXPECT_TRUE(passwordIs(QString(c.code).trimmed(), c.password));
            EXPECT_EQ(form->DBGrid1->state(), TableGrid::State::Browse);
            EXPECT_TRUE(form->DBEdit1->isReadOnly()) << "back to browsing";
        } else if (QString(c.message) != "用户重复，请重新输入!") {
            EXPECT_EQ(form->DBGrid1->state(), TableGrid::State::Insert) << "the row stays for mending";
        } else {
            EXPECT_EQ(form->DBGrid1->state(), TableGrid::State::Browse) << "a refused write gives the row up";
        }
    }
}

TEST_P(OperatorsWindow, EnterRunsThroughTheBoxesAndSaves) {
    openAs();
    QApplication::setActiveWindow(window.get());
    typeText(form->DBEdit1, "op1");
    pressKey(form->DBEdit1, Qt::Key_Return);
    EXPECT_TRUE(form->DBEdit2->hasFocus());
    typeText(form->DBEdit2, "张三");
    pressKey(form->DBEdit2, Qt::Key_Return);
    EXPECT_TRUE(form->DBEdit3->hasFocus());
    typeText(form->DBEdit3, "002");
    queuePassword("55");
    pressKey(form->DBEdit3, Qt::Key_Return);
    EXPECT_EQ(stored().last(), "op1 张三 002");
    EXPECT_TRUE(passwordIs("op1", "55"));
}

// The boxes take no more characters than the operator's columns hold, on both databases (the
// code is compared without case: PostgreSQL would have taken a longer one), and what they took
// is stored.
TEST_P(OperatorsWindow, BoxesHoldTheirColumnsAndWhatTheyTookIsStored) {
    openAs();
    expectBoxesHoldTheirColumns(*form, {{"DBEdit1", "userk.dm", 7, u'q'},
                                        {"DBEdit2", "userk.loginuser", 10, u'张'},
                                        {"DBEdit3", "userk.userid", 3, u'7'}});
    queuePassword("55");
    click("BitBtn5");
    EXPECT_EQ(stored().last(), "qqqqqqq 张张张张张张张张张张 777");
}

// A change asks the password again: left, the old one stays; given, it replaces it.
TEST_P(OperatorsWindow, ChangeKeepsOrReplacesThePassword) {
    addOperator("op1", "张三", "123", "002");
    addOperator("op2", "李四", "456", "003");
    openAs();
    const struct {
        const char* name;
        const char* id;
        const char* password;
        bool cancel;
        const char* message;
        const char* row;
        const char* passwordAfter;
    } cases[] = {
        {"张三丰", "002", "", true, "", "op1 张三丰 002", "123"},
        {"张三", "002", "", false, "", "op1 张三 002", "123"},
        {"张三", "002", "777", false, "", "op1 张三 002", "777"},
        {"张三", "003", nullptr, false, "用户ID不能重复！", "op1 张三 002", "777"}, // checked on change too
        {"张三", "004", "", true, "", "op1 张三 004", "777"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string("/") + c.id);
        reopen();
        dialogs.clear();
        clickOperator("op1");
        click("BitBtn2");
        retype(form->DBEdit2, c.name);
        retype(form->DBEdit3, c.id);
        if (c.password)
            queuePassword(c.password, !c.cancel);
        click("BitBtn5");
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_EQ(stored()[1], c.row);
        EXPECT_EQ(stored()[2], "op2 李四 003");
        EXPECT_TRUE(passwordIs("op1", c.passwordAfter));
        EXPECT_TRUE(passwordIs("op2", "456"));
    }
}

// A code changed in the window takes the operator's grants along, so that they are neither
// lost nor left for a later operator with the old code.
TEST_P(OperatorsWindow, CodeChangeTakesTheGrantsAlong) {
    addOperator("op1", "张三", "123", "002");
    grant("op1", "s_blxk");
    grant("op1", "s_fycz");
    openAs();
    clickOperator("op1");
    click("BitBtn2");
    retype(form->DBEdit1, "op5");
    queuePassword("", false);
    click("BitBtn5");
    EXPECT_EQ(stored()[1], "op5 张三 002");
    EXPECT_EQ(grantsOf("op5"), QStringList({"s_blxk", "s_fycz"}));
    EXPECT_TRUE(grantsOf("op1").isEmpty());
    EXPECT_TRUE(passwordIs("op5", "123"));
}

// The operator reads the failure in Chinese; the database's own words are in the details.
TEST_P(OperatorsWindow, FailedSaveReportsTheFailureWithTheDatabasesReasonInTheDetails) {
    openAs();
    fill("op1", "张三", "002");
    queuePassword("123");
    {
        FailingWrites failing(db(), "userk");
        click("BitBtn5");
    }
    EXPECT_EQ(dialogs.lastMessage(), "数据库操作失败，请核对数据后重试！");
    EXPECT_TRUE(dialogs.shown().last().details.contains("injected failure"))
        << dialogs.shown().last().details.toStdString();
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(form->DBGrid1->state(), TableGrid::State::Browse) << "the refused row is given up";
}

// Only the super user may save the super user's row, and nobody changes its code or deletes it;
// 修改 and 删除 refuse after its row was clicked, until another row is, also in a later opening.
TEST_P(OperatorsWindow, SuperUserGuardsAsATable) {
    addOperator("op9", "王五", "9", "009");
    grant("op9", "s_czygl");
    const struct {
        const char* login;
        const char* password;
        bool mayRename; // saves a new name of the super user
    } logins[] = {{"admin", "1", true}, {"op9", "9", false}};
    for (const auto& l : logins) {
        SCOPED_TRACE(l.login);
        shared = SharedState{};
        freshWindow();
        openAs(l.login, l.password);

        clickOperator("admin");
        EXPECT_EQ(shared.selectedOperatorCode, "ADMIN");
        EXPECT_TRUE(form->DBEdit1->isReadOnly());
        for (const char* button : {"BitBtn2", "BitBtn3"}) {
            dialogs.clear();
            click(button);
            EXPECT_EQ(dialogs.messages(), QStringList({"超级用户不能修改！"})) << button;
        }
        reopen();
        dialogs.clear();
        click("BitBtn2");
        EXPECT_EQ(dialogs.messages(), QStringList({"超级用户不能修改！"})) << "the click is remembered";

        // The name box still takes typing on the super user's row: 保存 decides.
        dialogs.clear();
        form->DBGrid1->setCurrentRecord(0);
        retype(form->DBEdit2, "老板");
        if (l.mayRename)
            queuePassword("4321");
        click("BitBtn5");
        if (l.mayRename) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            EXPECT_EQ(stored()[0], "admin 老板 001");
            EXPECT_TRUE(passwordIs("admin", "4321"));
        } else {
            EXPECT_EQ(dialogs.messages(), QStringList({"超级用户不能修改！"}));
            EXPECT_EQ(stored()[0], "admin 管理员 001");
            EXPECT_TRUE(passwordIs("admin", "1")) << "nobody else resets the super user's password";
        }
        form->DBGrid1->cancel();

        // Its code stays, even for the super user: typed into the grid, the save refuses.
        reopen();
        dialogs.clear();
        clickOperator("op9");
        click("BitBtn2");
        gridtest::type(*form->DBGrid1, 0, "dm", "boss");
        click("BitBtn5");
        EXPECT_EQ(dialogs.lastMessage(), "超级用户不能修改！");
        EXPECT_TRUE(stored()[0].startsWith("admin "));

        // Reached without a click, its row is still never deleted.
        reopen();
        dialogs.clear();
        clickOperator("op9");
        form->DBGrid1->setCurrentRecord(0);
        dialogs.answer(Answer::Yes);
        click("BitBtn3");
        EXPECT_EQ(dialogs.messages(), QStringList({"您确定要删除该记录吗？!", "超级用户，不能删除!"}));
        EXPECT_EQ(stored().size(), 2);
        // Changing back to the super user's password for the next login.
        Query q(db(), "update userk set pd= :pd, loginuser= :n where dm= :dm");
        q.bind("pd", runWideHash("1")).bind("n", "管理员").bind("dm", "admin");
        q.exec();
    }
}

// Deleting an operator deletes its grants with it: a later operator of the same code starts
// without any. The last operator stays.
TEST_P(OperatorsWindow, DeleteTakesTheGrantsAlong) {
    addOperator("op1", "张三", "123", "002");
    addOperator("op2", "李四", "456", "003");
    for (const char* code : {"op1", "op2"}) {
        grant(code, "s_blxk");
        grant(code, "s_fycz");
    }
    openAs();
    clickOperator("op1");
    dialogs.answer(Answer::No);
    click("BitBtn3");
    EXPECT_EQ(stored().size(), 3) << "No keeps it";

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click("BitBtn3");
    EXPECT_EQ(dialogs.messages(), QStringList({"您确定要删除该记录吗？!"}));
    EXPECT_EQ(dialogs.shown().last().caption, "提示");
    EXPECT_EQ(stored(), QStringList({"admin 管理员 001", "op2 李四 003"}));
    EXPECT_TRUE(grantsOf("op1").isEmpty());
    EXPECT_EQ(grantsOf("op2"), QStringList({"s_blxk", "s_fycz"}));

    reopen();
    fill("OP1", "赵六", "002");
    queuePassword("1");
    click("BitBtn5");
    EXPECT_EQ(stored().last(), "OP1 赵六 002");
    EXPECT_TRUE(grantsOf("OP1").isEmpty());
}

TEST_P(OperatorsWindow, LastOperatorIsNotDeleted) {
    openAs();
    click("BitBtn3");
    EXPECT_EQ(dialogs.messages(), QStringList({"系统至少要有一条用户登录记录!"}));
    EXPECT_EQ(dialogs.shown().last().caption, "提示");
    const auto iidOf = [this](const char* code) {
        Query q(db(), "select iid from userk where dm= :dm");
        q.bind("dm", code);
        q.exec();
        return q.next() ? q.integer("iid") : -1;
    };
    EXPECT_EQ(operators::deleteOperator(db(), iidOf("admin")), operators::DeleteResult::SuperUser);
    addOperator("op1", "张三", "123", "002");
    const qint64 op1 = iidOf("op1");
    Query admin(db(), "delete from userk where dm= :dm");
    admin.bind("dm", "admin");
    admin.exec();
    EXPECT_EQ(operators::deleteOperator(db(), op1), operators::DeleteResult::LastOperator);
    EXPECT_EQ(operators::deleteOperator(db(), op1 + 100), operators::DeleteResult::Gone);
    EXPECT_EQ(stored(), QStringList({"op1 张三 002"}));
}

// 密码修改 for the operator in the code box: the old password checked against the stored hash.
TEST_P(OperatorsWindow, PasswordChangeAsATable) {
    addOperator("op1", "张三", "123", "002");
    openAs();
    const struct {
        const char* oldPassword; // nullptr: the dialog is left
        const char* newPassword;
        const char* message;
        const char* passwordAfter;
    } cases[] = {
        {nullptr, "", "", "123"},
        {"999", "456", "原密码输入不对！", "123"},
        {"123", "4.5", "密码为数字，且最大长度为7位", "123"}, // the login would refuse it
        {"123", "456", "密码成功更改！", "456"},
        {"456", "1234567", "密码成功更改！", "1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldPassword ? c.oldPassword : "(left)");
        reopen();
        dialogs.clear();
        clickOperator("op1");
        dialogs.modal([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), "Tmmlr1_fm");
            if (!c.oldPassword) {
                d.reject();
                return;
            }
            d.findChild<QLineEdit*>("Edit1")->setText(c.oldPassword);
            d.findChild<QLineEdit*>("Edit2")->setText(c.newPassword);
            d.findChild<QLineEdit*>("Edit3")->setText(c.newPassword);
            d.findChild<QPushButton*>("BitBtn1")->click();
        });
        click("BitBtn6");
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_TRUE(passwordIs("op1", c.passwordAfter));
    }
    // The pop-up menu item does the same.
    dialogs.clear();
    dialogs.modal([](QDialog& d) { d.reject(); });
    form->findChild<QAction*>("N1")->trigger();
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// An id is one operator's: the database refuses a second row with it, and a database that
// has such rows already gets free ids for the later ones when it is brought up to date.
TEST_P(OperatorsWindow, OperatorIdIsUniqueInTheDatabase) {
    EXPECT_THROW(addOperator("op1", "张三", "1", "001"), DbError);
    db().execute("drop index userk_userid");
    db().execute("create index userk_userid on userk (userid)");
    addOperator("op1", "张三", "1", "002");
    addOperator("op2", "李四", "1", "002");
    addOperator("op3", "王五", "1", "004");
    addOperator("op4", "赵六", "1", "002");
    addOperator("op5", "钱七", "1", "001");
    operators::makeOperatorIdsUnique(db());
    EXPECT_EQ(stored(), QStringList({"admin 管理员 001", "op1 张三 002", "op2 李四 003", "op3 王五 004",
                                     "op4 赵六 005", "op5 钱七 006"}));
    try {
        addOperator("op6", "孙八", "1", "003");
        ADD_FAILURE() << "a second operator with one id";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Duplicate);
    }
}

VQ_DB_TESTS(OperatorsWindow);
