#include "shell/entryopener.h"
#include "shell/sharedstate.h"
#include "tests/support/mainwindowfixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

// The consumption records open from their menu item and left-panel button, maximised; the
// manual consumption from its menu item, at the child windows' place. Both keep card swipes
// out while they are open.
class RecordEntries : public MainWindowTest {};

TEST_P(RecordEntries, MenuItemsAndButtonOpenTheWindows) {
    loginAsSuperUser();
    shared.childFormLeft = 30;
    shared.childFormTop = 20;
    const struct {
        const char* entry; // a menu item, or a left-panel button
        bool button;
        const char* formClass;
        const char* caption;
        bool maximised;
    } cases[] = {{"s_mbjzmxcx", false, "TFormkztcx", "消费明细查询", true},
                 {"spSkinSpeedButton6", true, "TFormkztcx", "消费明细查询", true},
                 {"N13", false, "TFormsgxh", "手工消费", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        shared.swipeEnabled = 1;
        openFromMenuOrPanel(c.entry, c.button);
        QWidget* opened = openWindow(c.formClass);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->windowTitle(), QString::fromUtf8(c.caption));
        QMdiSubWindow* frame = window->mdiArea()->subWindowList().first();
        EXPECT_EQ(frame->isMaximized(), c.maximised);
        if (!c.maximised) {
            EXPECT_EQ(frame->pos(), QPoint(30, 20));
        }
        EXPECT_EQ(shared.swipeEnabled, 0);
        snapshot(window.get(), QString::fromLatin1(c.formClass));
        opened->close();
        EXPECT_EQ(shared.swipeEnabled, 1);
    }
}

VQ_DB_TESTS(RecordEntries);
