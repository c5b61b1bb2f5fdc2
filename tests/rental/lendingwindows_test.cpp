#include "platform/grid/querygrid.h"
#include "rental/jcghcx.h"
#include "rental/lending.h"
#include "rental/wpgl.h"
#include "tests/goods/goodsfixture.h"
#include "tests/rental/lendingrows.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QTabWidget>

using namespace ridetest;
using namespace swipedesk;
using namespace lendtest;

namespace {

const QDate openingDay = opening.date();

QString text(QWidget& w, const char* name) {
    return control<QLineEdit>(w, name)->text();
}

void type(QWidget& w, const char* name, const QString& value) {
    QLineEdit* edit = control<QLineEdit>(w, name);
    edit->clear();
    typeText(edit, value);
}

void enter(QWidget& w, const char* name) {
    pressKey(control<QLineEdit>(w, name), Qt::Key_Return);
}

void press(QWidget& w, const char* name) {
    control<QPushButton>(w, name)->click();
}

QueryGrid* grid(QWidget& w, const char* name) {
    return control<QueryGrid>(w, name);
}

QString page(QWidget& w) {
    return control<QTabWidget>(w, "pg1")->currentWidget()->objectName();
}

} // namespace

class LendingWindows : public SwipeDesk {
protected:
    void SetUp() override {
        SwipeDesk::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem(db(), QStringLiteral("W01"), QStringLiteral("头盔"), QStringLiteral("个"), 5);
        addItem(db(), QStringLiteral("W02"), QStringLiteral("车锁"), QStringLiteral("把"), 3);
    }

    // The item search of the lending page for the text; the picker, which opens even for one
    // item, confirms the item with this name.
    void pickItem(QWidget& w, const QString& search, const QString& wpmc) {
        dialogs.modal([wpmc](QDialog& picker) {
            EXPECT_EQ(picker.objectName(), "TFormdcwpxx");
            EXPECT_EQ(picker.windowTitle(), "物品查询");
            ASSERT_TRUE(grid(picker, "DBGrid1")->locate("wpmc", wpmc));
            press(picker, "BitBtn1");
        });
        type(w, "Edit3", search);
        enter(w, "Edit3");
    }

    // One line lent from the lending page: the card looked up, the item picked, the quantity.
    void lendLine(QWidget& w, const QString& khkh, const QString& search, const QString& wpmc,
                  const QString& sl) {
        type(w, "Edit1", khkh);
        enter(w, "Edit1");
        pickItem(w, search, wpmc);
        type(w, "Edit6", sl);
        press(w, "BitBtn3");
    }

    QList<LoanRow> loansOf(const QString& khkh) {
        QList<LoanRow> rows;
        for (const LoanRow& r : loans(db()))
            if (r.khkh == khkh)
                rows << r;
        return rows;
    }
};

// A member lends two items from the ride start and brings one back at the settlement: the
// stock goes down by what was lent and up by what came back. The start shows the card's loans
// of the last days; the settlement every loan of the card still out, an old one included.
TEST_P(LendingWindows, LendFromTheStartReturnAtTheSettlement) {
    Card c;
    c.snr = "-1294967296";
    addCard(db(), c);
    addLoan(db(), "1001", "雨衣", 1, openingDay.addDays(-3));
    addLoan(db(), "1001", "水壶", 1, openingDay.addDays(-10));
    addLoan(db(), "1002", "头盔", 1, openingDay);

    queuePassword("1234");
    dialogs.modal([&](QDialog& start) {
        EXPECT_EQ(start.objectName(), "TFormfyks");
        dialogs.modal([&](QDialog& w) {
            EXPECT_EQ(w.objectName(), "TFormjcghcx");
            EXPECT_EQ(w.windowTitle(), "物品借出与归还管理");
            EXPECT_EQ(w.parentWidget(), &start);
            EXPECT_EQ(page(w), "TabSheet1");
            EXPECT_EQ(text(w, "Edit12"), "1001");
            EXPECT_EQ(gridtest::column(*grid(w, "DBGrid1"), "wpmc"), QStringList({"雨衣"}))
                << "the card's loans of the last seven days";
            EXPECT_EQ(gridtest::titles(*grid(w, "DBGrid1")),
                      QStringList({"卡号", "名称", "物品编号", "物品名称", "单位", "数量", "借出时间",
                                   "归还时间", "是否归还", "操作员"}));

            lendLine(w, "1001", "W01", "头盔", "2");
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
            for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit11"})
                EXPECT_EQ(text(w, name), "") << name;
            EXPECT_EQ(grid(w, "DBGrid1")->recordCount(), 3) << "now the loans of every card";

            type(w, "Edit1", "1001");
            enter(w, "Edit1");
            EXPECT_EQ(text(w, "Edit2"), "张三");
            pickItem(w, "车", "车锁");
            EXPECT_EQ(text(w, "Edit4"), "车锁");
            EXPECT_EQ(text(w, "Edit5"), "把");
            press(w, "BitBtn3"); // no quantity: one
            snapshot(&w, "lending-page");
            press(w, "BitBtn7");
        });
        press(start, "BitBtn4");
        EXPECT_TRUE(start.isVisible()) << "the start dialog stays open";
        press(start, "BitBtn1");
    });
    swipe("1001");
    EXPECT_EQ(modalsShown(),
              QStringList({"TFormmmsr", "TFormfyks", "TFormjcghcx", "TFormdcwpxx", "TFormdcwpxx"}));
    EXPECT_EQ(stock(db(), "头盔"), 3);
    EXPECT_EQ(stock(db(), "车锁"), 2);
    const QList<LoanRow> lent = loansOf("1001");
    ASSERT_EQ(lent.size(), 4);
    EXPECT_EQ(lent[2].wpmc, "头盔");
    EXPECT_EQ(lent[2].sl, 2);
    EXPECT_EQ(lent[2].idbh, "-1294967296") << "the chip serial of the card looked up";
    EXPECT_EQ(lent[2].czy, "管理员");
    EXPECT_EQ(lent[3].sl, 1);
    EXPECT_EQ(card().sfzy, "是");

    clock.set(opening.addSecs(41 * 60));
    dialogs.clear();
    dialogs.modal([&](QDialog& settle) {
        EXPECT_EQ(settle.objectName(), "TFormfyjs");
        dialogs.modal([&](QDialog& w) {
            EXPECT_EQ(page(w), "TabSheet2");
            QueryGrid* list = grid(w, "DBGrid2");
            QStringList shown = gridtest::column(*list, "wpmc");
            shown.sort();
            QStringList expected = {"头盔", "车锁", "雨衣", "水壶"};
            expected.sort();
            EXPECT_EQ(shown, expected) << "every loan of the card still out, however old";
            ASSERT_TRUE(list->locate("wpmc", "头盔"));
            dialogs.answer(Answer::Yes);
            press(w, "BitBtn9");
            EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].text,
                      "您确定要归还卡号为:1001物品名称为:头盔的记录吗？");
            EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].caption, "询问");
            EXPECT_EQ(dialogs.lastMessage(), "归还成功！");
            EXPECT_EQ(list->recordCount(), 3);
            snapshot(&w, "return-page");
            press(w, "BitBtn11");
        });
        press(settle, "BitBtn4");
        press(settle, "BitBtn1");
    });
    swipe("1001");
    EXPECT_EQ(card().sfzy, "否");
    EXPECT_EQ(stock(db(), "头盔"), 5);
    EXPECT_EQ(stock(db(), "车锁"), 2);
    const QList<LoanRow> after = loansOf("1001");
    EXPECT_EQ(after[2].bz, "是");
    EXPECT_EQ(after[2].ghsj, opening.addSecs(41 * 60));
    EXPECT_EQ(after[3].bz, "否");
}

// What the lending page refuses says why and writes nothing; the line stays for a correction.
TEST_P(LendingWindows, LendingPageRefusals) {
    addCard(db(), Card{});
    TFormjcghcx w;
    w.show();
    EXPECT_EQ(page(w), "TabSheet1");
    EXPECT_FALSE(grid(w, "DBGrid1")->isOpen()) << "from the main window the list starts empty";
    const struct {
        const char* khkh;
        const char* wpmc; // filled as the picker fills it; empty: no item chosen
        const char* sl;
        QString told;
    } cases[] = {
        {"", "头盔", "1", "卡号不能为空！"},
        {"1001", "", "1", "物品名称不能为空！"},
        {"1001", "头盔", "0", lending::kQuantityNotPositiveMessage},
        {"1001", "头盔", "-2", lending::kQuantityNotPositiveMessage},
        {"1001", "头盔", "abc", "“abc”不是有效的数字！"},
        {"1001", "头盔", "6", lending::kQuantityAboveStockMessage.arg("5")},
        {"1001", "手套", "1", lending::kItemGoneMessage},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        type(w, "Edit1", c.khkh);
        control<QLineEdit>(w, "Edit4")->setText(QString::fromUtf8(c.wpmc));
        control<QLineEdit>(w, "Edit3")->setText(QString::fromUtf8(c.wpmc) == "头盔" ? "W01" : "");
        type(w, "Edit6", c.sl);
        press(w, "BitBtn3");
        EXPECT_EQ(dialogs.messages(), QStringList({c.told})) << c.sl;
        EXPECT_EQ(text(w, "Edit1"), c.khkh) << "the line stays";
    }
    EXPECT_EQ(rowCount("x_wpjmxb"), 0);
    EXPECT_EQ(stock(db(), "头盔"), 5);

    // Lookups that find nothing say so; the card's name goes with the card not found.
    dialogs.clear();
    type(w, "Edit2", "旧名");
    type(w, "Edit1", "9999");
    enter(w, "Edit1");
    type(w, "Edit3", "XYZ");
    enter(w, "Edit3");
    EXPECT_EQ(dialogs.messages(), QStringList({"没有查询到您的卡号！", "没有查询到您需要的记录！"}));
    EXPECT_EQ(text(w, "Edit2"), "");
}

// Several cards match the beginning typed: the card picker; a card typed over the one looked up
// drops its chip serial; a picker cancelled leaves the item boxes as they were.
TEST_P(LendingWindows, CardPickerAndTypedCards) {
    Card a;
    a.khkh = "1001";
    a.snr = "111";
    addCard(db(), a);
    Card b;
    b.khkh = "1002";
    b.khmc = "李四";
    b.snr = "222";
    addCard(db(), b);
    TFormjcghcx w;
    w.show();
    dialogs.modal([](QDialog& picker) {
        EXPECT_EQ(picker.objectName(), "TFormczkhcx");
        QueryGrid* list = grid(picker, "DBGrid1");
        EXPECT_EQ(list->recordCount(), 2);
        list->locate("khkh", "1002");
        press(picker, "BitBtn1");
    });
    type(w, "Edit1", "100");
    enter(w, "Edit1");
    EXPECT_EQ(text(w, "Edit1"), "1002");
    EXPECT_EQ(text(w, "Edit2"), "李四");
    EXPECT_EQ(text(w, "Edit11"), "222");
    type(w, "Edit1", "3003"); // a card number of no card may be lent to, without a chip serial
    EXPECT_EQ(text(w, "Edit11"), "");

    dialogs.modal([](QDialog& picker) { press(picker, "BitBtn2"); });
    type(w, "Edit3", "车");
    enter(w, "Edit3");
    EXPECT_EQ(text(w, "Edit4"), "") << "cancelled: no item";
    EXPECT_EQ(text(w, "Edit5"), "");
    pickItem(w, "W01", "头盔");
    press(w, "BitBtn3");
    ASSERT_EQ(loans(db()).size(), 1);
    EXPECT_EQ(loans(db())[0].khkh, "3003");
    EXPECT_EQ(loans(db())[0].idbh, "");
    EXPECT_EQ(loans(db())[0].sl, 1);
}

// The return page finds a card's loans by card number or chip serial, however old; a loan
// returned meanwhile at another desk is not returned again. Deleting a line gives it back.
TEST_P(LendingWindows, ReturnPageAndDeletedLines) {
    const qint64 old = addLoan(db(), "1001", "头盔", 2, openingDay.addDays(-20), "555");
    setStock(db(), "头盔", 3);
    TFormjcghcx w;
    w.show();
    control<QTabWidget>(w, "pg1")->setCurrentIndex(1);
    type(w, "Edit7", "");
    press(w, "BitBtn8");
    EXPECT_EQ(dialogs.lastMessage(), "没有查询到您的记录！");
    type(w, "Edit7", "555");
    enter(w, "Edit7");
    EXPECT_EQ(grid(w, "DBGrid2")->recordCount(), 1);

    lending::returnLoan(db(), old, QDateTime(openingDay, QTime(9, 0))); // another desk was quicker
    dialogs.answer(Answer::Yes);
    press(w, "BitBtn9");
    EXPECT_EQ(dialogs.lastMessage(), lending::kLoanReturnedMessage);
    EXPECT_EQ(grid(w, "DBGrid2")->recordCount(), 0) << "the list shows it gone";
    EXPECT_EQ(stock(db(), "头盔"), 5) << "given back once";

    // 删除一行 asks first; No keeps the line, Yes gives its quantity back.
    addLoan(db(), "1002", "头盔", 1, openingDay);
    setStock(db(), "头盔", 4);
    control<QTabWidget>(w, "pg1")->setCurrentIndex(0);
    press(w, "BitBtn6"); // 刷新数据
    ASSERT_EQ(grid(w, "DBGrid1")->recordCount(), 1);
    dialogs.answer(Answer::No);
    press(w, "BitBtn4");
    EXPECT_EQ(dialogs.shown().last().text, "您确定要删除你选择的这条记录吗？");
    EXPECT_EQ(grid(w, "DBGrid1")->recordCount(), 1);
    dialogs.answer(Answer::Yes);
    press(w, "BitBtn4");
    EXPECT_EQ(grid(w, "DBGrid1")->recordCount(), 0);
    EXPECT_EQ(stock(db(), "头盔"), 5);
}

// The query page: the last thirty days and every loan to start with; the filters narrow it; a
// date that is not one is refused.
TEST_P(LendingWindows, QueryPage) {
    addLoan(db(), "1001", "头盔", 1, openingDay, "555");
    addLoan(db(), "1001", "车锁", 1, openingDay.addDays(-40), {}, "是");
    addLoan(db(), "2002", "雨衣", 1, openingDay.addDays(-5));
    TFormjcghcx w;
    w.show();
    control<QTabWidget>(w, "pg1")->setCurrentIndex(2);
    EXPECT_EQ(text(w, "Edit9"), "2026-11-16");
    EXPECT_EQ(text(w, "Edit10"), "2026-12-16");
    EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->currentText(), "所有");
    press(w, "BitBtn14");
    QueryGrid* list = grid(w, "DBGrid3");
    EXPECT_EQ(gridtest::column(*list, "wpmc"), QStringList({"雨衣", "头盔"}));
    EXPECT_EQ(gridtest::titles(*list), QStringList({"是否归还", "卡号", "名称", "物品编号", "物品名称",
                                                    "单位", "借出时间", "归还时间", "操作员"}));
    type(w, "Edit8", "55");
    press(w, "BitBtn14");
    EXPECT_EQ(gridtest::column(*list, "wpmc"), QStringList({"头盔"})) << "by chip serial";
    type(w, "Edit8", "1001");
    type(w, "Edit9", "");
    control<QComboBox>(w, "ComboBox1")->setCurrentText("是");
    press(w, "BitBtn14");
    EXPECT_EQ(gridtest::column(*list, "wpmc"), QStringList({"车锁"}));
    snapshot(&w, "query-page");
    type(w, "Edit10", "2026-13-01");
    press(w, "BitBtn14");
    EXPECT_EQ(dialogs.lastMessage(), "“2026-13-01”不是有效的日期！");
    EXPECT_TRUE(dialogs.shown().size() == 1) << "an empty result says nothing";
}

// Lending is on unless strghf is "否": the four ride dialogs show their lending button, and it
// opens the lending window on the page for the dialog: the start's card on the lending page,
// the settlement's card on the return page.
TEST_P(LendingWindows, RideDialogsLendingButtons) {
    Card member;
    addCard(db(), member);
    Card vehicle;
    vehicle.khkh = "V01";
    vehicle.klx = "租车卡";
    vehicle.kbz = "否";
    vehicle.tell = "";
    addCard(db(), vehicle);
    Card ridingMember;
    ridingMember.khkh = "1003";
    ridingMember.tell = "13900000003";
    ridingMember.sfzy = "是";
    ridingMember.kssj = opening.addSecs(-3600);
    addCard(db(), ridingMember);
    Card ridingVehicle = vehicle;
    ridingVehicle.khkh = "V02";
    ridingVehicle.sfzy = "是";
    ridingVehicle.kssj = opening.addSecs(-3600);
    addCard(db(), ridingVehicle);

    const struct {
        const char* khkh;
        const char* dialog;
        const char* button;
        const char* page;
    } dialogsOfRides[] = {
        {"1001", "TFormfyks", "BitBtn4", "TabSheet1"},
        {"V01", "TFormlsks", "BitBtn4", "TabSheet1"},
        {"1003", "TFormfyjs", "BitBtn4", "TabSheet2"},
        {"V02", "TFormlsjs", "BitBtn5", "TabSheet2"},
    };
    for (const char* setting : {"是", "", "否"}) {
        globalSettings->strghf = QString::fromUtf8(setting);
        const bool on = globalSettings->strghf != "否";
        for (const auto& r : dialogsOfRides) {
            SCOPED_TRACE(std::string(r.dialog) + " strghf=" + setting);
            if (QString::fromLatin1(r.khkh) == "1001")
                queuePassword("1234");
            dialogs.modal([&](QDialog& d) {
                EXPECT_EQ(d.objectName(), r.dialog);
                QPushButton* lendingButton = control<QPushButton>(d, r.button);
                EXPECT_EQ(lendingButton->isVisible(), on);
                if (on) {
                    dialogs.modal([&](QDialog& w) {
                        EXPECT_EQ(page(w), r.page);
                        const bool lendingPage = QString::fromLatin1(r.page) == "TabSheet1";
                        EXPECT_EQ(text(w, "Edit12"), lendingPage ? QString::fromLatin1(r.khkh) : QString());
                        EXPECT_TRUE(grid(w, lendingPage ? "DBGrid1" : "DBGrid2")->isOpen());
                        press(w, "BitBtn7");
                    });
                    lendingButton->click();
                }
                press(d, "BitBtn2");
            });
            swipe(r.khkh);
        }
    }
    EXPECT_EQ(rowCount("x_wpjmxb"), 0);
}

// The menu item and the left-panel button run the lending window modally over the main window,
// on the lending page with an empty list until 刷新数据; swipes wait while it runs.
TEST_P(LendingWindows, MainWindowEntries) {
    addLoan(db(), "1002", "头盔", 1, openingDay);
    for (const bool fromButton : {false, true}) {
        SCOPED_TRACE(fromButton ? "button" : "menu item");
        dialogs.modal([&](QDialog& w) {
            EXPECT_EQ(w.objectName(), "TFormjcghcx");
            EXPECT_EQ(w.parentWidget(), window.get());
            EXPECT_EQ(shared.swipeEnabled, 0);
            EXPECT_EQ(page(w), "TabSheet1");
            EXPECT_EQ(grid(w, "DBGrid1")->recordCount(), 0);
            press(w, "BitBtn6");
            EXPECT_EQ(grid(w, "DBGrid1")->recordCount(), 1);
            press(w, "BitBtn7");
        });
        if (fromButton) {
            window->findChild<QPushButton*>("spSkinSpeedButton12")->click();
        } else {
            item("N15")->trigger();
        }
        EXPECT_EQ(shared.swipeEnabled, 1);
        EXPECT_EQ(openWindow("TFormjcghcx"), nullptr);
    }
}

// The lendable items' list: 新增 adds and stays open for the next item, the same code and name
// again changes that item and closes; 修改 refuses a stock changed meanwhile; a changed name
// adds an item; 删除 asks first. Swipes wait while the list is open.
TEST_P(LendingWindows, ItemsList) {
    window->resize(1280, 800);
    openEntry("N16");
    auto* list = qobject_cast<TFormwpgl*>(openWindow("TFormwpgl"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "物品信息管理");
    EXPECT_EQ(shared.swipeEnabled, 0);
    QueryGrid* items = grid(*list, "DBGrid1");
    EXPECT_EQ(gridtest::titles(*items), QStringList({"物品编号", "物品名称", "单位", "库存数量"}));
    EXPECT_EQ(items->recordCount(), 2);

    dialogs.modal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "物品信息");
        const struct {
            const char *wpbh, *wpmc, *dw, *sl;
            QString told;
        } refused[] = {{"W09", "", "双", "1", "商品名称不能为空！"},
                       {"W09", "手套", "双", "abc", "“abc”不是有效的数字！"},
                       {"W09", "手套", "双", "-2", lending::kNegativeStockMessage}};
        for (const auto& r : refused) {
            type(d, "Edit1", r.wpbh);
            type(d, "Edit2", r.wpmc);
            type(d, "Edit3", r.dw);
            type(d, "Edit4", r.sl);
            press(d, "BitBtn1");
            EXPECT_EQ(dialogs.lastMessage(), r.told);
        }
        type(d, "Edit4", "4");
        press(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), "保存成功！");
        EXPECT_TRUE(d.isVisible());
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4"})
            EXPECT_EQ(text(d, name), "") << name;
        EXPECT_EQ(items->recordCount(), 3) << "the list shows the new item at once";
        dialogs.clear();
        type(d, "Edit1", "W01");
        type(d, "Edit2", "头盔");
        type(d, "Edit3", "顶");
        press(d, "BitBtn1"); // an empty stock is 0
        EXPECT_FALSE(d.isVisible()) << "a change closes the dialog";
        EXPECT_TRUE(dialogs.messages().isEmpty());
    });
    press(*list, "spSkinButton2");
    EXPECT_EQ(stock(db(), "手套"), 4);
    EXPECT_EQ(stock(db(), "头盔"), 0);
    EXPECT_EQ(rowCount("x_wpb"), 3);

    ASSERT_TRUE(items->locate("wpmc", "车锁"));
    dialogs.modal([&](QDialog& d) {
        EXPECT_EQ(text(d, "Edit4"), "3");
        lending::Loan loan; // another desk lends one meanwhile
        loan.khkh = "1001";
        loan.wpbh = "W02";
        loan.wpmc = "车锁";
        loan.sl = 1;
        lending::lendItem(db(), loan, "管理员", opening);
        type(d, "Edit4", "10");
        press(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), lending::kStockChangedMessage);
        type(d, "Edit2", "大车锁"); // another name: another item
        press(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), "保存成功！");
        press(d, "BitBtn2");
    });
    press(*list, "spSkinButton6");
    EXPECT_EQ(stock(db(), "车锁"), 2);
    EXPECT_EQ(stock(db(), "大车锁"), 10);

    type(*list, "Edit1", "W02");
    press(*list, "spSkinButton5");
    QStringList byCode = gridtest::column(*items, "wpmc");
    byCode.sort();
    EXPECT_EQ(byCode, QStringList({"大车锁", "车锁"})) << "the new item kept the code";
    type(*list, "Edit1", "大");
    enter(*list, "Edit1");
    ASSERT_EQ(items->recordCount(), 1);
    dialogs.answer(Answer::No);
    press(*list, "spSkinButton1");
    EXPECT_EQ(dialogs.shown().last().text, "您确定要删除选择的这行记录吗？");
    EXPECT_EQ(rowCount("x_wpb"), 4);
    dialogs.answer(Answer::Yes);
    press(*list, "spSkinButton1");
    EXPECT_EQ(rowCount("x_wpb"), 3);
    EXPECT_EQ(items->recordCount(), 0);
    type(*list, "Edit1", "");
    press(*list, "spSkinButton5");
    EXPECT_EQ(items->recordCount(), 3);
    snapshot(list, "items-list");

    list->close();
    EXPECT_EQ(shared.swipeEnabled, 1);
}

VQ_DB_TESTS(LendingWindows);
