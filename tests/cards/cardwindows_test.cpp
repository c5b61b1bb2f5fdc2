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

    item("s_blxk")->trigger();
    ASSERT_NE(openWindow("TFormblxk"), nullptr);
    EXPECT_EQ(openWindow("TFormczpzb"), nullptr) << "the other windows close first";
    openWindow("TFormblxk")->close();
    EXPECT_EQ(shared.swipeEnabled, 1);

    window->findChild<QPushButton*>("spSkinSpeedButton3")->click();
    EXPECT_NE(openWindow("TFormblxk"), nullptr);
    item("s_fycz")->trigger();
    EXPECT_NE(openWindow("TFormczpzb"), nullptr);
}

VQ_DB_TESTS(CardWindows);
