/*
 * Drives the main window as a logged-in super user, opening card windows through menu items and
 * panel buttons, then checks which form is open and what it does to the shared swipe flag. That
 * flag reads 0 while a blocking window is open and 1 again once it has closed.
 */
#include "shell/entryopener.h"
#include "tests/support/mainwindowfixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

class CardWindows : public MainWindowTest {};

// The issue and top-up windows open from their menu items and their left-panel buttons,
// and block swipes while open.
TEST_P(CardWindows, OpenFromMenuAndPanel) {
    loginAsSuperUser();
    window->findChild<QPushButton*>("spSkinSpeedButton4")->click();
    QWidget* topUp = openWindow("TFormczpzb");
    ASSERT_NE(topUp, nullptr);
    EXPECT_EQ(topUp->windowTitle(), "卡充值");
    EXPECT_EQ(shared.swipeEnabled, 0);

    // Opened while the top-up window is still up, so this also covers one window replacing
    // another; the swipe flag must still come back to 1 after the second closes.
    item("s_blxk")->trigger();
    ASSERT_NE(openWindow("TFormblxk"), nullptr);
    EXPECT_EQ(openWindow("TFormczpzb"), nullptr) << "the other windows close first";
    openWindow("TFormblxk")->close();
    EXPECT_EQ(shared.swipeEnabled, 1);

    // Now the routes are swapped: issue from its button, top-up from its menu item.
    window->findChild<QPushButton*>("spSkinSpeedButton3")->click();
    EXPECT_NE(openWindow("TFormblxk"), nullptr);
    item("s_fycz")->trigger();
    EXPECT_NE(openWindow("TFormczpzb"), nullptr);
}

// The points and query windows open from their menu items; all but the generated-points query
// keep card swipes out while they are open.
TEST_P(CardWindows, PointsAndQueryWindowsOpenFromTheMenu) {
    loginAsSuperUser();
    const struct {
        const char* item;
        const char* formClass;
        const char* caption;
        bool blocksSwipes;
    } cases[] = {
        {"s_jfdh", "TFormjfdh", "积分兑换", true},     {"s_jfdhcx", "TFormjfdhcx", "积分兑换查询", true},
        {"s_fkcx", "TFormfkcx", "办理卡新查询", true}, {"s_czcx", "TFormczcx", "充值查询", true},
        {"s_fyyecx", "TFormyecx", "余额查询", true},   {"s_gscx", "TFormgscx", "挂失查询", true},
        {"s_fybkcx", "TFormbkcx", "补卡查询", true},   {"s_tkcx", "TFormtkcx", "退卡查询", true},
        {"s_fysrcx", "TFormsrcx", "生日查询", true},   {"s_xfjfsc", "TFormjfsc", "消费积分生成查询", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Reset for each case, since a failed EXPECT lets the loop go on and s_xfjfsc expects to
        // find 1 untouched.
        shared.swipeEnabled = 1;
        // Triggering a disabled action does nothing.
        item(c.item)->setEnabled(true);
        item(c.item)->trigger();
        QWidget* opened = openWindow(c.formClass);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(shared.swipeEnabled, c.blocksSwipes ? 0 : 1);
        opened->close();
        EXPECT_EQ(shared.swipeEnabled, 1);
    }
    // The loop closed its own exchange window, so this opens another; first() means the oldest
    // subwindow still listed.
    item("s_jfdh")->trigger();
    EXPECT_TRUE(window->mdiArea()->subWindowList().first()->isMaximized()) << "the exchange opens maximised";
}

VQ_DB_TESTS(CardWindows);
