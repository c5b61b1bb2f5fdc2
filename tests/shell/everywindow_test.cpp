#include "shell/mainentries.h"
#include "tests/support/mainwindowfixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>

// Every entry of the main window's catalogue (menu items, left buttons, outlook bar) opened as
// the super user on the screen the tests run on (1366×768) with the station cashier shown:
// each window and each of its buttons lies inside the screen's available area, and no text a
// window shows is a bare file name or English.
class EveryWindow : public MainWindowTest {
protected:
    void SetUp() override {
        installation().stationCashier = QStringLiteral("shown");
        MainWindowTest::SetUp();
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

    // The window's frame and every button shown on it lie inside the area.
    void expectInside(const QWidget* frame, const QString& what) {
        const QRect area = visibleArea(frame);
        const QRect outer = frame->isWindow() ? frame->frameGeometry() : globalRect(frame);
        EXPECT_TRUE(area.contains(outer))
            << qPrintable(what) << ": the window " << rectText(outer) << " lies outside " << rectText(area);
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

    void expectFits(const QWidget* frame, const QString& what) {
        expectInside(frame, what);
        expectChinese(frame, what);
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
}

VQ_DB_TESTS(EveryWindow);
