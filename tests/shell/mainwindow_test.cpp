/*
 * Tests the main window from its shipped menu to its exit record: what an installation shows, what
 * rights allow, how child windows replace one another and when card swipes are accepted. Real
 * child windows are replaced by small fakes that ScopedWindow registers under a menu or button
 * name, so opening one can be counted and its place checked. Clicks and triggers go through the
 * window's own entries, and the results are read back from the MDI area, from `shared` and from
 * the recorded dialogs. Modal dialogs need their handler queued before the click that opens them.
 */
#include "shell/entryopener.h"
#include "shell/mainentries.h"
#include "shell/sharedstate.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>
#include <unistd.h>

namespace {

// A stand-in for a window that a later piece of work registers.
WindowFactory fake(const QString& formClass, int* created = nullptr, bool topLeft = true) {
    // The result carries the form's class name, a function that builds the widget, and whether the
    // main window is to place it. The widget gets no object name here, yet the tests find it under
    // formClass, so the naming is left to the main window.
    return {formClass,
            [created, topLeft] {
                // The counter is optional. It is held by pointer, so it must outlive the
                // registration that uses this factory.
                if (created)
                    ++*created;
                auto* w = new QWidget;
                w->resize(300, 200);
                // A window that places itself needs a position that differs from the main window's
                // choice, or ChildPlacement could not tell the two apart.
                if (!topLeft)
                    w->move(120, 70);
                return w;
            },
            topLeft};
}

} // namespace

class MainWindow : public MainWindowTest {
protected:
    // Lists the MDI children only; a window opened modally does not appear here and is found
    // through the recorded dialogs.
    QStringList openClasses() {
        QStringList names;
        for (QMdiSubWindow* f : window->mdiArea()->subWindowList())
            names << f->widget()->objectName();
        return names;
    }
    // A disabled QAction ignores trigger(), so the item is enabled first. This keeps rights out of
    // tests that are about something else.
    void trigger(const QString& name) {
        item(name)->setEnabled(true);
        item(name)->trigger();
    }
};

TEST_P(MainWindow, ShippedMenuAndPanel) {
    const QList<QMenu*> tops = window->topMenus();
    QStringList captions, shown;
    for (const QMenu* m : tops) {
        captions << m->title();
        // The menu's action decides whether its title shows in the bar, so a hidden menu still has
        // its caption in the first list but not in the second.
        if (m->menuAction()->isVisible())
            shown << m->title();
    }
    EXPECT_EQ(captions, QStringList({"基础数据管理", "台号预订管理", "前台收银/积分兑换管理", "会员卡管理",
                                     "库存管理", "消费查询管理", "系统维护", "帮助"}));
    EXPECT_EQ(shown.size(), 6) << "台号预订管理 and 库存管理 are hidden";
    EXPECT_EQ(visibleItems(tops[0]), QStringList({"s_sfxmsz", "s_ctsz", "-", "N6", "s_qtcs"}));
    EXPECT_EQ(visibleItems(tops[2]), QStringList({"s_zdbdy", "N7", "s_jfdh", "-", "N13"}));
    EXPECT_EQ(visibleItems(tops[6]), QStringList({"s_czygl", "s_sqgl", "-", "s_csh"}));
    EXPECT_EQ(visibleItems(tops[7]), QStringList({"N9", "N4", "-", "N10"}));
    EXPECT_EQ(item("N9")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(item("N10")->text(), "退出");

    // The visible items that an operator without rights rows can use.
    QStringList usable;
    // The first seven menus only; the help menu at index 7 is left out. An item counts when its
    // menu and the item itself are visible and the item is enabled.
    for (const QMenu* m : tops.mid(0, 7))
        for (const QAction* a : m->actions())
            if (m->menuAction()->isVisible() && a->isVisible() && a->isEnabled() && !a->isSeparator())
                usable << a->text();
    EXPECT_EQ(usable, QStringList({"商品信息设置", "商品消费管理", "手工直接输入卡号消费(不计时消费)",
                                   "批量发卡管理(临时卡)", "商品消费查询", "换车查询"}));

    QStringList buttons;
    // Direct children only, so that the buttons nested in the bar below are not mixed in.
    // isHidden() reads the button's own state and so does not depend on the window being on
    // screen.
    for (const QPushButton* b :
         window->findChild<QWidget*>("spSkinPanel1")->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (!b->isHidden())
            buttons << b->text();
    EXPECT_EQ(buttons, QStringList({"收费项目设置", "计时方式", "办理新卡", "充值", "卡状态查询",
                                    "计时消费查询", "商品消费查询", "财务统计"}));
    EXPECT_EQ(window->statusText(0), "当前操作员：");
    EXPECT_EQ(window->statusText(2), "日期：");
    EXPECT_LT(window->eiid()->y(), 0) << "the swipe edit sits out of sight";
}

// What a setting of the installation shows, hidden as shipped: its menu items, with the hidden
// separators beside them, and its left button. The operator's rights still decide what opens.
TEST_P(MainWindow, ShownByTheInstallationUnderTheRights) {
    // Each registration lasts as long as its variable, so these must stay in scope for the whole
    // test.
    ScopedWindow backup("s_sjbf", fake("TFormxtbf"));
    ScopedWindow items("N16", fake("TFormwpgl"));
    // Built by hand because the lending entry runs modally and needs a QDialog, which the plain
    // widget of fake() is not.
    ScopedWindow lending("N15", {"TFormjcghcx", [] { return new QDialog; }, true});
    addOperator("7", "小张", "77", "007");
    addOperator("8", "小李", "88", "008");
    // Without a rights row this operator would get the shipped menu instead of a refusal, so one
    // unrelated grant is needed.
    grant("7", "s_ctsz"); // rights rows of its own, none of the items below
    const struct {
        const char* setting;
        // A pointer to member lets the loop switch one setting at a time with the same code.
        QString Installation::*field;
        QList<std::pair<int, QStringList>> menus; // top menu: its visible items once shown
        QStringList items;                        // the items shown, all granted to 小李
        const char* button;
        const char* caption;
        const char* opens;
        bool modal = false;
    } settings[] = {
        {"backup",
         &Installation::backup,
         {{6, {"s_czygl", "s_sqgl", "s_sjbf", "-", "s_csh"}}},
         {"s_sjbf"},
         "spSkinSpeedButton9",
         "数据备份恢复",
         "TFormxtbf"},
        {"lending",
         &Installation::lending,
         {{0, {"s_sfxmsz", "s_ctsz", "-", "N6", "-", "N16", "s_qtcs"}},
          {2, {"s_zdbdy", "N7", "s_jfdh", "-", "N13", "-", "N15"}}},
         {"N16", "N15"},
         "spSkinSpeedButton12",
         "物品借出与归还",
         "TFormjcghcx",
         true},
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.setting);
        for (const QString& name : s.items)
            grant("8", name);
        // The first window is made while the setting is still hidden, to show that the items
        // appear because of the setting and not because of the grants.
        freshWindow();
        for (const auto& [menu, shown] : s.menus)
            for (const QString& name : s.items)
                EXPECT_FALSE(visibleItems(window->topMenus()[menu]).contains(name)) << "shipped hidden";
        EXPECT_TRUE(window->findChild<QPushButton*>(s.button)->isHidden());

        // The setting takes effect in windows made from now on, which is why each pass below
        // starts with a fresh one.
        installation().*s.field = "shown";
        // Menu and button must look the same in both passes; only the enabled state of the items
        // and the result of the click differ.
        for (const bool granted : {false, true}) {
            SCOPED_TRACE(granted ? "granted" : "not granted");
            freshWindow();
            dialogs.clear();
            for (const auto& [menu, shown] : s.menus)
                EXPECT_EQ(visibleItems(window->topMenus()[menu]), shown);
            auto* button = window->findChild<QPushButton*>(s.button);
            EXPECT_FALSE(button->isHidden());
            EXPECT_EQ(button->text(), s.caption);
            if (granted)
                showAndLogin({{"8", "88"}});
            else
                showAndLogin({{"7", "77"}});
            for (const QString& name : s.items)
                EXPECT_EQ(item(name)->isEnabled(), granted) << name.toStdString();
            // Drops the entries of the login, so that what is recorded from here on comes from the
            // click.
            dialogs.clear();
            // Queued before the click, which returns only when the dialog is closed. Without a
            // grant no dialog opens, so no handler is queued then.
            if (granted && s.modal)
                dialogs.modal([](QDialog& d) { d.reject(); });
            button->click();
            // Collects MDI children and modal dialogs in one list, so that both kinds of window
            // can be compared with `opens`.
            QStringList ran = openClasses();
            for (const auto& shown : dialogs.shown())
                if (shown.kind == "modal")
                    ran << shown.text;
            EXPECT_EQ(ran, granted ? QStringList{s.opens} : QStringList{});
            EXPECT_EQ(dialogs.messages(), granted ? QStringList{} : QStringList{"您没有此操作权限"});
        }
        // Hidden again, so that the next setting is tested alone.
        installation().*s.field = "hidden";
    }
}

// Everything an installation can show on the left panel fits a 1366×768 screen.
TEST_P(MainWindow, FullLeftPanelFitsTheScreen) {
    installation().backup = "shown";
    installation().lending = "shown";
    installation().stationCashier = "shown";
    freshWindow();
    window->showMaximized();
    // The maximised size and the layout that follows from it arrive as events, so they must be
    // processed before positions are measured.
    QApplication::processEvents();
    const QWidget* panel = window->findChild<QWidget*>("spSkinPanel1");
    for (const QPushButton* b : panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible()) {
            // The point at the button's height is its lower edge; mapped into the window, it may
            // not lie below the window's own height.
            EXPECT_LE(b->mapTo(window.get(), QPoint(0, b->height())).y(), window->height())
                << b->text().toStdString();
        }
    snapshot(window.get(), "Formmain");
}

TEST_P(MainWindow, ShowPreparesTheRunAndStartsTheLoginTimer) {
    // Both values are set to something other than the expected result, so the checks below prove
    // that showing the window resets them: 是 becomes 否 and 5 becomes 0.
    shared.stockDecrementAtCheckout = "是";
    shared.childFormLeft = 5;
    window->show();
    EXPECT_EQ(shared.childFormLeft, 0);
    EXPECT_EQ(shared.childFormTop, 0);
    EXPECT_EQ(shared.businessDate, QDate(2026, 12, 16));
    EXPECT_EQ(globalSettings->fullHourThreshold, "45");
    EXPECT_EQ(globalSettings->halfHourThreshold, "30");
    EXPECT_EQ(shared.stockDecrementAtCheckout, "否");
    EXPECT_EQ(shared.mifareSector, 1);
    EXPECT_EQ(shared.mifareBlock, 4);
    EXPECT_EQ(shared.mifareKeyMode, 0);
    EXPECT_EQ(shared.mifareKeyHex, "9C2E7B5A1D08");
    EXPECT_EQ(shared.swipeEnabled, 0);
    EXPECT_TRUE(window->tsk()->isActive());
    // The login itself is started by this timer, so at this point no dialog has appeared yet.
    EXPECT_TRUE(window->findChild<QTimer*>("Timer1")->isActive());
    EXPECT_TRUE(scratch().isOpen());
}

// The scratch file cannot be opened: "bd_data error", the window closes, no login follows.
TEST_P(MainWindow, UnusableDataFolderEndsTheProgramBeforeTheLogin) {
    // Three ways to make the dat folder unusable: it is gone, a plain file has its name, or it can
    // be read and entered but nothing can be created in it.
    const struct {
        const char* name;
        std::function<void(const QString&)> spoil;
    } cases[] = {
        {"missing", [](const QString& dat) { QDir(dat).removeRecursively(); }},
        {"a file",
         [](const QString& dat) {
             QDir(dat).removeRecursively();
             QFile f(dat);
             f.open(QIODevice::WriteOnly);
         }},
        {"read-only",
         [](const QString& dat) {
             QDir(dat).removeRecursively();
             QDir().mkpath(dat);
             QFile::setPermissions(dat, QFile::ReadOwner | QFile::ExeOwner);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "read-only" && geteuid() == 0)
            continue; // permissions do not stop root
        dialogs.clear();
        freshWindow();
        // Spoiled after the window is made and before it is shown, because showing it is what
        // opens the scratch file.
        const QString dat = QDir(home()).filePath("dat");
        c.spoil(dat);
        window->show();
        EXPECT_EQ(dialogs.messages(), QStringList({"bd_data error"}));
        // The timer must not run, or the login would still come up over a window that is about to
        // close.
        EXPECT_FALSE(window->findChild<QTimer*>("Timer1")->isActive());
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(dialogs.shown().size() == 1) << "the login never shows";
        // Repairs whatever the case did: write permission comes back first, remove() takes away
        // the plain file, and mkpath() makes the folder again or leaves an existing one alone.
        QFile::setPermissions(dat, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(dat);
        QDir().mkpath(dat);
    }
}

TEST_P(MainWindow, SecondClickClosesTheWindowAndOpensAFreshOne) {
    int created = 0;
    ScopedWindow timing("s_ctsz", fake("TFormjgsz", &created));
    trigger("s_ctsz");
    // A QPointer turns null by itself when the widget is deleted, which the last check of this
    // test relies on.
    QPointer<QWidget> first = openWindow("TFormjgsz");
    ASSERT_TRUE(first);
    trigger("s_ctsz");
    // The second trigger does not just bring the window to the front: it closes the old one and
    // builds another, hence two creations and one open window.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(openClasses(), QStringList({"TFormjgsz"}));
    EXPECT_NE(openWindow("TFormjgsz"), first.data());
    // A widget freed with deleteLater goes only when its deferred event is delivered, so that
    // delivery is forced here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "a closed window frees itself";
}

TEST_P(MainWindow, KeepStationEntriesSpareTheStationLookup) {
    int stations = 0;
    ScopedWindow lookup("s_ktgl", fake("TFormftgl", &stations));
    ScopedWindow timing("s_ctsz", fake("TFormjgsz"));
    ScopedWindow types("s_fylx", fake("TFormklx"));
    trigger("s_ktgl");
    trigger("s_ctsz");
    // The timing entry leaves the station lookup open, so both windows are listed.
    EXPECT_EQ(openClasses(), QStringList({"TFormftgl", "TFormjgsz"}));
    // The reverse does not hold: the lookup's own entry closes the timing window, but finds its
    // own window open and builds no second one.
    trigger("s_ktgl");
    EXPECT_EQ(stations, 1) << "its own entry finds it still open";
    EXPECT_EQ(openClasses(), QStringList({"TFormftgl"}));
    // An entry without this exception closes the station lookup like any other child.
    trigger("s_fylx");
    EXPECT_EQ(openClasses(), QStringList({"TFormklx"}));
}

TEST_P(MainWindow, SwipeFlagWhileChildrenAreOpen) {
    ScopedWindow timing("s_ctsz", fake("TFormjgsz"));
    ScopedWindow cashier("s_qtcy", fake("TFormsygl"));
    ScopedWindow log("s_czrz", fake("TFormrzcx"));
    shared.swipeEnabled = 1;
    trigger("s_ctsz");
    // Opening an ordinary child blocks swipes by setting the flag to 0, and closing it sets the
    // flag to 1 again.
    EXPECT_EQ(shared.swipeEnabled, 0);
    openWindow("TFormjgsz")->close(); // the window's own 返回
    EXPECT_EQ(shared.swipeEnabled, 1);
    EXPECT_TRUE(openClasses().isEmpty());
    EXPECT_EQ(openWindow("TFormjgsz"), nullptr);

    trigger("s_qtcy");
    EXPECT_EQ(shared.swipeEnabled, 1) << "station windows leave the flag alone";
    trigger("s_ctsz");
    EXPECT_EQ(shared.swipeEnabled, 0);
    // This entry closes TFormjgsz while opening its own window, and the flag ends at 1 although
    // TFormrzcx is now open. The closing of the blocking child has the last word.
    trigger("s_czrz");
    EXPECT_EQ(shared.swipeEnabled, 1) << "closing the blocking child sets the flag again";
    window->mdiArea()->subWindowList().first()->close(); // the frame's close box
    EXPECT_EQ(shared.swipeEnabled, 1);
}

TEST_P(MainWindow, ChildPlacement) {
    ScopedWindow placed("s_ctsz", fake("TFormjgsz"));
    ScopedWindow own("s_czygl", fake("Tuserfm", nullptr, false));
    // Set after the registrations and before the first trigger; the position is read when a child
    // is opened.
    shared.childFormLeft = 40;
    shared.childFormTop = 25;
    trigger("s_ctsz");
    EXPECT_EQ(window->mdiArea()->subWindowList().first()->pos(), QPoint(40, 25));
    // Opening this window closes the previous one, so first() is the new frame. It keeps the
    // position its factory chose.
    trigger("s_czygl");
    EXPECT_EQ(window->mdiArea()->subWindowList().first()->pos(), QPoint(120, 70));
}

TEST_P(MainWindow, ButtonRefusesWhenItsItemIsDisabled) {
    int created = 0;
    ScopedWindow issue("s_blxk", fake("TFormblxk", &created));
    // This button belongs to the item s_blxk and follows its enabled state: it refuses with a
    // message while the item is disabled and opens the same window once it is enabled.
    auto* button = window->findChild<QPushButton*>("spSkinSpeedButton3");
    button->click();
    EXPECT_EQ(dialogs.messages(), QStringList({"您没有此操作权限"}));
    EXPECT_EQ(created, 0);
    item("s_blxk")->setEnabled(true);
    button->click();
    EXPECT_EQ(openClasses(), QStringList({"TFormblxk"}));

    // Registered under the button's own name. The click is guarded by the item s_ctsz, as enabling
    // that item is enough to let it through.
    ScopedWindow stations("TFormftsz", fake("TFormftsz"));
    window->findChild<QPushButton*>("TFormftsz")->click();
    EXPECT_EQ(dialogs.lastMessage(), "您没有此操作权限") << "outlook buttons are guarded too";
    item("s_ctsz")->setEnabled(true);
    window->findChild<QPushButton*>("TFormftsz")->click();
    EXPECT_EQ(openClasses(), QStringList({"TFormftsz"}));
}

TEST_P(MainWindow, UnregisteredEntryDoesNothing) {
    ScopedWindow timing("s_ctsz", fake("TFormjgsz"));
    // An empty factory stands for an entry that has no window. Triggering it must neither close
    // the open child nor show a message.
    ScopedWindow none("s_mmxg", WindowFactory{});
    trigger("s_ctsz");
    trigger("s_mmxg");
    EXPECT_EQ(openClasses(), QStringList({"TFormjgsz"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The lending window opens modally over the main window, with swipes blocked while it runs,
// also when it fails.
TEST_P(MainWindow, LendingEntryIsModal) {
    ScopedWindow timing("s_ctsz", fake("TFormjgsz"));
    ScopedWindow lending("N15", {"TFormjcghcx", [] { return new QDialog; }, true});
    shared.swipeEnabled = 1;
    trigger("s_ctsz");
    // Lets the test see after the click that the dialog was deleted and not merely closed.
    QPointer<QDialog> seen;
    // Runs while the dialog is open, which is the only moment when its parent, its lookup by name
    // and the blocked swipe flag can be checked. accept() then lets the click return.
    dialogs.modal([&](QDialog& d) {
        seen = &d;
        EXPECT_EQ(d.parentWidget(), window.get());
        EXPECT_EQ(openWindow("TFormjcghcx"), &d);
        EXPECT_EQ(shared.swipeEnabled, 0);
        d.accept();
    });
    window->findChild<QPushButton*>("spSkinSpeedButton12")->click();
    EXPECT_TRUE(seen.isNull()) << "freed once done";
    EXPECT_EQ(shared.swipeEnabled, 1);
    EXPECT_EQ(openClasses(), QStringList({"TFormjgsz"})) << "it closes no other window";

    // The exception leaves through the entry's own code, which must still set the swipe flag again
    // and free the dialog on the way out.
    dialogs.modal([](QDialog&) { throw std::runtime_error("printer gone"); });
    EXPECT_THROW(item("N15")->trigger(), std::runtime_error);
    EXPECT_EQ(shared.swipeEnabled, 1);
    EXPECT_EQ(openWindow("TFormjcghcx"), nullptr);
}

// F1 opens the help folder; where the desktop has no program for a folder the guide is opened
// itself, and where nothing opens, the operator is told where the guide lies.
TEST_P(MainWindow, HelpOpensTheHelpFolderAndExitCloses) {
    const QString folder = QDir(home()).filePath("操作说明");
    const QString guide = QDir(folder).filePath("操作说明.html");
    window->show();
    EXPECT_EQ(item("N9")->shortcut(), QKeySequence(Qt::Key_F1));
    item("N9")->trigger();
    // Only the folder is opened, since the first attempt succeeded.
    EXPECT_EQ(dialogs.opened(), QStringList{folder});
    EXPECT_TRUE(dialogs.messages().isEmpty());

    dialogs.clear();
    // From here on opening fails. The setting outlives the dialogs.clear() further down, so the
    // last attempt fails as well.
    dialogs.setOpener(false);
    item("N9")->trigger();
    // The guide does not exist yet, so the folder is the only thing tried and the message names
    // the folder.
    EXPECT_EQ(dialogs.opened(), QStringList{folder}) << "no guide to try";
    EXPECT_EQ(dialogs.messages(),
              QStringList{"没有找到能打开帮助的程序。操作说明在：\n" + QDir::toNativeSeparators(folder)});
    EXPECT_EQ(dialogs.shown().last().caption, "帮助");

    ASSERT_TRUE(QDir().mkpath(folder));
    // With the guide in place it is tried after the folder, and the message then names the guide
    // instead.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VELOQUANT_SOURCE") + "/help/操作说明.html", guide));
    dialogs.clear();
    item("N9")->trigger();
    EXPECT_EQ(dialogs.opened(), QStringList({folder, guide}));
    EXPECT_EQ(dialogs.messages(),
              QStringList{"没有找到能打开帮助的程序。操作说明在：\n" + QDir::toNativeSeparators(guide)});

    item("N10")->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_P(MainWindow, ExitRecordAfterALogin) {
    loginAsSuperUser();
    // Moved on after the login, so the recorded time must be the moment of closing and not that of
    // the login.
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(18, 5, 9)));
    window->close();
    Query q(db(), "select * from yhczrz");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("yhmc"), "管理员");
    // Both time columns get the same text when the program is left.
    EXPECT_EQ(q.text("sbsj"), "退出时间：18:05:09");
    EXPECT_EQ(q.text("xbsj"), "退出时间：18:05:09");
    EXPECT_EQ(q.date("drq"), QDate(2026, 12, 16));
    // Closing once writes exactly one row.
    EXPECT_FALSE(q.next());
}

TEST_P(MainWindow, ExitRecordFailureStillCloses) {
    loginAsSuperUser();
    // Makes the connection refuse writes, in the way each backend offers, so that the exit record
    // cannot be saved. The window must close all the same.
    db().execute(GetParam() == Backend::SQLite ? "pragma query_only = 1"
                                               : "set default_transaction_read_only = on");
    window->close();
    EXPECT_FALSE(window->isVisible());
}

// A card number typed right after a child window closes lands in the swipe edit at once, not
// only when the focus timer runs: the child opened by its left button and closed by its own 返回
// or by its frame's close box, with the mouse, the digits typed on the keyboard.
TEST_P(MainWindow, SwipeEditTakesTheFocusWhenAChildCloses) {
    // Built by hand because this test needs an edit box to type into and a button that closes the
    // window, which fake() does not provide.
    ScopedWindow timing("s_ctsz", {"TFormjgsz", [] {
                                       auto* w = new QWidget;
                                       auto* layout = new QVBoxLayout(w);
                                       auto* box = new QLineEdit;
                                       box->setObjectName("Edit1");
                                       auto* back = new QPushButton("返回");
                                       back->setObjectName("BitBtn2");
                                       QObject::connect(back, &QPushButton::clicked, w, &QWidget::close);
                                       layout->addWidget(box);
                                       layout->addWidget(back);
                                       return w;
                                   }});
    loginAsSuperUser();
    window->showMaximized();
    window->activateWindow();
    // Widgets take keyboard focus only in an active window, so nothing below would be meaningful
    // before this has happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const struct {
        const char* how;
        std::function<void(QWidget*)> close;
    } closings[] = {
        {"返回",
         [](QWidget* child) {
             QTest::mouseClick(child->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
         }},
        {"close box", [this](QWidget*) { window->mdiArea()->subWindowList().first()->close(); }},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.how);
        window->tsk()->stop(); // the timer gives no focus meanwhile
        QTest::mouseClick(window->findChild<QPushButton*>("spSkinSpeedButton2"), Qt::LeftButton);
        QWidget* child = openWindow("TFormjgsz");
        ASSERT_NE(child, nullptr);
        auto* box = child->findChild<QLineEdit*>("Edit1");
        QTest::mouseClick(box, Qt::LeftButton);
        // The keys go to whichever widget has the focus, not to the box by name, so a misplaced
        // focus makes the check below fail.
        typeText(QApplication::focusWidget(), "12");
        EXPECT_EQ(box->text(), "12") << "typed into the child while it is open";
        snapshot(window.get(), "Formmain-child");

        c.close(child);
        // No events are processed between the closing and the typing, so the focus must have moved
        // during the closing itself.
        typeText(QApplication::focusWidget(), "8001");
        EXPECT_EQ(window->eiid()->text(), "8001");
        // Lets the pending events run, the freeing of the child among them, and then types once
        // more to show that none of them takes the focus away.
        QCoreApplication::processEvents();
        typeText(QApplication::focusWidget(), "2");
        EXPECT_EQ(window->eiid()->text(), "80012") << "and it keeps the focus";
        // The edit is emptied and the timer restarted, so that the second way of closing starts
        // from the same state.
        window->eiid()->clear();
        window->tsk()->start();
    }
}

// With every left button an installation can show, the 前台收银 bar below them shows each of its
// buttons whole on a 1366×768 screen, none of them to be scrolled to.
TEST_P(MainWindow, StationCashierBarShowsAllItsButtons) {
    installation().backup = "shown";
    installation().stationCashier = "shown";
    freshWindow();
    // Shown directly, whatever the settings say. This includes the lending button, whose setting
    // is not switched on here, and so leaves the bar the least room.
    for (const mainentries::Button& b : mainentries::panelButtons())
        window->findChild<QPushButton*>(QString::fromLatin1(b.name))->setVisible(true);
    window->showMaximized();
    QApplication::processEvents(); // the window lays out,
    QApplication::processEvents(); // then the bar's scroll area for the height it got
    // A window taller than the screen would make room for the buttons that the real screen does
    // not have.
    ASSERT_LE(window->frameGeometry().height(), 768);
    const auto* bar = window->findChild<QToolBox*>("OutlookBar");
    ASSERT_TRUE(bar->isVisible());
    QStringList shown;
    for (const mainentries::Button& b : mainentries::outlookButtons()) {
        const auto* button = bar->findChild<QPushButton*>(QString::fromLatin1(b.name));
        // visibleRegion() leaves out what the scroll area cuts off, so its bounds equal the
        // button's size only if the button can be seen whole.
        if (button->isVisible() && button->visibleRegion().boundingRect().size() == button->size())
            shown << button->text();
    }
    EXPECT_EQ(shown, QStringList({"餐台设置", "收费项目设置", "其它参数设置", "每笔结帐明细查询",
                                  "日营业查询", "分类收入查询", "结算方式统计", "帐单补打印"}));
    // The scroll bars exist even when they are not needed, so what counts is that none of them is
    // visible.
    for (const QScrollBar* scroll : bar->findChildren<QScrollBar*>())
        EXPECT_FALSE(scroll->isVisible()) << "nothing to scroll";
    snapshot(window.get(), "Formmain-bar");
}

VQ_DB_TESTS(MainWindow);
