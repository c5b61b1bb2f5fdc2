/*
 * Opens windows from the main window's menus after a super user login. Ordinary windows are rows
 * of key, class and title passed to checkEntryOpens(). The about box is modal, so its checks are
 * registered with the scripted dialogs first and run while the menu item's trigger() is still
 * waiting.
 */
#include "shell/about.h"
#include "shell/entryopener.h"
#include "shell/sharedstate.h"
#include "tests/support/mainwindowfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

// The shell's maintenance windows open from the 系统维护 menu as the entry table says, and the
// about box from 帮助 > 在线帮助.
class ShellEntries : public MainWindowTest {};

TEST_P(ShellEntries, MaintenanceWindowsOpenFromTheirItems) {
    loginAsSuperUser();
    window->resize(1280, 800);
    const EntryWindow cases[] = {{"s_czrz", "TFormrzcx", "操作员日志查询", false, false},
                                 {"s_csh", "TFormcsh", "系统初始化"},
                                 {"s_sjbf", "TFormxtbf", "数据备份与恢复"},
                                 {"spSkinSpeedButton9", "TFormxtbf", "数据备份与恢复"}};
    for (const EntryWindow& c : cases)
        checkEntryOpens(c);
    EXPECT_FALSE(window->findChild<QPushButton*>("spSkinSpeedButton9")->isVisible()) << "hidden as shipped";
}

TEST_P(ShellEntries, TheAboutBoxClimbsItsCreditsWhileItIsOpen) {
    loginAsSuperUser();
    shared.swipeEnabled = 1;
    // The checks in the lambda would be passed over silently if the box never opened; this flag
    // shows that they ran.
    bool ran = false;
    dialogs.modal([&](QDialog& d) {
        ran = true;
        auto& about = dynamic_cast<TFormabout&>(d);
        EXPECT_EQ(about.windowTitle(), QStringLiteral("关于本软件"));
        EXPECT_EQ(about.parentWidget(), window.get());
        EXPECT_TRUE(about.windowState().testFlag(Qt::WindowMaximized));
        EXPECT_TRUE(about.Timer1->isActive());
        EXPECT_EQ(about.Timer1->interval(), 100);
        EXPECT_EQ(shared.swipeEnabled, 1);

        const int x = about.Label5->x();
        about.Label5->move(x, 10);
        // The tick is called by hand and no events are processed around it, so the running timer
        // cannot add a step: 10 becomes 9.
        about.Timer1Timer();
        EXPECT_EQ(about.Label5->pos(), QPoint(x, 9));
        // Once it is more than its width and 30 pixels above the panel, it starts from the foot.
        const int limit = -(about.Label5->width() + 30);
        // A label 100 pixels wide gives a limit of -130. The tick from there puts it 30 pixels
        // above the panel's foot instead of at -131.
        about.Label5->move(x, limit);
        about.Timer1Timer();
        EXPECT_EQ(about.Label5->pos(), QPoint(x, about.Panel1->height() - 30));

        about.findChild<QPushButton*>("Button1")->click();
        EXPECT_FALSE(about.Timer1->isActive());
    });
    item("N4")->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(openWindow("TFormabout"), nullptr);
}

VQ_DB_TESTS(ShellEntries);
