#include "cashier/ktdd.h"
#include "cashier/orderentry.h"
#include "cashier/paymentmodes.h"
#include "platform/grid/querygrid.h"
#include "tests/cashier/billfixture.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

// "开台点单" opened from its menu item, on the shop of the bill tests with a free station B01 and
// a waiter.
class OrderEntryWindow : public BillShop<StationWindowTest> {
protected:
    void SetUp() override {
        BillShop<StationWindowTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Query station(db(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf) values(:xh,:f,:m,:z,:t,:e,:s)");
        station.bindInt("xh", 3).bind("f", "B01").bind("m", "B01 包厢").bind("z", "空闲").bind("t", "包厢");
        station.bindInt("e", 8).bindBool("s", false).exec();
        Query waiter(db(), "insert into fwydjb(xh,ygxm,pyjsm) values(:xh,:n,:p)");
        waiter.bindInt("xh", 1).bind("n", "王芳").bind("p", "WF").exec();
        const char* const codes[][2] = {{"茶水", "CS"}, {"果盘", "GP"}, {"香烟", "XY"}};
        for (const auto& c : codes) {
            Query q(db(), "update sfxmb set pyjsm= :p where xmmc= :x");
            q.bind("p", c[1]).bind("x", c[0]).exec();
        }
        ASSERT_NE(open("s_ktdd", "TFormktdd"), nullptr);
        w = static_cast<TFormktdd*>(form);
    }

    void choose(const QString& fjh) {
        const int at = w->ComboBox1->findData(fjh);
        w->ComboBox1->setCurrentIndex(at);
        emit w->ComboBox1->activated(at);
    }
    QStringList lines() {
        QStringList shown;
        for (int r = 0; r < w->DBGrid1->recordCount(); ++r)
            shown << QStringLiteral("%1 %2 %3")
                         .arg(w->DBGrid1->textAt(r, "xmmcbz"), w->DBGrid1->textAt(r, "sl"),
                              w->DBGrid1->textAt(r, "zkhje"));
        return shown;
    }

    TFormktdd* w = nullptr;
};

TEST_P(OrderEntryWindow, OpeningAStationAndOrdering) {
    EXPECT_EQ(form->windowTitle(), "开台点单");
    QStringList listed;
    for (int i = 0; i < w->ComboBox1->count(); ++i)
        listed << w->ComboBox1->itemText(i);
    EXPECT_EQ(listed, QStringList({"A01 大厅  占用", "A02 大厅  占用", "B01 包厢  空闲"}));
    EXPECT_EQ(w->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(gridtest::column(*w->DBGrid2, "xmmc"), QStringList({"果盘", "茶水", "香烟"}));
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "请先选择已开台的餐台！");

    // An occupied station shows its opening and its lines; it cannot be opened again.
    choose("A01");
    EXPECT_FALSE(find<QPushButton>("spSkinButton1")->isEnabled());
    EXPECT_EQ(w->Edit2->text(), "3");
    EXPECT_EQ(w->ComboBox2->currentText(), "王芳");
    EXPECT_EQ(w->Label1->text(), "流水号：KT0001  开台时间：2026-12-16 9:00:00");
    EXPECT_EQ(gridtest::titles(*w->DBGrid1),
              QStringList({"序号", "项目名称", "单位", "数量", "单价", "金额", "操作员"}));
    EXPECT_EQ(w->DBGrid1->recordCount(), 6);
    EXPECT_EQ(w->lhj->text(), "70") << "the free line is not charged";

    // B01 opened: guests as a whole number, the waiter from the register.
    choose("B01");
    ASSERT_TRUE(find<QPushButton>("spSkinButton1")->isEnabled());
    EXPECT_EQ(w->DBGrid1->recordCount(), 0);
    click("spSkinButton1");
    EXPECT_EQ(dialogs.lastMessage(), orderentry::kPersonsMessage);
    w->Edit2->setText("4");
    w->ComboBox2->setCurrentIndex(w->ComboBox2->findText("王芳"));
    w->Edit3->setText("S9");
    dialogs.clear();
    click("spSkinButton1");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(stationState("B01"), "占用");
    EXPECT_EQ(w->ComboBox1->currentText(), "B01 包厢  占用");
    EXPECT_EQ(w->Label1->text(), "流水号：XH26121600100001  开台时间：2026-12-16 10:00:00");
    EXPECT_FALSE(find<QPushButton>("spSkinButton1")->isEnabled());

    // Lines by search code and Enter, by a double click, given free, taken back.
    w->Edit1->setText("c");
    EXPECT_EQ(gridtest::column(*w->DBGrid2, "xmmc"), QStringList{"茶水"}) << "the code from its start";
    w->Edit4->setText("3");
    pressKey(w->Edit1, Qt::Key_Return);
    EXPECT_EQ(w->Edit1->text(), "");
    EXPECT_EQ(w->Edit4->text(), "1");
    w->Edit1->setText("GP");
    w->Edit4->setText("2");
    click("spSkinButton3");
    w->Edit1->setText("XY");
    click("spSkinButton4");
    w->Edit1->setText("CS");
    emit w->DBGrid2->recordDoubleClicked(0);
    EXPECT_EQ(lines(), QStringList({"茶水 3 30", "果盘(赠单) 2 0", "香烟(退单) -1 -20", "茶水 1 10"}));
    EXPECT_EQ(w->lhj->text(), "20");

    w->Edit4->setText("0");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), orderentry::kQuantityMessage);
    w->Edit1->setText("ZZ");
    w->Edit4->setText("1");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "请先选择收费项目！");
    EXPECT_EQ(w->DBGrid1->recordCount(), 4);
    snapshot(form, "TFormktdd");
}

// A line goes after the question, not once the station is picked for the checkout; a bill
// checked out at another desk is told and the station shown as it is.
TEST_P(OrderEntryWindow, RemovingLinesAndABillGoneElsewhere) {
    choose("A01");
    w->DBGrid1->setCurrentRecord(3);
    dialogs.answer(Answer::No);
    click("spSkinButton5");
    EXPECT_EQ(dialogs.shown().last().text, "您确定要删除项目名称为：香烟的记录吗？");
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(w->DBGrid1->recordCount(), 6);
    dialogs.answer(Answer::Yes);
    click("spSkinButton5");
    EXPECT_EQ(w->DBGrid1->recordCount(), 5);
    EXPECT_EQ(w->lhj->text(), "50");

    pick("A01");
    dialogs.answer(Answer::Yes);
    click("spSkinButton5");
    EXPECT_EQ(dialogs.lastMessage(), orderentry::kPickedMessage);
    EXPECT_EQ(w->DBGrid1->recordCount(), 5);

    checkout::checkoutBill(db(), request(paymentmodes::Cash)); // another desk
    w->Edit1->setText("CS");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), orderentry::kBillChangedMessage);
    EXPECT_EQ(w->ComboBox1->currentText(), "A01 大厅  空闲");
    EXPECT_TRUE(find<QPushButton>("spSkinButton1")->isEnabled()) << "free again: it can be opened";
    EXPECT_EQ(w->DBGrid1->recordCount(), 0);
    EXPECT_EQ(rowCount("ftxhmxlsb"), 0) << "A01's bill is settled";
}

// On a screen of 1366×768 the window fits the main window's work area: the lists take the height
// left and every button stays in sight.
TEST_P(OrderEntryWindow, FitsASmallScreen) {
    window->resize(1366, 768);
    QApplication::processEvents();
    QWidget* area = window->mdiArea()->viewport();
    EXPECT_LE(form->minimumSizeHint().width(), area->width());
    EXPECT_LE(form->minimumSizeHint().height(), area->height());
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
        const QRect in = QRect(b->mapTo(area, QPoint(0, 0)), b->size());
        EXPECT_TRUE(area->rect().contains(in)) << b->text().toStdString();
    }
    EXPECT_GT(w->DBGrid1->height(), 300);
    snapshot(window.get(), "TFormktdd-1366x768");
}

// As the guide goes: the search code typed, the quantity typed, Enter in the quantity orders
// the line and the code box is ready for the next one; a quantity of nothing is refused there too.
TEST_P(OrderEntryWindow, EnterInTheQuantityOrders) {
    choose("A01");
    typeOver(w->Edit1, "gp");
    EXPECT_EQ(gridtest::column(*w->DBGrid2, "xmmc"), QStringList{"果盘"});
    typeOver(w->Edit4, "2");
    pressKey(w->Edit4, Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(lines().mid(6), QStringList{"果盘 2 60"});
    EXPECT_EQ(w->lhj->text(), "130");
    EXPECT_EQ(w->Edit1->text(), "");
    EXPECT_EQ(w->Edit4->text(), "1");
    EXPECT_EQ(form->window()->focusWidget(), w->Edit1) << "ready for the next code";

    typeOver(w->Edit1, "XY");
    typeOver(w->Edit4, "0");
    pressKey(w->Edit4, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastMessage(), orderentry::kQuantityMessage);
    EXPECT_EQ(w->DBGrid1->recordCount(), 7);
    snapshot(form, "TFormktdd-ordered");
}

VQ_DB_TESTS(OrderEntryWindow);
