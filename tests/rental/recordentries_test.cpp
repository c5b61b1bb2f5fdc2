#include "shell/sharedstate.h"
#include "tests/support/mainwindowfixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// The consumption records open from their menu item and left-panel button, maximised; the
// manual consumption from its menu item, at the child windows' place. Both keep card swipes
// out while they are open.
class RecordEntries : public MainWindowTest {};

TEST_P(RecordEntries, MenuItemsAndButtonOpenTheWindows) {
    loginAsSuperUser();
    shared.childFormLeft = 30;
    shared.childFormTop = 20;
    checkEntryOpens({"s_mbjzmxcx", "TFormkztcx", "消费明细查询"});
    checkEntryOpens({"spSkinSpeedButton6", "TFormkztcx", "消费明细查询"});

    checkEntryOpens({"N13", "TFormsgxh", "手工消费", false});
    clickEntry(QStringLiteral("N13"));
    ASSERT_NE(openWindow("TFormsgxh"), nullptr);
    EXPECT_EQ(window->mdiArea()->subWindowList().first()->pos(), QPoint(30, 20));
}

VQ_DB_TESTS(RecordEntries);
