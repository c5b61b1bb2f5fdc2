/*
 * Drives the login dialog with typed attempts and checks three things: the messages shown, the
 * fields of the global `shared` state, and whether the main window survives. Most tests go through
 * showAndLogin, whose callback looks at the state while the dialog is still open; a few queue a
 * dialog handler and call Timer1Timer themselves. Since `shared` outlives a window, tests that log
 * in repeatedly reset it and make a fresh window before each pass. Further tests cover databases
 * that cannot be used and the menu rights that a login applies.
 */
#include "platform/db/schema.h"
#include "shell/operatorlogin.h"
#include "shell/sharedstate.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/pgrelay.h"
#include "tests/support/typing.h"

#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <latch>
#include <thread>

// Accepts an optional sign with decimal digits, or $ with hexadecimal digits, as long as the value
// fits a signed 32-bit number. So 2147483647 passes and 2147483648 does not, and $80000000, the
// same value in hexadecimal, is refused as well instead of wrapping round to a negative number.
// Blanks, fractions and a lone sign or $ are refused.
TEST(LoginPassword, ReadsAs32BitWholeNumber) {
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {
        {"1", true},
        {"0123456", true},
        {"-5", true},
        {"+5", true},
        {"2147483647", true},
        {"2147483648", false},
        {"-2147483648", true},
        {"-2147483649", false},
        {"99999999999999999999", false},
        {"$7FFFFFFF", true},
        {"$80000000", false},
        {"$1f", true},
        {"abc", false},
        {"12a", false},
        {"1.5", false},
        {" 1", false},
        {"", false},
        {"$", false},
        {"-", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNumericPassword(c.text), c.numeric) << c.text;
}

// Adds nothing to its base; it gives these tests a suite name of their own to be instantiated
// under.
class Login : public MainWindowTest {};

// Attempts that stay in the dialog: the message, whether it counted, whether the database
// was reached with a numeric password.
TEST_P(Login, RefusedAttemptsAsATable) {
    addOperator("op1", "张三", "123", "002");
    // The first four rows are turned away before the lookup, so they neither count as failures nor
    // reach the database; the last three count one failure each.
    const struct {
        const char* code;
        const char* password;
        const char* message;
        const char* caption;
        int failures;
        int connected;
    } cases[] = {
        {"", "1", "请输和用户名和密码", "Veloquant", 0, 0},
        {"admin", "", "请输和用户名和密码", "Veloquant", 0, 0},
        {"admin", "abc", "密码必须为数字值！", "提示", 0, 0},
        {"admin", "2147483648", "密码必须为数字值！", "提示", 0, 0},
        {"nobody", "1", "用户或密码输入不对！", "Veloquant", 1, 1},
        {"op1", "124", "口令错误!,请核对后重新输入！", "Veloquant", 1, 1},
        {"op1", "2147483647", "口令错误!,请核对后重新输入！", "Veloquant", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.password);
        dialogs.clear();
        // The counters live in a global and would add up from row to row without this.
        shared = SharedState{};
        freshWindow();
        showAndLogin({{c.code, c.password}}, [&](QDialog& d) {
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open for another try";
            EXPECT_EQ(shared.loginFailures, c.failures);
            EXPECT_EQ(shared.loginConnected, c.connected);
            EXPECT_EQ(shared.loginSucceeded, 0);
        });
        // first() on an empty list is invalid, so the test stops here if no message came.
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.messages().first(), c.message);
        // Entry 0 is the login dialog itself; the message box follows it at 1.
        EXPECT_EQ(dialogs.shown()[1].caption, c.caption);
        EXPECT_EQ(dialogs.messages().size(), 1);
        // A failure count above zero stands for "was looked up". Even the unknown code "nobody" is
        // saved then, while a refused entry leaves "admin" in place.
        EXPECT_EQ(globalSettings->strjczy, c.failures ? c.code : "admin") << "saved as typed once looked up";
        EXPECT_FALSE(window->isVisible()) << "leaving the dialog without a login ends the program";
    }
}

TEST_P(Login, CodeMatchesWithoutRegardToCaseOrBlanksAround) {
    addOperator("op1", "张三", "123", "002");
    // Both differences at once: the stored code is op1, typed here in capitals with a blank on
    // either side.
    showAndLogin({{" OP1 ", "123"}});
    EXPECT_EQ(shared.loginSucceeded, 1);
    EXPECT_EQ(shared.operatorName, "张三");
    EXPECT_EQ(shared.operatorId, "002");
}

TEST_P(Login, FailedAttemptWithAKnownCodeAlreadyShowsTheOperator) {
    addOperator("op1", "张三", "123", "002");
    // With a known code, loggedIn and swipeEnabled are already 1 although the password was wrong.
    // Only loginSucceeded tells that a login was completed, so code that needs that must not ask
    // loggedIn.
    showAndLogin({{"op1", "9"}}, [](QDialog& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Formmain->statusText(1), "张三");
        EXPECT_EQ(Formmain->statusText(3), "2026-12-16");
        EXPECT_EQ(shared.swipeEnabled, 1);
        EXPECT_EQ(shared.loggedIn, 1);
    });
}

TEST_P(Login, TwoFailuresThenSuccessLogsIn) {
    addOperator("op1", "张三", "123", "002");
    // One day later than the date other tests see, so the checks on the business date and the
    // status bar show that the login reads the clock.
    clock.set(QDateTime(QDate(2026, 12, 17), QTime(8, 30, 0)));
    showAndLogin({{"nobody", "1"}, {"op1", "1"}, {"op1", "123"}});
    EXPECT_EQ(dialogs.messages(), QStringList({"用户或密码输入不对！", "口令错误!,请核对后重新输入！"}));
    EXPECT_EQ(shared.loginSucceeded, 1);
    EXPECT_EQ(shared.loginFailures, 2);
    EXPECT_EQ(shared.operatorCode, "op1");
    EXPECT_EQ(shared.operatorName, "张三");
    EXPECT_EQ(shared.operatorId, "002");
    EXPECT_EQ(shared.operatorPassword, runWideHash("123")) << "the row's hash, as stored";
    EXPECT_EQ(shared.swipeEnabled, 1);
    EXPECT_EQ(shared.businessDate, QDate(2026, 12, 17));
    EXPECT_EQ(window->statusText(1), "张三");
    EXPECT_EQ(window->statusText(3), "2026-12-17");
    EXPECT_TRUE(window->isVisible());

    // Reads the same ini file into a second object, which proves that the code reached the disk
    // and not only the settings in memory.
    TGlobal saved(globalSettings->iniFileName);
    EXPECT_EQ(saved.strjczy, "op1");
    EXPECT_EQ(saved.server_name, globalSettings->server_name);
}

TEST_P(Login, ThirdFailureInAnyMixEndsTheProgram) {
    addOperator("op1", "张三", "123", "002");
    // The counter goes 1, 2, stays at 2 for "abc", which is not a number, and reaches 3 with the
    // fourth attempt. That makes four messages but three failures, and the correct password in
    // fifth place is never used.
    showAndLogin({{"op1", "1"}, {"nobody", "1"}, {"op1", "abc"}, {"op1", "2"}, {"op1", "123"}});
    EXPECT_EQ(dialogs.messages().size(), 4) << "the fifth attempt never comes";
    EXPECT_EQ(shared.loginFailures, 3);
    EXPECT_EQ(shared.loginSucceeded, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(rowCount("yhczrz"), 0) << "no exit record without a login";
}

// A row whose pd is not a hash of the typed password (a clear text, an older build's digest,
// nothing) is a wrong password like any other, never a match nor a failure of its own.
TEST_P(Login, StoredValueThatIsNoHashIsAWrongPassword) {
    const QString stored[] = {"123", "a665a45920422f9d417e4867efdc4fb8a04a1f3fff1fa07e998e86f7f7a27ae3", ""};
    for (const QString& pd : stored) {
        SCOPED_TRACE(pd.toStdString());
        // Removes the row of the previous pass, so that there is a single op1 with the value under
        // test.
        Query clear(db(), "delete from userk where dm= :dm");
        clear.bind("dm", "op1");
        clear.exec();
        // Inserted directly because addOperator stores the hash of the password it is given, and
        // here pd must hold the raw value.
        Query q(db(), "insert into userk(dm,loginuser,pd,userid) values(:dm,:n,:pd,:id)");
        q.bind("dm", "op1").bind("n", "张三").bind("pd", pd).bind("id", "002");
        q.exec();
        dialogs.clear();
        shared = SharedState{};
        freshWindow();
        showAndLogin({{"op1", "123"}}, [](QDialog& d) { EXPECT_TRUE(d.isVisible()); });
        EXPECT_EQ(dialogs.messages(), QStringList({"口令错误!,请核对后重新输入！"}));
        EXPECT_EQ(shared.loginSucceeded, 0);
        EXPECT_EQ(shared.loginFailures, 1);
    }
}

TEST_P(Login, SuperUserLogsInWithTheShippedPasswordAndGetsEveryItem) {
    loginAsSuperUser();
    // The checks below mean nothing without a login, so the test stops here if it failed.
    ASSERT_EQ(shared.loginSucceeded, 1);
    EXPECT_TRUE(isSuperUser(shared.operatorCode));
    EXPECT_EQ(window->statusText(1), "管理员");
    for (const QMenu* top : window->topMenus())
        for (const QAction* a : window->menuItems(top))
            if (!a->isSeparator()) {
                EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
            }
}

TEST_P(Login, EnterInThePasswordBoxLogsIn) {
    window->show();
    // The handler is queued first, because Timer1Timer opens the dialog and does not return until
    // it has closed. Only the password is typed; the code box already holds the saved code, which
    // makes the operator "admin".
    dialogs.modal([](QDialog& d) {
        auto* password = d.findChild<QLineEdit*>("Edit2");
        password->setText("1");
        pressKey(password, Qt::Key_Return);
    });
    window->Timer1Timer();
    EXPECT_EQ(shared.loginSucceeded, 1);
    EXPECT_EQ(shared.operatorCode, "admin");
}

TEST_P(Login, UnreachableDatabaseEndsTheProgram) {
    // Each backend needs its own way of being out of reach: a port without the server, or a file
    // in a folder that does not exist.
    if (GetParam() == Backend::PostgreSQL)
        installation().port = 1;
    else
        installation().sqliteFile = "missing/iddb.sqlite3";
    showAndLogin({{"admin", "1"}});
    EXPECT_EQ(dialogs.messages(), QStringList({"SQL数据库连接不对！"}));
    EXPECT_EQ(shared.loggedIn, 0);
    // The window closes through the event loop, so pending events must run before its visibility
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

// A server older than the program needs is named with the version it needs, and the program ends.
TEST_P(Login, AnOldServerEndsTheProgramNamingTheVersionNeeded) {
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "an embedded file has no server";
    // The relay stands in front of the real server and only changes the version it reports, so no
    // old server has to be installed.
    PgRelay relay(dbSettings());
    relay.claimServerVersion("13.9");
    // The port comes from the installation and the host from the saved settings, so both must be
    // pointed at the relay.
    installation().port = relay.settings().port;
    globalSettings->server_name = relay.settings().host;
    showAndLogin({{"admin", "1"}});
    EXPECT_EQ(
        dialogs.messages(),
        QStringList({"数据库服务器的版本（PostgreSQL 13.9）太旧，本程序需要 PostgreSQL 14 或更新的版本！"}));
    EXPECT_EQ(shared.loggedIn, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

// Another program on this computer holds the SQLite file's write lock past the busy wait while
// the login brings the tables up to date (a new database here): the login says that another desk
// holds the data, and the program ends.
TEST_P(Login, AnotherProgramWritingPastTheBusyWaitIsSaidSo) {
    if (GetParam() == Backend::PostgreSQL)
        GTEST_SKIP() << "a server's schema work is waited for a minute";
    // A separate file, so that the fixture's own database is not locked and the login finds schema
    // work to do.
    const ConnectionSettings fresh = testdb::settings(Backend::SQLite, home(), "_busy");
    // `writing` tells the test that the lock is held; `done` tells the thread that it may let go.
    std::latch writing(1), done(1);
    const std::jthread otherProgram([&] {
        Database other(QStringLiteral("other_program"));
        other.open(fresh);
        SchemaRunner({}).apply(other); // the table of the steps, none of them applied
        // Stays open until `done` is counted down, which keeps the lock longer than the login is
        // willing to wait.
        Transaction t(other);
        writing.count_down();
        done.wait();
    });
    writing.wait();
    // Declared after the thread and therefore destroyed before it. It must release `done` first,
    // even if the test returns early, or the thread's joining destructor would wait for ever.
    const auto finished = qScopeGuard([&] { done.count_down(); });
    installation().sqliteFile = QDir(home()).relativeFilePath(fresh.sqlitePath);
    showAndLogin({{"admin", "1"}});
    EXPECT_EQ(dialogs.messages(), QStringList({"数据正被其他收银台使用，等待超时，本次操作没有完成。请稍后重试！"}));
    EXPECT_EQ(shared.loggedIn, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

TEST_P(Login, LeaveButtonEndsTheProgram) {
    window->show();
    // No attempt was made, so the program must end without a message.
    dialogs.modal([](QDialog& d) { d.findChild<QAbstractButton*>("spSkinButton1")->click(); });
    window->Timer1Timer();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The hint to start the database server, and where it is named, shows only where there is
// one: a server.
TEST_P(Login, DialogOpensWithTheSavedServerAndCode) {
    globalSettings->strjczy = "op9";
    const QString server = globalSettings->server_name;
    // No attempts are given; the callback only inspects the dialog as it opened.
    showAndLogin({}, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "用户登录");
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit1")->text(), "op9");
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit3")->text(), server);
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit2")->echoMode(), QLineEdit::Password);
        QStringList hints;
        // The hint labels are recognised by how their text begins, with 提示 or an opening quotation
        // mark.
        for (const QLabel* l : d.findChildren<QLabel*>())
            if (l->text().startsWith("提示") || l->text().startsWith("“"))
                hints << l->text();
        if (GetParam() == Backend::PostgreSQL)
            EXPECT_EQ(hints, QStringList({"提示：请先开启 PostgreSQL 数据库服务器（服务器上的系统服务 "
                                          "postgresql，一般随开机自动开启）",
                                          "“服务器名称或IP”填数据库服务器的名称或IP，本机为 127.0.0.1"}));
        else
            EXPECT_TRUE(hints.isEmpty()) << hints.join('|').toStdString();
    });
}

// Without rights rows the shipped menu stays; with rows exactly the granted items of the
// first seven top menus are enabled, and 帮助 is left alone.
TEST_P(Login, RightsPass) {
    // "plain" gets no rights rows and "some" gets four, of which three name an item that can be
    // enabled.
    addOperator("plain", "李四", "1", "002");
    addOperator("some", "王五", "1", "003");
    grant("some", "s_hykgl"); // a group row enables no item
    grant("some", "s_blxk");
    grant("some", "N8");
    grant("some", "s_ktgl");

    const QStringList shippedOn = {"N6", "N16", "s_ftyd", "s_ydcx", "N7", "N13", "N15", "N17", "N8", "N20"};
    const struct {
        const char* code;
        QStringList enabled;
    } cases[] = {
        {"plain", shippedOn},
        {"some", {"s_blxk", "N8", "s_ktgl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        shared = SharedState{};
        freshWindow();
        showAndLogin({{c.code, "1"}});
        ASSERT_EQ(shared.loginSucceeded, 1);
        const QList<QMenu*> tops = window->topMenus();
        for (int i = 0; i < tops.size(); ++i) {
            if (tops[i]->menuAction()->isVisible()) {
                EXPECT_TRUE(tops[i]->menuAction()->isEnabled()) << "top menus are never disabled";
            }
            for (const QAction* a : window->menuItems(tops[i])) {
                // The last top menu is expected to be fully enabled. Elsewhere an item must be in
                // the list of the case, and a separator is enabled only for the operator without
                // rights rows, because applying rights disables the separators too.
                const bool expected = i == tops.size() - 1 ? true
                                      : a->isSeparator()   ? c.enabled == shippedOn
                                                           : c.enabled.contains(a->objectName());
                EXPECT_EQ(a->isEnabled(), expected) << a->objectName().toStdString();
            }
        }
    }
}

VQ_DB_TESTS(Login);
