#include "cashier/ktdd.h"
#include "cashier/qrjz.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "shell/readerkeys.h"
#include "tests/cashier/billfixture.h"
#include "tests/cashier/stationdesk.h"
#include "tests/rental/ridecards.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

// The station windows leave swipes on, so the card reader's filter sees every key typed there.
// Keys typed fast, or queued while the program was busy, still reach the box they were typed
// into, each after what the one before did there (the first key of a list opens its cell, the
// next goes into that cell), and what is stored is what was typed. A reader's burst is a swipe
// however the program read it, and leaves nothing in the box.
class FastKeys : public BillShop<StationWindowTest> {
protected:
    void SetUp() override {
        BillShop<StationWindowTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::Card card;
        card.khkh = "12345678";
        card.klx = "贵宾卡";
        ridetest::addCard(db(), card);
    }

    // The program started anew, the operator logged in and the entry's window opened on the
    // active main window.
    QWidget* openActive(const char* entry, const char* formClass) {
        freshWindow();
        loginAsSuperUser();
        window->resize(1366, 768);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        openEntry(QString::fromLatin1(entry));
        form = openWindow(QString::fromLatin1(formClass));
        dialogs.clear();
        return form;
    }

    // Enter at a person's pace, where the keyboard is.
    static void enter() {
        keysAtPace("\r", 150);
        QApplication::processEvents(); // an editor commits its text through a queued call
    }

    double stored(const QString& select, const QString& name) {
        Query q(db(), select);
        q.bind("n", name).exec();
        return q.next() ? q.number("v") : -1;
    }

    // The rows an order or a payment writes.
    QList<qint64> stationRows() {
        QList<qint64> counts;
        for (const char* table : {"ftxhmxlsb", "ftjzmxlsb", "ftxhmxb", "ftxhhzb", "js_jsmxb"})
            counts << rowCount(table);
        return counts;
    }

    // 开台点单 on the station, 果盘 picked and its quantity box clicked into.
    TFormktdd* orderingFruit(const QString& fjh = "A01") {
        auto* w = static_cast<TFormktdd*>(openActive("s_ktdd", "TFormktdd"));
        if (!w)
            return nullptr;
        const int at = w->ComboBox1->findData(fjh);
        w->ComboBox1->setCurrentIndex(at);
        emit w->ComboBox1->activated(at);
        gridtest::clickCell(*w->DBGrid2, gridtest::column(*w->DBGrid2, "xmmc").indexOf("果盘"), "xmmc");
        QTest::mouseClick(w->Edit4, Qt::LeftButton);
        return w;
    }
};

// A cell of a list, typed into as the operator does: clicked, the keys typed, Enter, and the
// list saved with its button (库存盘点 keeps each count as Enter leaves it).
TEST_P(FastKeys, AListsCellStoresWhatWasTyped) {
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
        const char* select; // the stored value as v, the row's name bound as :n
        const char* typed;
        double held;
    } cells[] = {
        {"收费项目设置", "TFormsfxm", "TFormsfxm", "update sfxmb set yhhdj= 30 where xmmc='果盘'", nullptr, "xmmc",
         "果盘", "yhhdj", "spSkinButton3", "select yhhdj as v from sfxmb where xmmc= :n", "9.9", 30},
        {"签单单位设置", "s_qddwsz", "TFormqddw", "update qddwb set zkd= 7.5 where dwbh='U1'", nullptr, "dwbh", "U1",
         "zkd", "spSkinButton3", "select zkd as v from qddwb where dwbh= :n", "8.5", 7.5},
        {"餐台设置", "TFormftsz", "TFormftsz", "update ftb set edrs= 4 where fjh='A01'", nullptr, "fjh", "A01", "edrs",
         "spSkinButton4", "select edrs as v from ftb where fjh= :n", "12", 4},
        {"库存盘点", "s_cppd", "TFormcppd", "delete from cppdb", "spSkinButton1", "xmmc", "茶水", "pdsl", nullptr,
         "select pdsl as v from cppdb where xmmc= :n", "12", 50},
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
            ASSERT_NE(openActive(c.entry, c.formClass), nullptr);
            if (c.fill)
                click(c.fill);
            auto* list = find<TableGrid>("DBGrid1");
            const int row = gridtest::column(*list, c.nameField).indexOf(name);
            ASSERT_GE(row, 0);
            gridtest::clickCell(*list, row, c.field);
            keysAtPace(QString::fromLatin1(k.keys).arg(c.typed), k.gapMs, k.reading);
            letGapPass();
            enter();
            if (c.store)
                click(c.store);
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
            EXPECT_EQ(stored(QString::fromLatin1(c.select), name),
                      k.storesTyped ? QString::fromLatin1(c.typed).toDouble() : c.held);
        }
    }
}

// A reader's card into 开台点单's 数量, however the program reads it: a swipe (the card's password
// is asked), the quantity as it was and nothing ordered.
TEST_P(FastKeys, AReadersCardLeavesTheQuantityAsItWas) {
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
        TFormktdd* w = orderingFruit();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), w->Edit4);
        const QList<qint64> rows = stationRows();
        dialogs.modal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormmmsr");
            d.findChild<QPushButton*>("BitBtn2")->click();
        });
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
TEST_P(FastKeys, APersonsQuantityAndAmountGoWhereTyped) {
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

        TFormktdd* w = orderingFruit(fjh);
        ASSERT_NE(w, nullptr);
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
        QWidget* cashier = openActive("s_qtcy", "TFormsygl");
        ASSERT_NE(cashier, nullptr);
        RecordingOutput receipt;
        bool paid = false;
        dialogs.modal([&](QDialog& d) {
            auto& checkout = static_cast<TFormqrjz&>(d);
            checkout.Timer1Timer();
            QApplication::processEvents(); // window changes still queued from the main window
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            QTest::mouseClick(checkout.Edit1, Qt::LeftButton);
            keysAtPace("500", p.gapMs, p.reading);
            letGapPass();
            EXPECT_EQ(checkout.Edit1->text(), "500");
            EXPECT_EQ(checkout.Edit2->text(), "130.00") << "the change";
            checkout.spSkinButton5->click();
            paid = !d.isVisible();
        });
        auto* stationBox = cashier->findChild<QLineEdit*>("Edit1"); // 餐台号
        typeOver(stationBox, fjh);
        pressKey(stationBox, Qt::Key_Return);
        cashier->findChild<QPushButton*>("spSkinButton2")->click(); // 结帐
        EXPECT_TRUE(paid);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
        EXPECT_EQ(stored("select count(*) as v from ftxhhzb where fjh= :n", fjh), 1) << "the bill is paid";
    }
}

VQ_DB_TESTS(FastKeys);
