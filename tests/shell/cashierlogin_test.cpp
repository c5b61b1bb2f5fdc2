#include "platform/grid/querygrid.h"
#include "shell/billnumbers.h"
#include "shell/grants.h"
#include "shell/yhsqgl.h"
#include "tests/shell/operatorsfixture.h"

#include <QComboBox>
#include <QMenu>

// A shop gives a cashier a login of its own: the super user adds the operator and grants it
// items; the cashier logs in with its own password and works with those items only.
class CashierLogin : public OperatorsWindowTest {
protected:
    // The menu items that rights govern and that are enabled, in menu order.
    QStringList enabledItems() {
        QStringList names;
        const QList<QMenu*> tops = window->topMenus();
        for (int i = 0; i + 1 < tops.size(); ++i)
            for (const QAction* a : window->menuItems(tops[i]))
                if (!a->isSeparator() && a->isEnabled())
                    names << a->objectName();
        return names;
    }

    // The next start of the program, logged in with these attempts.
    void nextStart(QList<std::pair<QString, QString>> attempts) {
        dialogs.clear();
        shared = SharedState{};
        freshWindow();
        showAndLogin(std::move(attempts));
    }

    // The items enabled without any grant: those the shipped menu does not switch off.
    const QStringList shipped = {"N6", "N16", "s_ftyd", "s_ydcx", "N7", "N13", "N15", "N17", "N8", "N20"};
};

TEST_P(CashierLogin, NewOperatorLogsInWithItsOwnPasswordAndSeesOnlyItsItems) {
    openAs();
    fill("cs1", "小王", "002");
    queuePassword("2468");
    click("BitBtn5");
    ASSERT_EQ(stored().last(), "cs1 小王 002");

    openEntry("s_sqgl");
    auto* rights = qobject_cast<Tyhsqglfm*>(openWindow("Tyhsqglfm"));
    ASSERT_NE(rights, nullptr);
    rights->ComboBox1->setEditText("cs1");
    for (const auto& [group, item] : {std::pair{"s_hykgl", "s_fycz"}, std::pair{"s_xfcxgl", "s_ryycx"}}) {
        for (int r = 0; r < rights->DBGrid1->recordCount(); ++r)
            if (rights->DBGrid1->textAt(r, "ownerename") == group)
                rights->DBGrid1->setCurrentRecord(r);
        rights->DBGrid2->locate("funcename", item);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(rights->DBGrid2, &in);
        rights->BitBtn1->click();
    }
    EXPECT_EQ(grantsOf("cs1"), QStringList({"s_hykgl", "s_fycz", "s_xfcxgl", "s_ryycx"}));

    nextStart({{"cs1", "1"}, {"cs1", "2468"}});
    EXPECT_EQ(dialogs.messages(), QStringList({"口令错误!,请核对后重新输入！"}));
    ASSERT_EQ(shared.loginSucceeded, 1);
    EXPECT_EQ(shared.operatorName, "小王");
    EXPECT_EQ(window->statusText(1), "小王");
    EXPECT_EQ(enabledItems(), QStringList({"s_fycz", "s_ryycx"}));
    EXPECT_EQ(nextConsumptionBillNumber(db()).mid(8, 3), "002") << "its bill numbers carry its id";

    dialogs.clear();
    window->findChild<QPushButton*>("spSkinSpeedButton3")->click(); // 办理新卡
    EXPECT_EQ(dialogs.messages(), QStringList({"您没有此操作权限"}));
    window->findChild<QPushButton*>("spSkinSpeedButton4")->click(); // 充值
    EXPECT_NE(openWindow("TFormczpzb"), nullptr);
}

// Rights are read at the login: a change reaches the menu at the operator's next login.
TEST_P(CashierLogin, RightsTakeEffectAtTheNextLogin) {
    addOperator("cs1", "小王", "2468", "002");
    grant("cs1", "s_fycz");
    nextStart({{"cs1", "2468"}});
    EXPECT_EQ(enabledItems(), QStringList({"s_fycz"}));
    QStringList every;
    for (int i = 0; i + 1 < window->topMenus().size(); ++i)
        for (const QAction* a : window->menuItems(window->topMenus()[i]))
            if (!a->isSeparator())
                every << a->objectName();

    const struct {
        const char* what;
        std::function<void(Database&)> change; // made while cs1 works
        QStringList after;                     // the items at the next login
    } steps[] = {
        {"grant one",
         [](Database& db) { grants::grantItem(db, "cs1", "s_hykgl", "s_blxk"); },
         {"s_blxk", "s_fycz"}},
        {"revoke all", [](Database& db) { grants::revokeAll(db, "cs1"); }, shipped},
        {"grant all", [](Database& db) { grants::grantAll(db, "cs1"); }, every},
        {"revoke one",
         [](Database& db) {
             Query q(db, "select iid from yhqxb where funcename= :f and loginuser= :u");
             q.bind("f", "s_czygl").bind("u", "cs1");
             q.exec();
             ASSERT_TRUE(q.next());
             grants::revokeGrant(db, q.integer("iid"));
         },
         QStringList(every).filter(QRegularExpression("^(?!s_czygl$)"))},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const QStringList now = enabledItems();
        s.change(db());
        EXPECT_EQ(enabledItems(), now) << "not before the next login";
        nextStart({{"cs1", "2468"}});
        ASSERT_EQ(shared.loginSucceeded, 1);
        EXPECT_EQ(enabledItems(), s.after);
    }
}

VQ_DB_TESTS(CashierLogin);
