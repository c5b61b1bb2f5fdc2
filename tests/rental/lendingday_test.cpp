#include "cards/blxk.h"
#include "platform/grid/querygrid.h"
#include "tests/rental/lendingrows.h"
#include "tests/support/gridhelper.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTest>

using namespace lendtest;

// A shop that lends helmets and water to its riders, from the program's first start with
// `lending=shown`: the items set up in 借出归还物品信息设置, the card issued at 办理新卡, the
// loans made and taken back in the program's windows only, each at 1366×768.
class LendingDay : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        installation().lending = "shown";
        freshWindow();
        loginAsSuperUser();
        window->resize(1366, 768);
        dialogs.clear();
    }

    template <typename T = QLineEdit> static T* in(QWidget& w, const char* name) {
        T* child = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void type(QWidget& w, const char* name, const QString& text) {
        in(w, name)->clear();
        typeText(in(w, name), text);
    }
    static void enter(QWidget& w, const char* name) { pressKey(in<QWidget>(w, name), Qt::Key_Return); }
    static void press(QWidget& w, const char* name) { in<QPushButton>(w, name)->click(); }
    static QString page(QWidget& w) { return in<QTabWidget>(w, "pg1")->currentWidget()->objectName(); }

    // Opens a child window from its menu item, which the menu shows enabled, as the operator
    // clicks it.
    QWidget* openFromMenu(const char* entry, const char* formClass) {
        EXPECT_TRUE(visibleItems(qobject_cast<QMenu*>(item(entry)->parent())).contains(entry)) << entry;
        EXPECT_TRUE(item(entry)->isEnabled()) << entry;
        item(entry)->trigger();
        QWidget* w = openWindow(QString::fromLatin1(formClass));
        EXPECT_NE(w, nullptr) << formClass;
        return w;
    }

    // 借出归还物品信息设置 > 新增: each item saved in turn in one showing of the dialog.
    void setUpItems(const QList<QStringList>& items) {
        QWidget* list = openFromMenu("N16", "TFormwpgl");
        ASSERT_NE(list, nullptr);
        dialogs.modal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "物品信息");
            for (const QStringList& i : items) {
                type(d, "Edit1", i[0]);
                type(d, "Edit2", i[1]);
                type(d, "Edit3", i[2]);
                type(d, "Edit4", i[3]);
                press(d, "BitBtn1");
                EXPECT_EQ(dialogs.lastMessage(), "保存成功！");
            }
            press(d, "BitBtn2");
        });
        press(*list, "spSkinButton2");
        snapshot(window.get(), "lendingday-items");
        list->close();
    }

    // 办理新卡: member card 8001 with the chip 5550001 for 李四, 200 on it, password 1234.
    void issueCard() {
        auto* issue = static_cast<TFormblxk*>(openFromMenu("s_blxk", "TFormblxk"));
        ASSERT_NE(issue, nullptr);
        issue->ComboBox1->setCurrentText("会员卡");
        typeText(issue->Edit12, "5550001");
        typeText(issue->Edit1, "8001");
        typeText(issue->Edit2, "李四");
        typeText(issue->Edit7, "200");
        pressKey(issue->Edit7, Qt::Key_Return);
        dialogs.modal([](QDialog& d) {
            typeText(d.findChild<QLineEdit*>("Edit2"), "1234");
            typeText(d.findChild<QLineEdit*>("Edit3"), "1234");
            d.findChild<QPushButton*>("BitBtn1")->click();
        });
        issue->spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "您的卡存金额为:200\n\r\n\r     发卡成功!");
        issue->close();
        dialogs.clear();
    }

    // The lending page: the card looked up by its number, the item searched and picked in the
    // picker, which offers what was set up; the quantity typed (empty: one).
    void lendLine(QDialog& w, const QString& search, const QString& wpmc, const QString& sl,
                  const QStringList& offered) {
        type(w, "Edit1", "8001");
        enter(w, "Edit1");
        EXPECT_EQ(in(w, "Edit2")->text(), "李四");
        dialogs.modal([&](QDialog& picker) {
            EXPECT_EQ(picker.objectName(), "TFormdcwpxx");
            auto* list = in<QueryGrid>(picker, "DBGrid1");
            EXPECT_EQ(gridtest::column(*list, "wpmc"), offered);
            ASSERT_TRUE(list->locate("wpmc", wpmc));
            pressKey(list, Qt::Key_Return);
        });
        type(w, "Edit3", search);
        enter(w, "Edit3");
        EXPECT_EQ(in(w, "Edit4")->text(), wpmc);
        typeText(in(w, "Edit6"), sl);
        enter(w, "Edit6");
        press(w, "BitBtn3");
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
    }

    // The list of 借出归还物品信息设置 as "name stock" rows.
    QStringList itemsListed() {
        QWidget* list = openFromMenu("N16", "TFormwpgl");
        QStringList rows;
        if (!list)
            return rows;
        const QueryGrid* grid = in<QueryGrid>(*list, "DBGrid1");
        for (int r = 0; r < grid->recordCount(); ++r)
            rows << grid->textAt(r, "wpmc") + u' ' + grid->textAt(r, "sl");
        list->close();
        return rows;
    }

    // The loans as stored: card, name, item code and name, unit, quantity, returned, chip.
    QStringList loansStored() {
        QStringList rows;
        Query q(db(), "select * from x_wpjmxb order by iid");
        q.exec();
        while (q.next()) {
            QStringList row;
            for (const char* text : {"khkh", "khmc", "wpbh", "wpmc", "dw"})
                row << q.text(text);
            rows << (row << QString::number(q.number("sl")) << q.text("bz") << q.text("idbh")).join(u' ');
        }
        return rows;
    }
};

// Set up in the item list, lent from 物品借出与归还 (the left button), taken back on its return
// page by the card's chip serial: the stock goes down by what was lent and comes back.
TEST_P(LendingDay, SetUpLendAndTakeBackFromTheMainWindow) {
    setUpItems({{"W01", "头盔", "个", "5"}, {"W02", "饮用水", "升", "10.3"}});
    EXPECT_EQ(itemsListed(), QStringList({"头盔 5", "饮用水 10.3"}));
    issueCard();

    auto* button = window->findChild<QPushButton*>("spSkinSpeedButton12");
    ASSERT_TRUE(button->isVisible());
    dialogs.modal([&](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "物品借出与归还管理");
        EXPECT_EQ(page(w), "TabSheet1");
        lendLine(w, "", "饮用水", "0.7", {"头盔", "饮用水"});
        lendLine(w, "W01", "头盔", "", {"头盔"});
        EXPECT_EQ(gridtest::column(*in<QueryGrid>(w, "DBGrid1"), "wpmc"), QStringList({"头盔", "饮用水"}));
        EXPECT_EQ(gridtest::column(*in<QueryGrid>(w, "DBGrid1"), "sl"), QStringList({"1", "0.7"}));
        snapshot(&w, "lendingday-lent");

        in<QTabWidget>(w, "pg1")->setCurrentIndex(1);
        type(w, "Edit7", "5550001");
        enter(w, "Edit7");
        auto* open = in<QueryGrid>(w, "DBGrid2");
        EXPECT_EQ(gridtest::column(*open, "wpmc"), QStringList({"头盔", "饮用水"}));
        ASSERT_TRUE(open->locate("wpmc", "饮用水"));
        dialogs.answer(Answer::Yes);
        press(w, "BitBtn9");
        EXPECT_EQ(dialogs.lastMessage(), "归还成功！");
        EXPECT_EQ(gridtest::column(*open, "wpmc"), QStringList({"头盔"}));
        snapshot(&w, "lendingday-returned");

        in<QTabWidget>(w, "pg1")->setCurrentIndex(2);
        press(w, "BitBtn14");
        EXPECT_EQ(gridtest::column(*in<QueryGrid>(w, "DBGrid3"), "bz"), QStringList({"是", "否"}));
        press(w, "BitBtn16");
    });
    button->click();
    EXPECT_EQ(openWindow("TFormjcghcx"), nullptr);

    EXPECT_EQ(loansStored(),
              QStringList({"8001 李四 W02 饮用水 升 0.7 是 5550001", "8001 李四 W01 头盔 个 1 否 5550001"}));
    EXPECT_EQ(itemsListed(), QStringList({"头盔 4", "饮用水 10.3"}));
    EXPECT_EQ(stock(db(), "饮用水"), 10.3) << "0.7 out and back, exactly";
}

// A rider takes two helmets at the ride start and brings them back at the settlement: the
// charging item, its timing mode, the item and the card all set up in their windows first.
TEST_P(LendingDay, LendAtTheRideStartTakeBackAtTheSettlement) {
    QWidget* items = openFromMenu("s_sfxmsz", "TFormbklxcx");
    ASSERT_NE(items, nullptr);
    dialogs.modal([](QDialog& d) {
        type(d, "Edit1", "单车");
        type(d, "Edit2", "0");
        press(d, "BitBtn1");
        press(d, "BitBtn2");
    });
    press(*items, "spSkinButton1");
    items->close();
    QWidget* modes = openFromMenu("s_ctsz", "TFormjgsz");
    ASSERT_NE(modes, nullptr);
    dialogs.modal([](QDialog& d) {
        auto* item = in<QComboBox>(d, "ComboBox2");
        item->setCurrentIndex(item->findText("单车"));
        for (int n = 1; n <= 8; ++n)
            typeText(d.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)), QString::number(n * 3));
        press(d, "BitBtn1");
        press(d, "BitBtn2");
    });
    press(*modes, "spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"新增成功！"});
    modes->close();
    setUpItems({{"W01", "头盔", "个", "5"}});
    issueCard();

    const auto swipe = [this] {
        typeText(window->eiid(), "8001");
        pressKey(window->eiid(), Qt::Key_Return);
    };
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormmmsr");
        typeText(in(d, "Edit1"), "1234");
        press(d, "BitBtn1");
    });
    dialogs.modal([&](QDialog& start) {
        EXPECT_EQ(start.objectName(), "TFormfyks");
        auto* item = in<QComboBox>(start, "edit2");
        EXPECT_EQ(item->currentText(), "") << "a new card has no item of its own yet";
        pressKey(item, Qt::Key_Down);
        EXPECT_EQ(item->currentText(), "单车");
        dialogs.modal([&](QDialog& w) {
            EXPECT_EQ(page(w), "TabSheet1");
            lendLine(w, "", "头盔", "2", {"头盔"});
            snapshot(&w, "lendingday-ridestart");
            press(w, "BitBtn7");
        });
        press(start, "BitBtn4");
        press(start, "BitBtn1");
    });
    swipe();
    EXPECT_EQ(stock(db(), "头盔"), 3);

    clock.advance(41 * 60);
    dialogs.clear();
    dialogs.modal([&](QDialog& settle) {
        EXPECT_EQ(settle.objectName(), "TFormfyjs");
        dialogs.modal([&](QDialog& w) {
            EXPECT_EQ(page(w), "TabSheet2");
            auto* open = in<QueryGrid>(w, "DBGrid2");
            EXPECT_EQ(gridtest::column(*open, "wpmc"), QStringList{"头盔"});
            dialogs.answer(Answer::Yes);
            press(w, "BitBtn9");
            EXPECT_EQ(dialogs.lastMessage(), "归还成功！");
            EXPECT_EQ(open->recordCount(), 0);
            press(w, "BitBtn11");
        });
        press(settle, "BitBtn4");
        press(settle, "BitBtn1");
    });
    swipe();
    EXPECT_EQ(loansStored(), QStringList{"8001 李四 W01 头盔 个 2 是 5550001"});
    EXPECT_EQ(itemsListed(), QStringList{"头盔 5"});
    Query card(db(), "select sfzy from fkb where khkh= :k");
    card.bind("k", "8001").exec();
    ASSERT_TRUE(card.next());
    EXPECT_EQ(card.text("sfzy"), "否") << "the ride was settled";
}

VQ_DB_TESTS(LendingDay);
