#include "platform/dialogs/dialogs.h"
#include "shell/entryopener.h"
#include "shell/readerkeys.h"
#include "shell/sharedstate.h"
#include "tests/rental/ridecards.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// A card reader types the card number and Enter, keys a few milliseconds apart. Wherever the
// keyboard is in the main window, such a burst is a swipe; a person's keys go where they are
// typed. Driven in a window that leaves swipes on, whose box tells what reached it: its text
// and each Enter it took. Card 12345678 asks for its password: its prompt shows that the main
// window's swipe path ran.
class ReaderKeys : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::setCardType(db(), "会员卡", 10, true);
        ridetest::Card card;
        card.khkh = "12345678";
        ridetest::addCard(db(), card);
        loginAsSuperUser();
        window->showMaximized();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        openEntry("s_ydcx");
        QWidget* child = openWindow("TFormftydcx");
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(shared.swipeEnabled, 1) << "the window leaves swipes on";
        box = child->findChild<QLineEdit*>("Edit1");
        other = child->findChild<QLineEdit*>("Edit2");
        QObject::connect(box, &QLineEdit::returnPressed, [this] { entered << box->text(); });
        box->setFocus();
        dialogs.clear();
    }

    // Expects the password prompt of a swipe and cancels it.
    void expectSwipe() {
        dialogs.modal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormmmsr");
            d.findChild<QPushButton*>("BitBtn2")->click();
        });
    }
    bool swiped() const { return dialogs.modals().contains("TFormmmsr"); }

    // A window with two boxes and a button in place of 预定查询, which leaves swipes on.
    ScopedWindow query{"s_ydcx", {"TFormftydcx", [] {
                                      auto* w = new QWidget;
                                      auto* layout = new QVBoxLayout(w);
                                      for (const char* name : {"Edit1", "Edit2"}) {
                                          auto* b = new QLineEdit;
                                          b->setObjectName(name);
                                          layout->addWidget(b);
                                      }
                                      auto* button = new QPushButton("查询");
                                      button->setObjectName("spSkinButton2");
                                      layout->addWidget(button);
                                      return w;
                                  }}};
    QLineEdit* box = nullptr;
    QLineEdit* other = nullptr;
    QStringList entered;
};

TEST_P(ReaderKeys, ABurstIsASwipeAndAPersonsKeysGoToTheBox) {
    const QString longest(CardReaderKeys::kLongestBurst + 1, u'1');
    const struct {
        const char* what;
        QList<std::pair<QString, int>> keys; // keys and the milliseconds before each
        bool swipesOn;
        bool swipe;
        QString boxHolds;
        QStringList boxEntered;
    } cases[] = {
        {"a reader's card and Enter", {{"12345678\r", 3}}, true, true, "", {}},
        {"the operator's key, then a swipe", {{"5", 150}, {"1", 150}, {"2345678\r", 3}}, true, true, "5", {}},
        {"a person's keys that waited while the program was busy",
         {{"12345678\r", 150}},
         true,
         false,
         "12345678",
         {"12345678"}},
        {"a quick person's keys", {{"12345678\r", 50}}, true, false, "12345678", {"12345678"}},
        {"fewer keys than a card number", {{"123\r", 3}}, true, false, "123", {"123"}},
        {"Enter after a pause", {{"12345678", 3}, {"\r", 150}}, true, false, "12345678", {"12345678"}},
        {"no Enter", {{"12345678", 3}}, true, false, "12345678", {}},
        {"longer than any card number", {{longest + "\r", 3}}, true, false, longest, {longest}},
        {"swipes held back", {{"12345678\r", 3}}, false, false, "12345678", {"12345678"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box->clear();
        entered.clear();
        dialogs.clear();
        shared.swipeEnabled = c.swipesOn ? 1 : 0;
        if (c.swipe)
            expectSwipe();
        for (const auto& [keys, gap] : c.keys)
            keysAtPace(keys, gap);
        window->readerKeys()->gapPassed();
        EXPECT_EQ(swiped(), c.swipe);
        EXPECT_EQ(box->text(), c.boxHolds);
        EXPECT_EQ(entered, c.boxEntered);
        EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard stays with the operator";
        EXPECT_TRUE(window->eiid()->text().isEmpty());
    }
}

// A key held to see whether a burst follows still comes before the click that followed it, a
// click as the window system delivers it: to the window, before the widget under it takes the
// keyboard.
TEST_P(ReaderKeys, AClickComesAfterTheKeysTypedBeforeIt) {
    keysAtPace("7", 150);
    EXPECT_TRUE(window->readerKeys()->holding());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      other->mapTo(window.get(), other->rect().center()));
    EXPECT_EQ(box->text(), "7");
    EXPECT_EQ(QApplication::focusWidget(), other);
    keysAtPace("8", 150);
    window->readerKeys()->gapPassed();
    EXPECT_EQ(other->text(), "8");
}

// The focus keeper, whose time may come amid a burst, leaves the keyboard where the burst began
// until it ends: the whole card is swiped.
TEST_P(ReaderKeys, TheFocusKeeperWaitsForABurstToEnd) {
    auto* button = box->window()->findChild<QPushButton*>("spSkinButton2");
    button->setFocus();
    expectSwipe();
    keysAtPace("1234", 3);
    window->tskTimer();
    EXPECT_EQ(QApplication::focusWidget(), button);
    keysAtPace("5678\r", 3);
    EXPECT_TRUE(swiped());
    window->tskTimer();
    EXPECT_EQ(QApplication::focusWidget(), window->eiid()) << "and takes it once the burst is done";
}

// The swipe's own dialogs and the card box take their keys as before: a burst into the password
// prompt is the password, and one into the card box is its swipe.
TEST_P(ReaderKeys, TheSwipesOwnDialogsAndTheCardBoxKeepTheirKeys) {
    dialogs.modal([this](QDialog& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_EQ(QApplication::focusWidget(), d.findChild<QLineEdit*>("Edit1"));
        keysAtPace("12345678\r", 3);
        EXPECT_FALSE(d.isVisible()) << "Enter in the prompt confirms it";
    });
    keysAtPace("12345678\r", 3);
    EXPECT_EQ(dialogs.lastMessage(), "密码不对！") << "the burst in the prompt was its password";
    EXPECT_EQ(dialogs.shown().size(), 2) << "the prompt once, then its message";

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->eiid()->setFocus();
    expectSwipe();
    keysAtPace("12345678\r", 3);
    EXPECT_TRUE(swiped());
    EXPECT_EQ(QApplication::focusWidget(), window->eiid());
}

// A key that lets held keys go keeps its place behind them, even when one of them opens a window
// of its own: what was typed after that key goes into that window, in the order it was typed.
TEST_P(ReaderKeys, AKeyTypedAfterOneThatOpensAWindowGoesThere) {
    // "!" in the box opens a window with a box of its own.
    struct OpensAWindow : QObject {
        bool eventFilter(QObject* box, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == "!") {
                QDialog opened(static_cast<QWidget*>(box));
                (new QVBoxLayout(&opened))->addWidget(new QLineEdit);
                ::dialogs().runModal(opened);
            }
            return false;
        }
    } opens;
    box->installEventFilter(&opens);
    QString typedThere;
    dialogs.modal([&typedThere](QDialog& d) {
        auto* inner = d.findChild<QLineEdit*>();
        typeText(inner, "b");
        typedThere = inner->text();
    });
    keysAtPace("a!x", 150);
    letGapPass();
    EXPECT_EQ(typedThere, "xb");
    EXPECT_EQ(box->text(), "a!");
}

VQ_DB_TESTS(ReaderKeys);
