#include "cashier/ftydcx.h"
#include "cashier/ktdd.h"
#include "cashier/paymentmodes.h"
#include "cashier/qrjz.h"
#include "cashier/stockhistoryform.h"
#include "cashier/sygl.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "shell/readerkeys.h"
#include "tests/cashier/billfixture.h"
#include "tests/cashier/stationdesk.h"
#include "tests/rental/ridecards.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

// The station windows leave swipes on, and a member may swipe a card while the operator types
// in one of their boxes. The reader's burst is the card's swipe (card 12345678 asks for its
// password), whatever box the keyboard is in; the box keeps its text and nothing is ordered or
// paid from it; what the operator types at a person's pace still goes into the box.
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

    // The swipe and the operator's typing in the box that has the keyboard.
    void swipeWhileTypingIn(QWidget* box, const QString& label) {
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), box) << "the box has the keyboard";
        const QString held = textOf(box);
        const QList<qint64> rows = stationRows();
        const QImage before = box->window()->grab().toImage();
        dialogs.clear();
        dialogs.modal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormmmsr");
            d.findChild<QPushButton*>("BitBtn2")->click();
        });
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

    // 果盘 picked from the items and its quantity box clicked into.
    void orderingFruit(TFormktdd* w) {
        chooseStation(w, "A01");
        ASSERT_EQ(gridtest::column(*w->DBGrid2, "xmmc").value(0), "果盘");
        gridtest::clickCell(*w->DBGrid2, 0, "xmmc");
        QTest::mouseClick(w->Edit4, Qt::LeftButton);
    }

    // 前台收银管理 > A01 picked > 结帐 (F7), its first mode, "现金结帐", chosen; `inside` works in
    // the active checkout, which is then left with 返回.
    void checkingOutA01(QWidget* cashier, const std::function<void(TFormqrjz&)>& inside) {
        auto* stations = cashier->findChild<QueryGrid*>("DBGrid1");
        const QModelIndex a01 = stations->model()->index(0, stations->columnOf("fjh"));
        const QPoint at = stations->visualRect(a01).center();
        QTest::mouseClick(stations->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(stations->viewport(), Qt::LeftButton, {}, at);
        bool shown = false;
        dialogs.modal([&](QDialog& d) {
            shown = true;
            auto& checkout = static_cast<TFormqrjz&>(d);
            checkout.Timer1Timer();
            QApplication::processEvents(); // window changes still queued from the main window
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            inside(checkout);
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
             checkingOutA01(form, [&](TFormqrjz& checkout) {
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
    checkingOutA01(cashier, [this](TFormqrjz& checkout) {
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

VQ_DB_TESTS(ReaderSwipes);
