#include "shell/grants.h"
#include "shell/installation.h"
#include "tests/support/mainwindowfixture.h"

#include <QToolBox>

// Every button of the left panel and of the outlook bar, pressed by a cashier who logged in
// with rights granted as the rights window stores them: a button opens its window exactly when
// the menu item it duplicates is enabled, and otherwise refuses with "您没有此操作权限".
class EntryGuards : public MainWindowTest {
protected:
    void SetUp() override {
        installation().stationCashier = QStringLiteral("shown"); // the outlook bar shows
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addOperator("cs1", "小王", "2468", "002");
    }

    // A button, the menu item that guards it, and the window it opens.
    struct GuardedButton {
        const char* name; // a left-panel button's objectName, or an outlook button's caption
        bool outlook;
        const char* guard;  // the menu item it duplicates
        const char* opens;  // the window's class
        bool modal = false; // run modally instead of an MDI child
    };

    static const QList<GuardedButton>& buttons() {
        static const QList<GuardedButton> table = {
            {"spSkinSpeedButton1", false, "s_sfxmsz", "TFormbklxcx"},
            {"spSkinSpeedButton2", false, "s_ctsz", "TFormjgsz"},
            {"spSkinSpeedButton3", false, "s_blxk", "TFormblxk"},
            {"spSkinSpeedButton4", false, "s_fycz", "TFormczpzb"},
            {"spSkinSpeedButton5", false, "s_ryycx", "TFormkztcxr"},
            {"spSkinSpeedButton6", false, "s_mbjzmxcx", "TFormkztcx"},
            {"spSkinSpeedButton8", false, "N8", "TFormspxhcxr"},
            {"spSkinSpeedButton7", false, "s_flsrcx", "TFormcwcx"},
            {"spSkinSpeedButton9", false, "s_sjbf", "TFormxtbf"},
            {"spSkinSpeedButton12", false, "N15", "TFormjcghcx", true},
            {"餐台设置", true, "s_ctsz", "TFormftsz"},
            {"收费项目设置", true, "s_sfxmsz", "TFormsfxm"},
            {"其它参数设置", true, "s_qtcs", "TFormqtcs"},
            {"每笔结帐明细查询", true, "s_mbjzmxcx", "TFormjzmxcx"},
            {"日营业查询", true, "s_ryycx", "TFormmrcx"},
            {"分类收入查询", true, "s_flsrcx", "TFormflsrcx"},
            {"结算方式统计", true, "s_jzfstj", "TFormjsfstj"},
            {"帐单补打印", true, "s_zdbdy", "TFormzdbdy"},
        };
        return table;
    }

    // The items the shipped menu enables; an operator with any right has only what it was granted.
    static bool shippedEnabled(const QString& item) { return item == "N8" || item == "N15"; }

    QPushButton* find(const GuardedButton& b) {
        if (!b.outlook)
            return window->findChild<QPushButton*>(b.name);
        for (QPushButton* p : window->findChild<QToolBox*>("OutlookBar")->findChildren<QPushButton*>())
            if (p->text() == QString::fromUtf8(b.name))
                return p;
        return nullptr;
    }

    // Grants the operator this one item (none when empty) as the rights window does, with the
    // row of the item's group, then starts the program again and logs in as that operator.
    void loginWithOnly(const QString& item) {
        grants::revokeAll(db(), "cs1");
        if (!item.isEmpty()) {
            Query group(db(), "select ownerename from scd where funcename= :f");
            group.bind("f", item);
            group.exec();
            ASSERT_TRUE(group.next()) << "the rights catalogue holds " << item.toStdString();
            grants::grantItem(db(), "cs1", group.text("ownerename"), item);
        }
        dialogs.clear();
        shared = SharedState{};
        freshWindow();
        showAndLogin({{"cs1", "2468"}});
        ASSERT_EQ(shared.loginSucceeded, 1);
        ASSERT_EQ(shared.operatorName, "小王");
    }

    // Presses the button and checks that it opened its window, or refused and opened nothing.
    void press(const GuardedButton& b, bool mayOpen) {
        SCOPED_TRACE(b.name);
        QPushButton* button = find(b);
        ASSERT_NE(button, nullptr);
        dialogs.clear();
        if (b.modal && mayOpen)
            dialogs.modal([](QDialog& d) { d.reject(); });
        button->click();
        if (!mayOpen) {
            EXPECT_EQ(dialogs.messages(), QStringList({"您没有此操作权限"}));
            EXPECT_EQ(openWindow(b.opens), nullptr);
            EXPECT_TRUE(dialogs.shown().size() == 1) << "no window ran";
            return;
        }
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
        if (b.modal) {
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_EQ(dialogs.shown().first().kind, "modal");
            EXPECT_EQ(dialogs.shown().first().text, b.opens);
        } else {
            EXPECT_NE(openWindow(b.opens), nullptr);
        }
    }
};

// One login per guarding item, granted alone: exactly the buttons that item guards open, and
// every other button refuses. Without any grant the shipped menu holds: the buttons of the
// items it enables open.
TEST_P(EntryGuards, EachButtonOpensExactlyWhenItsItemIsGranted) {
    QStringList granted{QString()}; // first with no grant at all
    for (const GuardedButton& b : buttons())
        if (!granted.contains(b.guard))
            granted << b.guard;
    for (const QString& item : granted) {
        SCOPED_TRACE(item.isEmpty() ? std::string("no grant") : item.toStdString());
        loginWithOnly(item);
        if (HasFatalFailure())
            return;
        for (const GuardedButton& b : buttons())
            press(b, item.isEmpty() ? shippedEnabled(b.guard) : b.guard == item);
    }
}

VQ_DB_TESTS(EntryGuards);
