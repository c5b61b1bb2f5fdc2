#include "cards/cardtypes.h"
#include "platform/clock.h"
#include "shell/mainentries.h"
#include "tests/rental/ridecards.h"
#include "tests/support/longnames.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/typedboxes.h"
#include "tests/support/typing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

// Every entry of the main window's catalogue (menu items, left buttons, outlook bar) opened as
// the super user on the screen the tests run on (1366×768) with the station cashier shown and
// every list of names holding one as long as its column: each window and each of its buttons
// lies inside the screen's available area, also once the longest entry of each drop-down is
// chosen; each open list shows its entries whole; and no text a window shows is a bare file
// name or English.
class EveryWindow : public MainWindowTest {
protected:
    void SetUp() override {
        installation().stationCashier = QStringLiteral("shown");
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        longnames::add(db());
    }

    // The window's class: a child window's form inside its frame, or the dialog.
    static QString formName(const QWidget* frame) {
        auto* child = qobject_cast<const QMdiSubWindow*>(frame);
        return child && child->widget() ? child->widget()->objectName() : frame->objectName();
    }

    static QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

    // The screen's available area, and inside a child window what the MDI area shows of it.
    QRect visibleArea(const QWidget* window) const {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QWidget* viewport = this->window->mdiArea()->viewport();
        return viewport->isAncestorOf(window) ? screen & globalRect(viewport) : screen;
    }

    // A widget the operator can reach: on screen, or scrolled into view within its scroll area.
    static const QWidget* scrolledInto(const QWidget* w, const QWidget* top) {
        for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
                return area->viewport();
        return nullptr;
    }

    // The window's frame and every button shown on it lie inside the area, and so does the
    // size the window asks for (a window manager that does not trim a new window to the
    // screen gives it that size); a maximised window needs only its smallest size to fit.
    void expectInside(const QWidget* frame, const QString& what) {
        const QRect area = visibleArea(frame);
        const QRect outer = frame->isWindow() ? frame->frameGeometry() : globalRect(frame);
        EXPECT_TRUE(area.contains(outer))
            << qPrintable(what) << ": the window " << rectText(outer) << " lies outside " << rectText(area);
        const QSize asked = frame->isMaximized() ? frame->minimumSizeHint() : frame->sizeHint();
        const QSize wanted = asked.expandedTo(frame->minimumSize()).boundedTo(frame->maximumSize()) +
                             (outer.size() - frame->size());
        EXPECT_TRUE(wanted.width() <= area.width() && wanted.height() <= area.height())
            << qPrintable(what) << ": the window asks for " << wanted.width() << "×" << wanted.height();
        for (const QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->size().isEmpty())
                continue;
            const QWidget* scrolled = scrolledInto(b, frame);
            const QRect shown = globalRect(scrolled ? scrolled : b);
            EXPECT_TRUE(area.contains(shown))
                << qPrintable(what) << ": the button " << qPrintable(b->objectName()) << " \""
                << qPrintable(b->text()) << "\" " << rectText(shown) << " lies outside " << rectText(area);
        }
    }

    static std::string rectText(const QRect& r) {
        return QStringLiteral("%1,%2 %3×%4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .toStdString();
    }

    // A text with no Chinese in it and a word of Latin letters: a file or class name, or English.
    // The product's name is the one word of its own.
    static bool foreign(QString text) {
        text.remove(QStringLiteral("Veloquant"));
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        if (Qt::mightBeRichText(text)) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        text.remove(u'&');
        return !text.contains(han) && text.contains(word);
    }

    // Every text the window shows: its title, labels, buttons, group and tab titles, grid headings.
    static QStringList shownTexts(const QWidget* frame) {
        QStringList texts{frame->windowTitle()};
        for (const QWidget* w : frame->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            if (auto* l = qobject_cast<const QLabel*>(w))
                texts << l->text();
            else if (auto* b = qobject_cast<const QAbstractButton*>(w))
                texts << b->text();
            else if (auto* g = qobject_cast<const QGroupBox*>(w))
                texts << g->title();
            else if (auto* t = qobject_cast<const QTabBar*>(w))
                for (int i = 0; i < t->count(); ++i)
                    texts << t->tabText(i);
            else if (auto* h = qobject_cast<const QHeaderView*>(w); h && h->model())
                for (int i = 0; i < h->count(); ++i)
                    if (!h->isSectionHidden(i))
                        texts << h->model()->headerData(i, h->orientation()).toString();
        }
        return texts;
    }

    void expectChinese(const QWidget* frame, const QString& what) {
        for (const QString& text : shownTexts(frame))
            EXPECT_FALSE(foreign(text)) << qPrintable(what) << " shows \"" << qPrintable(text) << "\"";
    }

    // Each drop-down shown, opened with Alt+Down as the operator opens it: the open list lies
    // on the screen and shows every entry whole. Its longest entry is then chosen with Enter,
    // and the window stays inside the area.
    void expectListsWhole(QWidget* frame, const QString& what) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (QComboBox* box : frame->findChildren<QComboBox*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->count() == 0)
                continue;
            const QString name = what + " " + box->objectName();
            EXPECT_EQ(box->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon)
                << qPrintable(name) << " grows with its entries: not made by formparts::choiceBox";
            pressKey(box, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* list = box->view();
            ASSERT_TRUE(list->isVisible()) << qPrintable(name);
            const QRect popup = list->window()->frameGeometry();
            EXPECT_TRUE(screen.contains(popup)) << qPrintable(name) << ": the open list " << rectText(popup);
            int longest = 0;
            for (int i = 0; i < box->count(); ++i) {
                // The entry and its item's margins.
                EXPECT_LE(list->fontMetrics().horizontalAdvance(box->itemText(i)) + 40,
                          list->viewport()->width())
                    << qPrintable(name) << ": the entry \"" << qPrintable(box->itemText(i)) << "\" is cut";
                if (box->itemText(i).size() > box->itemText(longest).size())
                    longest = i;
            }
            if (box->itemText(longest).endsWith(longnames::text(1))) {
                longLists << formName(frame) + "." + box->objectName();
                snapshot(list->window(), formName(frame) + "-" + box->objectName());
            }
            list->setCurrentIndex(box->model()->index(longest, box->modelColumn(), box->rootModelIndex()));
            pressKey(list, Qt::Key_Return);
            EXPECT_FALSE(list->isVisible()) << qPrintable(name);
            QCoreApplication::processEvents();
            if (!frame->isVisible())
                return; // the choice closed the window
            expectInside(frame, name + " " + box->currentText().left(8));
        }
    }

    void expectOnScreen(QWidget* frame, const QString& what) {
        expectInside(frame, what);
        expectListsWhole(frame, what);
    }

    QStringList longLists; // form.box of each open list that held a name at full length

    void expectFits(QWidget* frame, const QString& what) {
        expectOnScreen(frame, what);
        expectChinese(frame, what);
    }

    // Runs `open`, which shows a modal window, and checks that window on the screen with its
    // lists; the window's class.
    QString modalOnScreen(const QString& what, const std::function<void()>& open) {
        QString shown;
        dialogs.modal([&](QDialog& d) {
            shown = d.objectName();
            expectReadOnlyBoxesShowTheirStart(d, what);
            expectOnScreen(&d, what);
            snapshot(&d, d.objectName() + "-chosen");
            d.reject();
        });
        open();
        return shown;
    }

    // Opens an entry as the operator does and checks the window it opens; a modal window is
    // checked while it is up.
    void openAndCheck(const QString& what, const QString& entry, const std::function<void()>& open) {
        SCOPED_TRACE(what.toStdString());
        const mainentries::Entry* e = mainentries::find(entry);
        const WindowFactory* factory = registeredWindow(entry);
        ASSERT_TRUE(e && factory) << "no window for " << qPrintable(entry);
        dialogs.clear();
        if (e->opens == mainentries::Opens::Modal) {
            bool shown = false;
            dialogs.modal([&](QDialog& d) {
                shown = true;
                expectFits(&d, what);
                d.reject();
            });
            open();
            EXPECT_TRUE(shown);
            return;
        }
        open();
        QWidget* opened = openWindow(factory->formClass);
        ASSERT_NE(opened, nullptr);
        QWidget* frame = opened->parentWidget();
        ASSERT_NE(frame, nullptr);
        expectFits(frame, what);
        snapshot(window.get(), factory->formClass);
        opened->close();
    }
};

TEST_P(EveryWindow, FitsTheScreenAndSpeaksChinese) {
    loginAsSuperUser();
    window->showMaximized(); // as the program shows it
    QCoreApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(window->frameGeometry().height(), screen.height() - 8) << "maximised to " << rectText(screen);
    expectFits(window.get(), QStringLiteral("the main window"));
    EXPECT_TRUE(visibleArea(window.get()).contains(globalRect(window->statusBar())));
    snapshot(window.get(), QStringLiteral("Formmain"));

    for (const mainentries::TopMenu& top : mainentries::topMenus())
        for (const mainentries::Entry& e : top.items) {
            if (e.opens != mainentries::Opens::Child && e.opens != mainentries::Opens::Modal)
                continue;
            QAction* action = item(e.key());
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(action->isEnabled()) << e.name << ": the super user has every right";
            openAndCheck(QString::fromUtf8(top.caption) + " > " + e.text(), e.key(),
                         [action] { action->trigger(); });
        }
    for (const QList<mainentries::Button>* buttons :
         {&mainentries::panelButtons(), &mainentries::outlookButtons()})
        for (const mainentries::Button& b : *buttons) {
            auto* button = window->findChild<QPushButton*>(QString::fromLatin1(b.name));
            ASSERT_NE(button, nullptr) << b.name;
            openAndCheck(QString::fromUtf8(b.caption) + " (" + b.name + ")", QString::fromLatin1(b.entry),
                         [button] { button->click(); });
        }
    // The long names reached the lists of the card, timing, card status and station windows.
    for (const char* list : {"TFormblxk.ComboBox1", "TFormblxk.ComboBox2", "TFormjgsz.ComboBox1",
                             "TFormkztcxr.ComboBox1", "TFormqtcs.cb1", "TFormktdd.ComboBox2"})
        EXPECT_TRUE(longLists.contains(QString::fromLatin1(list))) << list;
}

// The windows a swipe opens, and the editors opened from a window's button, with the card's
// holder, type, item and remark at their columns' full length: each fits the screen with its
// buttons, also with the longest entry of each drop-down chosen, and shows its entries whole.
TEST_P(EveryWindow, RideAndEditorWindowsFitWithLongNames) {
    loginAsSuperUser();
    window->showMaximized();
    const QString type = longnames::of(db(), "fyklxb", "klx");
    ridetest::setCardType(db(), cardtypes::count, 0, false);
    auto card = [&](const char* khkh, const QString& klx, const char* kbz, bool riding) {
        ridetest::Card c;
        c.khkh = QString::fromLatin1(khkh);
        c.klx = klx;
        c.kbz = QString::fromUtf8(kbz);
        c.cx = longnames::of(db(), "js_xmb", "sflb");
        c.khmc = longnames::of(db(), "fkb", "khmc");
        c.bzsm = longnames::of(db(), "fkb", "bzsm");
        if (riding) {
            c.sfzy = QStringLiteral("是");
            c.kssj = appclock::now().addSecs(-3600);
        }
        return c;
    };
    const struct {
        const char* what;
        const char* form;
        ridetest::Card card;
    } swipes[] = {
        {"会员卡开始计时", "TFormfyks", card("L01", type, "是", false)},
        {"会员卡结束计时", "TFormfyjs", card("L02", type, "是", true)},
        {"临时卡开始计时", "TFormlsks", card("L03", type, "否", false)},
        {"临时卡结束计时", "TFormlsjs", card("L04", type, "否", true)},
        {"次数卡", "TFormcssy", card("L05", cardtypes::count, "是", false)},
    };
    for (const auto& s : swipes) {
        SCOPED_TRACE(s.what);
        ridetest::addCard(db(), s.card);
        const auto swipe = [&] {
            typeText(window->eiid(), s.card.khkh);
            pressKey(window->eiid(), Qt::Key_Return);
        };
        EXPECT_EQ(modalOnScreen(QString::fromUtf8(s.what), swipe), s.form);
    }

    const struct {
        const char* what;
        const char* entry;
        const char* owner;
        const char* button;
        const char* form;
    } editors[] = {
        {"计时方式设置", "s_ctsz", "TFormjgsz", "spSkinButton3", "TFormxjssz"},
        {"新增套餐", "s_tcsz", "TFormtcsz", "spSkinButton1", "TFormxztc"},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.what);
        clickEntry(QString::fromLatin1(e.entry));
        QWidget* owner = openWindow(QString::fromLatin1(e.owner));
        ASSERT_NE(owner, nullptr);
        auto* button = owner->findChild<QPushButton*>(QString::fromLatin1(e.button));
        EXPECT_EQ(modalOnScreen(QString::fromUtf8(e.what), [button] { button->click(); }), e.form);
        owner->close();
    }
    for (const char* list :
         {"TFormfyks.edit2", "TFormlsks.edit2", "TFormxjssz.ComboBox2", "TFormxztc.ComboBox1"})
        EXPECT_TRUE(longLists.contains(QString::fromLatin1(list))) << list;
}

VQ_DB_TESTS(EveryWindow);
