#include "cards/blxk.h"
#include "cashier/ktdd.h"
#include "cashier/qrjz.h"
#include "cashier/stocksheetform.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "shell/statuspanels.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTest>

// A day of the station cashier run through the program's windows alone, on a database as the
// program makes it at its first start: the base data, two stations (one charging room time), a
// fee item made stock-kept and point-earning in its grid after its first save, a stock-in, a
// member card; two bills opened and ordered at 开台点单, checked out at 前台收银管理 in cash and by
// the card; the receipts, 日营业查询, the stock and the card after the day.
class StationDay : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        installation().stationCashier = "shown";
        freshWindow();
        loginAsSuperUser();
        window->resize(1366, 768);
    }

    // Opens a window from its menu item or its outlook-bar button.
    template <typename T = QWidget> T* openFrom(const char* entry, const char* formClass) {
        if (auto* button = window->findChild<QPushButton*>(entry))
            button->click();
        else
            item(entry)->trigger();
        form = openWindow(formClass);
        EXPECT_NE(form, nullptr) << entry;
        return static_cast<T*>(form);
    }

    void save(const char* list, const char* button, const QString& value) {
        find<QComboBox>(list)->setEditText(value);
        click(button);
    }

    // The value printed after an amount row's caption on the receipt.
    static QString amountAfter(const RecordingOutput::Page& page, const QString& caption) {
        QStringList lines;
        for (const QString& l : page.text().split('\n'))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        const qsizetype at = lines.indexOf(caption);
        return at >= 0 ? lines.value(at + 1) : QStringLiteral("no row %1").arg(caption);
    }

    void chooseStation(TFormktdd* w, const QString& fjh) {
        const int at = w->ComboBox1->findData(fjh);
        w->ComboBox1->setCurrentIndex(at);
        emit w->ComboBox1->activated(at);
    }
    void order(TFormktdd* w, const char* code, const char* quantity, const char* button = nullptr) {
        w->Edit1->setText(code);
        w->Edit4->setText(quantity);
        if (button)
            click(button);
        else
            pressKey(w->Edit1, Qt::Key_Return);
    }

    // Picks the station in 前台收银管理 and checks its bill out in the dialog.
    void checkOut(const QString& fjh, const std::function<void(TFormqrjz&)>& pay) {
        openFrom("s_qtcy", "TFormsygl");
        find<QLineEdit>("Edit1")->setText(fjh);
        click("spSkinButton5");
        dialogs.modal([pay](QDialog& d) {
            auto& dialog = static_cast<TFormqrjz&>(d);
            dialog.Timer1Timer();
            pay(dialog);
        });
        click("spSkinButton2");
    }
};

TEST_P(StationDay, FromSetUpToTheDaysFigures) {
    RecordingOutput output;

    // 其它参数设置: a station type, units, sub-categories, the receipt header, stock taken at
    // the checkout.
    openFrom("TFormqtcs", "TFormqtcs");
    save("cb1", "spSkinButton5", "大厅");
    save("cb2", "spSkinButton2", "杯");
    save("cb2", "spSkinButton2", "份");
    save("cb7", "spSkinButton15", "饮料");
    save("cb7", "spSkinButton15", "小吃");
    find<QLineEdit>("Edit1")->setText("星光茶楼");
    find<QLineEdit>("Edit2")->setText("欢迎再次光临");
    click("spSkinButton12");
    find<QRadioButton>("rb1")->setChecked(true);
    click("spSkinButton17");
    EXPECT_EQ(dialogs.lastMessage(), "设置成功！");

    // 会员类型设置: the member card earns 10 % in points and pays at 9.
    openFrom("s_fylx", "TFormklx");
    auto* types = find<TableGrid>("DBGrid1");
    ASSERT_TRUE(types->locate("klx", "会员卡"));
    gridtest::type(*types, types->currentRecord(), "jfl", "10");
    gridtest::type(*types, types->currentRecord(), "zk", "9");
    click("spSkinButton3");

    // 办理新卡: card 8001 with 500 on it.
    auto* issue = openFrom<TFormblxk>("s_blxk", "TFormblxk");
    issue->ComboBox1->setCurrentText("会员卡");
    issue->Edit12->setText("5550001");
    issue->Edit1->setText("8001");
    issue->Edit2->setText("李四");
    issue->Edit7->setText("500");
    pressKey(issue->Edit7, Qt::Key_Return);
    dialogs.modal([](QDialog& d) {
        typeText(d.findChild<QLineEdit*>("Edit2"), "1234");
        typeText(d.findChild<QLineEdit*>("Edit3"), "1234");
        d.findChild<QPushButton*>("BitBtn1")->click();
    });
    issue->spSkinButton5->click();
    EXPECT_EQ(dialogs.lastMessage(), "您的卡存金额为:500\n\r\n\r     发卡成功!");

    // 餐台设置: A01 and A02; A02 charges room time, ticked in the grid.
    openFrom("TFormftsz", "TFormftsz");
    find<QLineEdit>("Edit1")->setText("01");
    find<QLineEdit>("Edit2")->setText("02");
    find<QComboBox>("cb2")->setCurrentText("A");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "设置成功！");
    auto* stationGrid = find<TableGrid>("DBGrid1");
    gridtest::clickBox(*stationGrid, 1, "sfjf");
    EXPECT_EQ(column("ftb", "fjh"), QStringList({"A01", "A02"}));
    Query charging(db(), "select fjh from ftb where sfjf= :y");
    charging.bindBool("y", true).exec();
    ASSERT_TRUE(charging.next());
    EXPECT_EQ(charging.text("fjh"), "A02");
    EXPECT_FALSE(charging.next());

    // 收费项目设置: 茶水 saved first, then ticked stock-kept, point-earning and discountable; 果盘
    // only discountable.
    openFrom("TFormsfxm", "TFormsfxm");
    auto* items = find<TableGrid>("DBGrid1");
    const auto addItem = [&](const char* name, const char* dl, const char* xl, const char* dw,
                             const char* cost, const char* sale) {
        click("spSkinButton1");
        const int row = items->currentRecord();
        for (const auto& [field, text] :
             {std::pair{"xmmc", name}, {"dl", dl}, {"xl", xl}, {"dw", dw}, {"cbdj", cost}, {"yhhdj", sale}})
            gridtest::type(*items, row, field, text);
        click("spSkinButton3");
        return row;
    };
    const int tea = addItem("茶水", "吧台", "饮料", "杯", "2.5", "5.97");
    for (const char* box : {"sfcykc", "sfcyjf", "sfcyyf"})
        gridtest::clickBox(*items, tea, box);
    const int fruit = addItem("果盘", "厨部", "小吃", "份", "10", "30");
    gridtest::clickBox(*items, fruit, "sfcyyf");
    EXPECT_EQ(column("sfxmb", "pyjsm"), QStringList({"CS", "GP"}));
    EXPECT_EQ(column("cpkcb", "xmmc"), QStringList{"茶水"}) << "the stock row comes with the ticked box";

    // 产品入库: 20 cups of tea.
    auto* stockIn = openFrom<StockSheetForm>("s_cprk", "TFormcprk");
    stockIn->Edit1->setText("CS");
    stockIn->DBGrid2->setCurrentRecord(0);
    stockIn->Edit2->setText("20");
    stockIn->Edit6->setText("2.5");
    pressKey(stockIn->Edit6, Qt::Key_Return);
    click("spSkinButton2");
    EXPECT_DOUBLE_EQ(stockOf("茶水"), 20);

    // 开台点单: A01 for three, two teas, a fruit plate, a tea given free and one taken back; A02
    // for two at 10:00, three teas.
    auto* entry = openFrom<TFormktdd>("s_ktdd", "TFormktdd");
    chooseStation(entry, "A01");
    entry->Edit2->setText("3");
    click("spSkinButton1");
    order(entry, "cs", "2");
    order(entry, "gp", "1");
    order(entry, "cs", "1", "spSkinButton3");
    order(entry, "cs", "1", "spSkinButton4");
    EXPECT_EQ(entry->lhj->text(), "35.97");
    chooseStation(entry, "A02");
    entry->Edit2->setText("2");
    click("spSkinButton1");
    order(entry, "cs", "3");
    EXPECT_EQ(entry->lhj->text(), "17.91");
    EXPECT_EQ(column("ftb", "fjzt"), QStringList({"占用", "占用"}));

    // 前台收银管理, at 13:05: A01 in cash.
    clock.advance(185 * 60);
    checkOut("A01", [](TFormqrjz& d) {
        EXPECT_EQ(d.Edit5->text(), "41.94") << "the total before discount, the free tea counted";
        d.Edit1->setText("50");
        d.spSkinButton5->click();
    });
    ASSERT_EQ(output.pages.size(), 1);
    EXPECT_EQ(output.pages[0].jobName, "jzdy");
    EXPECT_EQ(amountAfter(output.pages[0], "消费总金额"), "35.97");

    // A02 by the card: three teas at its 9, and 3 h 5 min of the room at 6 an hour past the
    // first two hours.
    checkOut("A02", [](TFormqrjz& d) {
        EXPECT_EQ(d.Edit5->text(), "23.91");
        d.ComboBox1->setCurrentIndex(7);
        emit d.ComboBox1->activated(7);
        d.Edit8->setText("8001");
        emit d.Edit8->editingFinished();
        d.Edit9->setText("1234");
        EXPECT_EQ(d.Edit12->text(), "22.119");
        d.spSkinButton5->click();
    });
    ASSERT_EQ(output.pages.size(), 2);
    EXPECT_EQ(output.pages[1].jobName, "fyjzdy");
    EXPECT_EQ(amountAfter(output.pages[1], "折扣后总金额："), "22.12");
    EXPECT_TRUE(output.pages[1].text().contains("现余额：477.88")) << output.pages[1].text().toStdString();
    EXPECT_EQ(column("ftb", "fjzt"), QStringList({"空闲", "空闲"}));

    // 日营业查询 of the day.
    openFrom("TFormmrcx", "TFormmrcx");
    click("spSkinButton2");
    auto* days = find<DataGrid>("DBGrid1");
    QStringList bills;
    for (int r = 0; r < days->recordCount(); ++r)
        bills << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(days->textAt(r, "xsje"), days->textAt(r, "zkhje"), days->textAt(r, "btje"),
                          days->textAt(r, "cbje"), days->textAt(r, "qtje"), days->textAt(r, "rs"));
    EXPECT_EQ(bills, QStringList({"41.94 35.97 5.97 30 0 3", "23.91 22.12 16.119 0 6 2"}));
    QStringList panels;
    for (int n = 0; n < 12; ++n)
        panels << find<StatusPanels>("sb1")->text(n);
    EXPECT_EQ(panels, QStringList({"销售合计", "65.85", "吧台合计", "22.089", "厨部合计", "30", "其它合计",
                                   "6", "人数合计", "5", "发票合计", "0"}));
    snapshot(window.get(), "stationday-mrcx");

    // The stock and the card after the day.
    EXPECT_DOUBLE_EQ(stockOf("茶水"), 20 - 2 - 1 + 1 - 3) << "sold, given and taken back";
    Query card(db(), "select ye,kdhzjf from fkb where khkh= :k");
    card.bind("k", "8001").exec();
    ASSERT_TRUE(card.next());
    EXPECT_DOUBLE_EQ(card.number("ye"), 477.88);
    EXPECT_NEAR(card.number("kdhzjf"), 1.6119, 1e-9) << "10 % of the teas at the card's price";
}

VQ_DB_TESTS(StationDay);
