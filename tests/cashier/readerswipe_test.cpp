#include "cards/czpzb.h"
#include "cashier/ftydcx.h"
#include "cashier/ktdd.h"
#include "cashier/paymentmodes.h"
#include "cashier/qrjz.h"
#include "cashier/stockhistoryform.h"
#include "cashier/sygl.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "shell/datebox.h"
#include "shell/readerkeys.h"
#include "tests/cashier/billfixture.h"
#include "tests/cashier/stationdesk.h"
#include "tests/rental/ridecards.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <functional>

// The station windows leave swipes on, and a member may swipe a card while the operator types
// in one of their boxes. The reader's burst is the card's swipe (card 12345678 asks for its
// password), whatever box the keyboard is in and however the program read it; the box keeps its
// text and nothing is ordered or paid from it. What the operator types, however fast and however
// long the keys waited for a busy program, still goes into the box, each key after what the one
// before did there (the first key of a list opens its cell, the next goes into that cell).
class ReaderSwipes : public BillShop<StationWindowTest> {
protected:
    void SetUp() override {
        BillShop<StationWindowTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::Card card;
        card.khkh = "12345678";
        card.klx = "贵宾卡";
        ridetest::addCard(db(), card);
        // A steady cursor, so that a window looks the same from one moment to the next.
        flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    void TearDown() override {
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
        BillShop<StationWindowTest>::TearDown();
    }

    // Opens the entry's window as the operator does, on the active main window of a 1366×768
    // screen.
    QWidget* openActive(const char* entry, const char* formClass) {
        loginAsSuperUser();
        window->resize(1366, 768);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        openEntry(QString::fromLatin1(entry));
        form = openWindow(QString::fromLatin1(formClass));
        return form;
    }

    // Enter at a person's pace, where the keyboard is.
    static void enter() {
        keysAtPace("\r", 150);
        QApplication::processEvents(); // an editor commits its text through a queued call
    }

    static QString textOf(QWidget* box) {
        if (auto* combo = qobject_cast<QComboBox*>(box))
            return combo->currentText();
        return static_cast<QLineEdit*>(box)->text();
    }
    static void selectAll(QWidget* box) {
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->lineEdit()->selectAll();
        else
            static_cast<QLineEdit*>(box)->selectAll();
    }

    // The rows an order or a payment writes.
    QList<qint64> stationRows() {
        QList<qint64> counts;
        for (const char* table : {"ftxhmxlsb", "ftjzmxlsb", "ftxhmxb", "ftxhhzb", "js_jsmxb"})
            counts << rowCount(table);
        return counts;
    }

    // A swipe of the main window asks the card's password: the prompt is cancelled.
    void expectSwipe() {
        dialogs.modal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormmmsr");
            d.findChild<QPushButton*>("BitBtn2")->click();
        });
    }

    // Cards with a digit twice in a row, each read 1, 3 and 8 ms a key where the keyboard is, the
    // second of two like keys pressed as any other or marked a repeat (as Qt's X11 input marks it
    // when it reads the first one's release and the second's press together), each card ending
    // in `ending`. A swipe of the main window each time, or none (`swipe`); `prepare` runs before
    // each card and `check` after it.
    void readDoubledCards(const QString& ending, bool swipe, const std::function<void()>& check,
                          const std::function<void()>& prepare = {}) {
        for (const char* card : kDoubledCards)
            for (const int gapMs : {1, 3, 8})
                for (const Doubled doubled : {Doubled::Pressed, Doubled::Repeated}) {
                    SCOPED_TRACE(std::string(card) + " at " + std::to_string(gapMs) + " ms" +
                                 (doubled == Doubled::Repeated ? ", marked repeated" : ""));
                    if (prepare)
                        prepare();
                    dialogs.clear();
                    if (swipe)
                        expectSwipe();
                    keysAtPace(QString::fromLatin1(card) + ending, gapMs, Reading::Queued, doubled);
                    letGapPass();
                    EXPECT_EQ(dialogs.modals(), swipe ? QStringList{"TFormmmsr"} : QStringList{});
                    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
                    check();
                }
    }
    static constexpr const char* kDoubledCards[] = {"00123", "5001", "1111", "0099887766"};

    // The swipe and the operator's typing in the box that has the keyboard.
    void swipeWhileTypingIn(QWidget* box, const QString& label) {
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), box) << "the box has the keyboard";
        const QString held = textOf(box);
        const QList<qint64> rows = stationRows();
        const QImage before = box->window()->grab().toImage();
        dialogs.clear();
        expectSwipe();
        keysAtPace("12345678\r", 3);
        EXPECT_EQ(dialogs.modals(), QStringList{"TFormmmsr"}) << "the card's password is asked";
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
        EXPECT_EQ(textOf(box), held);
        EXPECT_EQ(stationRows(), rows) << "nothing ordered or paid";
        EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard stays with the operator";
        EXPECT_TRUE(window->eiid()->text().isEmpty());
        EXPECT_EQ(box->window()->grab().toImage(), before) << "nothing shown has changed";
        snapshot(box->window(), label + "-after-swipe");

        selectAll(box);
        keysAtPace("1", 150);
        keysAtPace("2", 100);
        keysAtPace("3", 50);
        window->readerKeys()->gapPassed();
        EXPECT_EQ(textOf(box), "123") << "a person's keys";
    }

    void chooseStation(TFormktdd* w, const QString& fjh) {
        const int at = w->ComboBox1->findData(fjh);
        w->ComboBox1->setCurrentIndex(at);
        emit w->ComboBox1->activated(at);
    }

    // 果盘 picked from the items for the station and its quantity box clicked into.
    void orderingFruit(TFormktdd* w, const QString& fjh = "A01") {
        chooseStation(w, fjh);
        ASSERT_EQ(gridtest::column(*w->DBGrid2, "xmmc").value(0), "果盘");
        gridtest::clickCell(*w->DBGrid2, 0, "xmmc");
        QTest::mouseClick(w->Edit4, Qt::LeftButton);
    }

    // 前台收银管理 > the station's number typed into 餐台号 > 结帐 (F7), its first mode, "现金结帐",
    // chosen; `inside` works in the active checkout, which is then left with 返回 unless `inside`
    // settled it.
    void checkingOut(QWidget* cashier, const QString& fjh, const std::function<void(TFormqrjz&)>& inside) {
        auto* station = cashier->findChild<QLineEdit*>("Edit1");
        typeOver(station, fjh);
        pressKey(station, Qt::Key_Return);
        bool shown = false;
        dialogs.modal([&](QDialog& d) {
            shown = true;
            auto& checkout = static_cast<TFormqrjz&>(d);
            checkout.Timer1Timer();
            QApplication::processEvents(); // window changes still queued from the main window
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            inside(checkout);
            if (d.isVisible())
                checkout.spSkinButton1->click();
        });
        cashier->findChild<QPushButton*>("spSkinButton2")->click();
        EXPECT_TRUE(shown);
    }

    int flashTime = 0;
};

TEST_P(ReaderSwipes, ASwipeReachesTheCardBoxFromEveryBox) {
    using Check = std::function<void(QWidget*)>; // runs on the box that has the keyboard
    const struct {
        const char* window;
        const char* entry;
        const char* formClass;
        // Puts the keyboard into the box as the operator or the window does, and runs the check there.
        std::function<void(QWidget* form, const Check& check)> into;
    } cases[] = {
        {"开台点单-数量", "s_ktdd", "TFormktdd",
         [this](QWidget* form, const Check& check) {
             auto* w = static_cast<TFormktdd*>(form);
             orderingFruit(w);
             check(w->Edit4);
         }},
        {"开台点单-拼音检索码", "s_ktdd", "TFormktdd",
         [this](QWidget* form, const Check& check) {
             auto* w = static_cast<TFormktdd*>(form);
             orderingFruit(w);
             w->Edit4->selectAll();
             keysAtPace("2\r", 150);
             EXPECT_EQ(w->DBGrid1->recordCount(), 7) << "the line is ordered";
             check(w->Edit1); // where the window puts the keyboard for the next line
         }},
        {"消费结帐-收到", "s_qtcy", "TFormsygl",
         [this](QWidget* form, const Check& check) {
             checkingOut(form, "A01", [&](TFormqrjz& checkout) {
                 QTest::mouseClick(checkout.Edit1, Qt::LeftButton);
                 check(checkout.Edit1);
             });
         }},
        {"前台收银管理-餐台号", "s_qtcy", "TFormsygl",
         [](QWidget* form, const Check& check) {
             static_cast<TFormsygl*>(form)->Timer1Timer(); // the window's own moment
             check(form->findChild<QLineEdit*>("Edit1"));
         }},
        {"预定查询-日期从", "s_ydcx", "TFormftydcx",
         [](QWidget* form, const Check& check) { check(static_cast<TFormftydcx*>(form)->Edit1->box()); }},
        {"产品入库查询-产品类别", "s_cprkcx", "TFormcprkcx",
         [](QWidget* form, const Check& check) { check(static_cast<StockHistoryForm*>(form)->ComboBox1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        freshWindow();
        QWidget* opened = openActive(c.entry, c.formClass);
        ASSERT_NE(opened, nullptr);
        int checked = 0;
        c.into(opened, [&](QWidget* box) {
            ++checked;
            swipeWhileTypingIn(box, QString::fromUtf8(c.window));
        });
        EXPECT_EQ(checked, 1);
    }
}

// A box made for card numbers keeps the reader's keys: the paying card of a stored-value checkout
// is swiped into its box, and the checkout goes on to its password.
TEST_P(ReaderSwipes, APayingCardIsSwipedIntoItsBox) {
    QWidget* cashier = openActive("s_qtcy", "TFormsygl");
    ASSERT_NE(cashier, nullptr);
    checkingOut(cashier, "A01", [this](TFormqrjz& checkout) {
        checkout.ComboBox1->setCurrentIndex(paymentmodes::StoredValue);
        emit checkout.ComboBox1->activated(paymentmodes::StoredValue);
        QTest::mouseClick(checkout.Edit8, Qt::LeftButton);
        dialogs.clear();
        keysAtPace("12345678\r", 3);
        EXPECT_TRUE(dialogs.modals().isEmpty()) << "no swipe of the main window";
        EXPECT_EQ(checkout.Edit8->text(), "12345678");
        EXPECT_EQ(checkout.Edit10->text(), "张三");
        EXPECT_EQ(QApplication::focusWidget(), checkout.Edit9) << "on to the card's password";
    });
}

// A cell of a list, typed into as the operator does: clicked, the keys typed, Enter, and the
// list saved with its button (库存盘点 keeps each count as Enter leaves it).
TEST_P(ReaderSwipes, AListsCellStoresWhatWasTyped) {
    const struct Cell {
        const char* window;
        const char* entry;
        const char* formClass;
        const char* reset;     // what the cell holds before each typing
        const char* fill;      // the button that lists the rows first, if any
        const char* nameField; // the column that names the row, and the row's name
        const char* name;
        const char* field;  // the cell typed into
        const char* store;  // the button that saves, if any
        const char* select; // the stored value as v, the row's name bound as :k
        const char* typed;
        double held;
    } cells[] = {
        {"收费项目设置", "TFormsfxm", "TFormsfxm", "update sfxmb set yhhdj= 30 where xmmc='果盘'", nullptr,
         "xmmc", "果盘", "yhhdj", "spSkinButton3", "select yhhdj as v from sfxmb where xmmc= :k", "9.9", 30},
        {"签单单位设置", "s_qddwsz", "TFormqddw", "update qddwb set zkd= 7.5 where dwbh='U1'", nullptr,
         "dwbh", "U1", "zkd", "spSkinButton3", "select zkd as v from qddwb where dwbh= :k", "8.5", 7.5},
        {"餐台设置", "TFormftsz", "TFormftsz", "update ftb set edrs= 4 where fjh='A01'", nullptr, "fjh",
         "A01", "edrs", "spSkinButton4", "select edrs as v from ftb where fjh= :k", "12", 4},
        {"库存盘点", "s_cppd", "TFormcppd", "delete from cppdb", "spSkinButton1", "xmmc", "茶水", "pdsl",
         nullptr, "select pdsl as v from cppdb where xmmc= :k", "12", 50},
    };
    const struct Keys {
        const char* what;
        const char* keys; // "%1" is the cell's value
        int gapMs;
        Reading reading;
        bool storesTyped; // or what the cell held
    } typings[] = {
        {"5 ms apart, queued", "%1", 5, Reading::Queued, true},
        {"5 ms apart, read one by one", "%1", 5, Reading::OneByOne, true},
        {"20 ms apart, queued", "%1", 20, Reading::Queued, true},
        {"20 ms apart, read one by one", "%1", 20, Reading::OneByOne, true},
        {"150 ms apart, queued behind a busy program", "%1", 150, Reading::Queued, true},
        {"150 ms apart, read one by one", "%1", 150, Reading::OneByOne, true},
        {"a digit rubbed out with Backspace, 20 ms apart", "3\b%1", 20, Reading::Queued, true},
        {"a digit rubbed out with Backspace, queued 150 ms apart", "3\b%1", 150, Reading::Queued, true},
        {"a digit given up with Esc, 20 ms apart", "3\x1b", 20, Reading::Queued, false},
        {"a digit given up with Esc, queued 150 ms apart", "3\x1b", 150, Reading::Queued, false},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.window);
        const QString name = QString::fromUtf8(c.name);
        for (const Keys& k : typings) {
            SCOPED_TRACE(k.what);
            db().execute(QString::fromUtf8(c.reset));
            freshWindow();
            ASSERT_NE(openActive(c.entry, c.formClass), nullptr);
            dialogs.clear();
            if (c.fill)
                click(c.fill);
            auto* list = find<TableGrid>("DBGrid1");
            const int row = gridtest::column(*list, c.nameField).indexOf(name);
            ASSERT_GE(row, 0);
            gridtest::clickCell(*list, row, c.field);
            keysAtPace(QString::fromLatin1(k.keys).replace("%1", c.typed), k.gapMs, k.reading);
            letGapPass();
            enter();
            if (c.store)
                click(c.store);
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
            EXPECT_EQ(number(QString::fromLatin1(c.select), name),
                      k.storesTyped ? QString::fromLatin1(c.typed).toDouble() : c.held);
        }
    }
}

// A reader's card into 开台点单's 数量, however the program reads it: a swipe (the card's password
// is asked), the quantity as it was and nothing ordered.
TEST_P(ReaderSwipes, AReadersCardLeavesTheQuantityAsItWas) {
    const struct {
        const char* what;
        std::function<void()> swipe;
    } cases[] = {
        {"the program paused in its middle, its gap's timer run out before the rest is read",
         [] {
             keysAtPace("1234", 3);
             keysAtPace("5678\r", 3, Reading::AfterAPause);
         }},
        {"the card ending in two Enters", [] { keysAtPace("12345678\r\r", 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshWindow();
        auto* w = static_cast<TFormktdd*>(openActive("s_ktdd", "TFormktdd"));
        ASSERT_NE(w, nullptr);
        orderingFruit(w);
        dialogs.clear();
        ASSERT_EQ(QApplication::focusWidget(), w->Edit4);
        const QList<qint64> rows = stationRows();
        expectSwipe();
        c.swipe();
        letGapPass();
        EXPECT_EQ(dialogs.modals(), QStringList{"TFormmmsr"}) << "the card's password is asked";
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
        EXPECT_EQ(w->Edit4->text(), "1");
        EXPECT_EQ(stationRows(), rows) << "nothing ordered";
        EXPECT_EQ(QApplication::focusWidget(), w->Edit4) << "the keyboard stays with the operator";
    }
}

// A quantity and an amount received typed at a person's pace, keys queued or read one by one,
// two of them pressed almost together: ordered and paid as typed.
TEST_P(ReaderSwipes, APersonsQuantityAndAmountGoWhereTyped) {
    const struct {
        const char* what;
        int gapMs;
        Reading reading;
    } paces[] = {
        {"queued", 150, Reading::Queued},
        {"read one by one", 150, Reading::OneByOne},
        {"rolled", 10, Reading::Queued},
    };
    int station = 0;
    for (const auto& p : paces) {
        SCOPED_TRACE(p.what);
        // A station of its own, a tea on its bill.
        const QString fjh = QStringLiteral("B%1").arg(++station);
        addStation(fjh, QStringLiteral("KT10%1").arg(station));
        addLine(fjh, "茶水", 1);

        freshWindow();
        auto* w = static_cast<TFormktdd*>(openActive("s_ktdd", "TFormktdd"));
        ASSERT_NE(w, nullptr);
        orderingFruit(w, fjh);
        dialogs.clear();
        w->Edit4->selectAll();
        keysAtPace("12", p.gapMs, p.reading);
        letGapPass();
        enter();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
        Query fruit(db(), "select sl from ftxhmxlsb where fjh= :f and xmmc= :x");
        fruit.bind("f", fjh).bind("x", "果盘").exec();
        ASSERT_TRUE(fruit.next()) << "果盘 is ordered";
        EXPECT_EQ(fruit.number("sl"), 12);

        // 消费结帐 in cash: 500 received for the tea and 12 × 30.
        freshWindow();
        QWidget* cashier = openActive("s_qtcy", "TFormsygl");
        ASSERT_NE(cashier, nullptr);
        dialogs.clear();
        RecordingOutput receipt;
        bool paid = false;
        checkingOut(cashier, fjh, [&](TFormqrjz& checkout) {
            QTest::mouseClick(checkout.Edit1, Qt::LeftButton);
            keysAtPace("500", p.gapMs, p.reading);
            letGapPass();
            EXPECT_EQ(checkout.Edit1->text(), "500");
            EXPECT_EQ(checkout.Edit2->text(), "130.00") << "the change";
            checkout.spSkinButton5->click();
            paid = !checkout.isVisible();
        });
        EXPECT_TRUE(paid);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
        EXPECT_EQ(number("select count(*) as v from ftxhhzb where fjh= :k", fjh), 1) << "the bill is paid";
    }
}

// A card whose number has a digit twice in a row is one swipe wherever the keyboard is: nothing
// ordered, stored, paid or left in a box. A box made for card numbers takes it, and a reader's
// second line end is dropped. A person's key held down still types its repeats.
TEST_P(ReaderSwipes, ACardWithADoubledDigitIsOneSwipe) {
    for (const char* card : kDoubledCards)
        addCard(QString::fromLatin1(card), "贵宾卡", "是", 500, "1234");
    const QList<qint64> rows = stationRows();

    // 开台点单's 数量.
    auto* order = static_cast<TFormktdd*>(openActive("s_ktdd", "TFormktdd"));
    ASSERT_NE(order, nullptr);
    orderingFruit(order);
    readDoubledCards("\r", true, [&] {
        EXPECT_EQ(order->Edit4->text(), "1");
        EXPECT_EQ(QApplication::focusWidget(), order->Edit4) << "the keyboard stays with the operator";
    });
    for (const int repeatMs : {20, 33}) {
        SCOPED_TRACE(repeatMs);
        order->Edit4->selectAll();
        holdKeyDown("2", 4, repeatMs);
        letGapPass();
        EXPECT_EQ(order->Edit4->text(), "22222") << "a key held down and its repeats";
    }
    EXPECT_EQ(stationRows(), rows) << "nothing ordered";

    // 收费项目设置's 销售单价 of 果盘, the cell picked, then the list saved.
    freshWindow();
    ASSERT_NE(openActive("TFormsfxm", "TFormsfxm"), nullptr);
    auto* items = find<TableGrid>("DBGrid1");
    gridtest::clickCell(*items, gridtest::column(*items, "xmmc").indexOf("果盘"), "yhhdj");
    readDoubledCards("\r", true, [&] { EXPECT_EQ(items->text("yhhdj"), "30"); });
    click("spSkinButton3");
    EXPECT_EQ(number("select yhhdj as v from sfxmb where xmmc= :k", "果盘"), 30);

    // 消费结帐's 收到.
    freshWindow();
    QWidget* cashier = openActive("s_qtcy", "TFormsygl");
    ASSERT_NE(cashier, nullptr);
    checkingOut(cashier, "A01", [&](TFormqrjz& checkout) {
        QTest::mouseClick(checkout.Edit1, Qt::LeftButton);
        readDoubledCards("\r", true, [&] {
            EXPECT_EQ(checkout.Edit1->text(), "");
            EXPECT_TRUE(checkout.isVisible()) << "not paid";
        });
    });
    EXPECT_EQ(rowCount("ftxhhzb"), 0) << "nothing paid";

    // 卡充值's card box, from a reader that ends a card with two line ends: the card looked up
    // once, and the keyboard on to the amount received.
    freshWindow();
    auto* topUp = static_cast<TFormczpzb*>(openActive("s_fycz", "TFormczpzb"));
    ASSERT_NE(topUp, nullptr);
    QString card;
    readDoubledCards(
        "\r\r", false,
        [&] {
            EXPECT_EQ(topUp->Edit1->text(), "会员" + topUp->Edit6->text()) << "the card is looked up";
            EXPECT_EQ(QApplication::focusWidget(), topUp->Edit7);
            EXPECT_TRUE(topUp->Edit5->text().isEmpty()) << "no second Enter in 收现";
        },
        [&] {
            topUp->Edit6->clear();
            QTest::mouseClick(topUp->Edit6, Qt::LeftButton);
        });
}

// Chinese committed by an input method right after a digit the reader's filter holds goes where
// the digit went: into the cell's editor the digit opened.
TEST_P(ReaderSwipes, AnInputMethodsCommitFollowsTheKeyBeforeIt) {
    ASSERT_NE(openActive("s_qddwsz", "TFormqddw"), nullptr);
    auto* units = find<TableGrid>("DBGrid1");
    gridtest::clickCell(*units, gridtest::column(*units, "dwbh").indexOf("U1"), "dwmc");
    dialogs.clear();
    keysAtPace("2", 150);
    ASSERT_TRUE(window->readerKeys()->holding());
    commitText("公司");
    letGapPass();
    enter();
    click("spSkinButton3");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    Query unit(db(), "select dwmc from qddwb where dwbh= :b");
    unit.bind("b", "U1").exec();
    ASSERT_TRUE(unit.next());
    EXPECT_EQ(unit.text("dwmc"), "2公司");
}

VQ_DB_TESTS(ReaderSwipes);
