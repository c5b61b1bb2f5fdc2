#include "shell/entryopener.h"
#include "shell/sharedstate.h"
#include "tests/support/mainwindowfixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

// The goods windows open from their menu items and left-panel buttons, maximised, and keep
// card swipes out while they are open.
class GoodsEntries : public MainWindowTest {};

TEST_P(GoodsEntries, MenuItemsAndButtonsOpenTheWindows) {
    loginAsSuperUser();
    const struct {
        const char* entry; // a menu item, or a left-panel button
        bool button;
        const char* formClass;
        const char* caption;
    } cases[] = {{"N6", false, "TFormspxxcx", "商品信息设置"},
                 {"N7", false, "TFormspxhcx", "商品消费管理"},
                 {"N8", false, "TFormspxhcxr", "商品消费查询"},
                 {"s_flsrcx", false, "TFormcwcx", "财务统计"},
                 {"spSkinSpeedButton8", true, "TFormspxhcxr", "商品消费查询"},
                 {"spSkinSpeedButton7", true, "TFormcwcx", "财务统计"}};
    for (const auto& c : cases) {
        shared.swipeEnabled = 1;
        openFromMenuOrPanel(c.entry, c.button);
        QWidget* opened = openWindow(c.formClass);
        ASSERT_NE(opened, nullptr) << c.entry;
        EXPECT_EQ(opened->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(window->mdiArea()->subWindowList().first()->isMaximized()) << c.entry;
        EXPECT_EQ(shared.swipeEnabled, 0) << c.entry;
        opened->close();
        EXPECT_EQ(shared.swipeEnabled, 1) << c.entry;
    }
}

VQ_DB_TESTS(GoodsEntries);
