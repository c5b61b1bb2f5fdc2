/*
 * Checks which menus, outlook buttons and windows of the station cashier the main window offers,
 * and under which rights. Each case starts from the fixture's window in its shipped state; all but
 * the first switch the cashier on and build a new window before looking at it. Cases that open
 * windows then log in, since rights decide what responds, and read the result from the main
 * window's MDI area.
 */
#include "shell/mainentries.h"
#include "tests/cashier/stationdesk.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBox>

// The installation shows the station cashier, or keeps it out of sight as shipped.
class StationEntries : public StationWindowTest {
protected:
    // The setting is written before the window is made anew; the window already standing was built
    // with the cashier hidden.
    void showStations() {
        installation().stationCashier = "shown";
        freshWindow();
    }
    QToolBox* outlookBar() { return window->findChild<QToolBox*>("OutlookBar"); }
    QStringList shownMenus() {
        QStringList titles;
        // Asks the menu's action, because a QMenu itself counts as visible only while it is popped
        // up.
        for (const QMenu* m : window->topMenus())
            if (m->menuAction()->isVisible())
                titles << m->title();
        return titles;
    }
    // The class of the newest frame, since subWindowList() lists in creation order by default;
    // that need not be the active one. Empty when nothing is open.
    QString openClass() {
        const QList<QMdiSubWindow*> frames = window->mdiArea()->subWindowList();
        return frames.isEmpty() ? QString() : frames.last()->widget()->objectName();
    }
};

TEST_P(StationEntries, ShippedHidden) {
    EXPECT_FALSE(installation().showsStationCashier());
    // isVisibleTo() tells whether the bar would show along with the window, so the answer holds
    // even while the window is not on screen.
    EXPECT_FALSE(outlookBar()->isVisibleTo(window.get()));
    EXPECT_FALSE(shownMenus().contains("库存管理"));
    EXPECT_FALSE(visibleItems(window->topMenus()[0]).contains("s_fwydj"));
}

TEST_P(StationEntries, ShownByTheInstallation) {
    showStations();
    // Holds hidden menus too, as shownMenus() filters this same list, so the indexes below are
    // positions among all top menus.
    const QList<QMenu*> tops = window->topMenus();
    EXPECT_EQ(shownMenus(), QStringList({"基础数据管理", "台号预订管理", "前台收银/积分兑换管理",
                                         "会员卡管理", "库存管理", "消费查询管理", "系统维护", "帮助"}));
    EXPECT_EQ(visibleItems(tops[0]), QStringList({"s_sfxmsz", "s_ctsz", "s_sfxmtz", "s_tcsz", "-", "N6",
                                                  "s_qddwsz", "s_fwydj", "-", "s_sfxmcx", "s_qtcs"}));
    EXPECT_EQ(visibleItems(tops[2]), QStringList({"s_ktdd", "s_qtcy", "s_hbct", "s_hct", "s_qdbj", "s_qkbj",
                                                  "s_yjzbwjz", "s_zdbdy", "N7", "s_jfdh", "-", "N13"}));
    EXPECT_TRUE(visibleItems(tops[3]).contains("s_fyxhcx"));
    // Compares entries 5 to 11 only; what stands before and after them in this menu is left open.
    EXPECT_EQ(visibleItems(tops[5]).mid(5, 7),
              QStringList({"s_ygtc", "s_sfxmfs", "s_sptdcx", "s_gdcx", "s_xsfs", "-", "s_xfjfsc"}));
    EXPECT_FALSE(visibleItems(tops[0]).contains("N16")) << "lending is not the station cashier's";
    EXPECT_FALSE(visibleItems(tops[2]).contains("s_ktgl"));
    // Nobody has logged in yet, so an entry can be visible and still disabled.
    EXPECT_FALSE(item("s_fwydj")->isEnabled()) << "the rights still decide";

    ASSERT_TRUE(outlookBar()->isVisibleTo(window.get()));
    QStringList captions;
    for (const QPushButton* b : outlookBar()->findChildren<QPushButton*>())
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"餐台设置", "收费项目设置", "其它参数设置", "每笔结帐明细查询",
                                     "日营业查询", "分类收入查询", "结算方式统计", "帐单补打印"}));
    // Size and display serve the picture alone; the checks above do not need a shown window.
    window->resize(1280, 800);
    window->show();
    snapshot(window.get(), "Formmain");
}

// A shop using the station cashier reaches its windows under the rights it grants.
TEST_P(StationEntries, RightsDecideWhatOpens) {
    showStations();
    addOperator("7", "小张", "77", "007");
    grant("7", "s_fwydj");
    grant("7", "s_sfxmsz");
    showAndLogin({{"7", "77"}});
    EXPECT_TRUE(item("s_fwydj")->isEnabled());
    EXPECT_FALSE(item("s_tcsz")->isEnabled());
    item("s_fwydj")->trigger();
    EXPECT_EQ(openClass(), "TFormfwydj");

    // Cleared so that the list compared below holds just the refusal of the next click. The button
    // for a right not granted still takes the click and answers with a message, whereas the menu
    // item s_tcsz is disabled.
    dialogs.clear();
    window->findChild<QPushButton*>("TFormftsz")->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"您没有此操作权限"});
    window->findChild<QPushButton*>("TFormsfxm")->click();
    EXPECT_EQ(openClass(), "TFormsfxm");
}

// Every window of this part opens from its entry for the super user.
TEST_P(StationEntries, EveryWindowOpens) {
    showStations();
    loginAsSuperUser();
    const struct {
        const char* entry;
        const char* formClass;
        const char* title;
    } windows[] = {
        {"TFormftsz", "TFormftsz", "餐台设置"},
        {"TFormsfxm", "TFormsfxm", "收费项目设置"},
        {"TFormqtcs", "TFormqtcs", "其它参数设置"},
        {"s_sfxmcx", "TFormxmcx", "收费项目查询"},
        {"s_fwydj", "TFormfwydj", "服务员登记"},
        {"s_tcsz", "TFormtcsz", "套餐设置"},
        {"s_sfxmtz", "TFormsfxmdjxg", "收费项目价格批量调整"},
        {"s_qddwsz", "TFormqddw", "签单单位设置"},
        {"s_ktdd", "TFormktdd", "开台点单"},
        {"s_qtcy", "TFormsygl", "前台收银管理"},
        {"TFormjzmxcx", "TFormjzmxcx", "每笔结帐明细查询"},
        {"TFormmrcx", "TFormmrcx", "日营业查询"},
        {"TFormflsrcx", "TFormflsrcx", "分类收入查询"},
        {"TFormjsfstj", "TFormjsfstj", "结算方式统计"},
        {"s_ygtc", "TFormygtc", "服务员提成查询"},
        {"s_sfxmfs", "TFormsffx", "收费项目销售分析"},
        {"s_sptdcx", "TFormtdcx", "商品退单赠单查询"},
        {"s_gdcx", "TFormqdcx", "签单挂帐查询"},
        {"s_fyxhcx", "TFormfyxhcx", "会员消费查询"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.entry);
        // An entry found among the outlook buttons is opened by clicking the button, looked up by
        // its own object name; with no match the pointer stays null and the entry is triggered as
        // a menu item.
        const mainentries::Button* button = nullptr;
        for (const mainentries::Button& b : mainentries::outlookButtons())
            if (QString::fromLatin1(b.entry) == w.entry)
                button = &b;
        if (button)
            window->findChild<QPushButton*>(button->name)->click();
        else
            item(w.entry)->trigger();
        QWidget* opened = openWindow(w.formClass);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->windowTitle(), w.title);
        EXPECT_EQ(shared.swipeEnabled, 1) << "station windows leave swipes alone";
    }
}

// The station reports of the outlook bar are guarded by the rights keys of menu items that open
// the ride, points and finance queries: each button and each item opens its own window.
TEST_P(StationEntries, OutlookReportsBesideTheMenuItemsOfTheirKeys) {
    showStations();
    loginAsSuperUser();
    // The local table hides the fixture's member of the same name inside this test.
    const struct {
        const char* key;
        const char* station;
        const char* menuWindow;
    } shared[] = {{"s_mbjzmxcx", "TFormjzmxcx", "TFormkztcx"},
                  {"s_ryycx", "TFormmrcx", "TFormkztcxr"},
                  {"s_flsrcx", "TFormflsrcx", "TFormcwcx"},
                  {"s_jzfstj", "TFormjsfstj", "TFormjfmxcx"}};
    for (const auto& s : shared) {
        SCOPED_TRACE(s.key);
        window->findChild<QPushButton*>(s.station)->click();
        ASSERT_NE(openWindow(s.station), nullptr);
        item(s.key)->trigger();
        EXPECT_EQ(openClass(), s.menuWindow);
        // Clicked again with the menu's window now the newest: for s_ryycx the sequence is
        // TFormmrcx, TFormkztcxr, TFormmrcx, so neither way in may settle for the window the other
        // one opened.
        window->findChild<QPushButton*>(s.station)->click();
        EXPECT_EQ(openClass(), s.station);
    }
}

// TEST_P only defines the cases; they run once instantiated with parameters.
VQ_DB_TESTS(StationEntries);
