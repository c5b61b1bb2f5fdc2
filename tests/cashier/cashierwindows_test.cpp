/*
 * Drives the cashier's windows as an operator would and compares what they show with what the
 * database holds. The first fixture opens the cashier list, where stations are picked, and goes on
 * to the checkout dialog, the discount grant and the receipt; the second edits signing units in a
 * grid. A modal dialog blocks the click that opens it, so its handler, and any answer or input it
 * needs, is queued before that click. Handlers may queue further ones for prompts opened from
 * inside.
 */
#include "cashier/basedata.h"
#include "cashier/qrjz.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "tests/cashier/billfixture.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/typing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

// The cashier list "前台收银管理" opened from its menu item, its checkout dialog "消费结帐" and
// the station receipt, on the shop of the bill tests.
class CashierWindows : public BillShop<StationWindowTest> {
protected:
    // A skip or a fatal failure in the base SetUp returns from that function alone, so it is
    // tested here before the database is used. The receipt header and the manual discount password
    // 649 are stored before the window opens; the checkout tests type that password.
    void SetUp() override {
        BillShop<StationWindowTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        basedata::saveReceiptHeader(db(), {"星光茶楼", "欢迎再次光临"});
        basedata::setManualDiscountPassword(db(), "649");
        ASSERT_NE(open("s_qtcy", "TFormsygl"), nullptr);
    }

    // Sends a click and then a double click to the viewport, because visualRect() gives viewport
    // coordinates. The cell is found by its field name, so a change in column order does not
    // matter.
    void doubleClick(const char* grid, int row) {
        auto* g = find<QueryGrid>(grid);
        const QModelIndex cell = g->model()->index(row, g->columnOf("fjh"));
        const QPoint at = g->visualRect(cell).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }

    QStringList stationsShown(const char* grid) { return gridtest::column(*find<QueryGrid>(grid), "fjh"); }
    QString total() { return find<QLabel>("lhj")->text(); }

    // Opens the checkout with "结帐 (F7)" and lets `inside` work in it, its first mode chosen.
    void checkout(const std::function<void(TFormqrjz&)>& inside) {
        // The handler is queued first, as the click below returns when the dialog has closed. The
        // cast relies on the checkout being the next dialog to open. Calling Timer1Timer()
        // directly spares the test a wait for the timer.
        dialogs.modal([inside](QDialog& d) {
            auto& dialog = static_cast<TFormqrjz&>(d);
            dialog.Timer1Timer();
            inside(dialog);
        });
        click("spSkinButton2");
    }

    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand to make the dialog react to the new mode.
    static void chooseMode(TFormqrjz& d, int mode) {
        d.ComboBox1->setCurrentIndex(mode);
        emit d.ComboBox1->activated(mode);
    }

    // Work lines' amounts as stored: what a preview must leave alone.
    double storedWorkAmounts() { return number("select sum(zkhje) as v from ftjzmxlsb"); }
};

TEST_P(CashierWindows, PickingAndUnpicking) {
    EXPECT_EQ(form->windowTitle(), "前台收银管理");
    EXPECT_EQ(stationsShown("DBGrid1"), QStringList({"A01", "A02"}));
    EXPECT_EQ(gridtest::titles(*find<QueryGrid>("DBGrid3")),
              QStringList({"序号", "台号", "项目名称", "数量/小时", "单价", "金额", "登记时间", "记帐人"}));
    EXPECT_EQ(total(), "0");

    // A double click in the waiting grid picks the station; one in the picked grid, further down,
    // puts it back.
    doubleClick("DBGrid1", 0);
    EXPECT_EQ(stationsShown("DBGrid1"), QStringList({"A02"}));
    EXPECT_EQ(stationsShown("DBGrid2"), QStringList({"A01"}));
    EXPECT_EQ(gridtest::column(*find<QueryGrid>("DBGrid3"), "xmmcbz"),
              QStringList({"茶水", "果盘", "茶水", "香烟", "茶水(赠单)", "茶水(退单)"}));
    // This is the total before discount, 20 + 30 + 10 + 20 + 10 - 10, in which the free line still
    // counts. The checkout charges 70.
    EXPECT_EQ(total(), "80");
    snapshot(form, "TFormsygl");

    doubleClick("DBGrid2", 0);
    // A station put back joins the end of the waiting list, so A01 now stands behind A02.
    EXPECT_EQ(stationsShown("DBGrid1"), QStringList({"A02", "A01"}));
    EXPECT_TRUE(stationsShown("DBGrid2").isEmpty());
    EXPECT_EQ(total(), "0");

    // The same button picks by typed number. An empty box and an unknown station each get their
    // own message, and a valid number ends in the same state as the double click.
    click("spSkinButton5");
    EXPECT_EQ(dialogs.lastMessage(), "请输入餐台号！");
    type("Edit1", "B9");
    click("spSkinButton5");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到此餐台的消费记录！");
    type("Edit1", "A01");
    click("spSkinButton5");
    EXPECT_EQ(stationsShown("DBGrid2"), QStringList({"A01"}));
    EXPECT_EQ(total(), "80");
}

// Cash with a manual discount: the previews write nothing; "确定" settles the bill, shows the
// plain receipt, and the list is read again.
TEST_P(CashierWindows, CashCheckoutWithManualDiscount) {
    // Created before the checkout so that the receipt is recorded instead of opening a real
    // preview; its pages are read after the dialog has closed.
    RecordingOutput output;
    doubleClick("DBGrid1", 0);
    checkout([this](TFormqrjz& d) {
        EXPECT_EQ(d.windowTitle(), "消费结帐");
        EXPECT_EQ(d.ComboBox1->currentText(), "现金结帐");
        EXPECT_EQ(d.ComboBox1->count(), 13);
        EXPECT_EQ(d.Edit5->text(), "80");
        EXPECT_EQ(d.Edit7->text(), "0");
        // 100 received less 30 change means 70 is due: the 80 shown above without the free line's
        // 10.
        d.Edit1->setText("100");
        EXPECT_EQ(d.Edit2->text(), "30.00") << "the free line is not charged";

        // A wrong password, then the right one.
        dialogs.modal([](QDialog& prompt) {
            EXPECT_EQ(prompt.windowTitle(), "请输入密码");
            prompt.findChild<QLineEdit*>("Edit1")->setText("111");
            prompt.findChild<QAbstractButton*>("BitBtn1")->click();
        });
        d.cb2->click();
        EXPECT_EQ(dialogs.lastMessage(), "密码不对！");
        EXPECT_FALSE(d.cb2->isChecked());
        // The first click comes with the box empty and must leave the prompt open, so that 649 can
        // be entered in the same prompt.
        dialogs.modal([](QDialog& prompt) {
            prompt.findChild<QAbstractButton*>("BitBtn1")->click();
            EXPECT_EQ(prompt.isVisible(), true) << "an empty password is refused";
            prompt.findChild<QLineEdit*>("Edit1")->setText("649");
            prompt.findChild<QAbstractButton*>("BitBtn1")->click();
        });
        d.cb2->click();
        EXPECT_TRUE(d.cb2->isChecked());
        // The rate starts at 10, which takes nothing off, so the amount is still 70.
        EXPECT_EQ(d.Edit15->text(), "10");
        EXPECT_EQ(d.LTS->text(), "打折后金额:70");
        // The rate applies to 50 of the 70. At 8 that part becomes 40, and with the 20 that keeps
        // its full price the result is 60.
        d.Edit15->setText("8");
        EXPECT_EQ(d.LTS->text(), "打折后金额:60");
        // The discount amount comes off after the rate: 60 - 5 = 55 due, and 60 received leaves
        // 5.00 change. The same 55 is checked below in the settled bill.
        d.Edit7->setText("5");
        d.Edit1->setText("60");
        EXPECT_EQ(d.Edit2->text(), "5.00");
        EXPECT_DOUBLE_EQ(storedWorkAmounts(), 70) << "a preview writes nothing";
        snapshot(&d, "TFormqrjz-cash");
        d.spSkinButton5->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(text("select jzfs as v from ftxhhzb"), "现金结帐");
    EXPECT_DOUBLE_EQ(number("select zkhje as v from ftxhhzb"), 55);
    EXPECT_DOUBLE_EQ(number("select xjjer as v from ftxhhzb"), 55);
    ASSERT_EQ(output.pages.size(), 1);
    EXPECT_EQ(output.pages[0].kind, "preview");
    EXPECT_EQ(output.pages[0].jobName, "jzdy");
    EXPECT_TRUE(output.pages[0].text().contains("优惠后总金额:")) << output.pages[0].text().toStdString();
    EXPECT_TRUE(stationsShown("DBGrid2").isEmpty());
    EXPECT_EQ(stationsShown("DBGrid1"), QStringList({"A02"}));
    // After a settlement the label is empty, not 0 as after an unpick, and F7 must still answer
    // that the total is zero.
    EXPECT_EQ(total(), "");
    // Earlier messages are dropped so that the one checked next can only come from F7.
    dialogs.clear();
    form->findChild<QAction*>("N1")->trigger(); // F7
    EXPECT_EQ(dialogs.lastMessage(), "合计金额为零，不能结账");
}

// 收到 below what is due is refused as "确定" is clicked, the dialog staying open with nothing
// written: in cash the box beside 应找, in the card mode without stored value the card's box.
TEST_P(CashierWindows, ShortReceivedRefusedInTheDialog) {
    RecordingOutput output;
    doubleClick("DBGrid1", 0);
    checkout([this](TFormqrjz& d) {
        // 3 received against 70 due gives change of -67.00. The preview may show a negative
        // figure; the refusal comes with the confirming click.
        d.Edit1->setText("3");
        EXPECT_EQ(d.Edit2->text(), "-67.00");
        d.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "收到金额（3）少于应收金额（70），不能结帐！");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(rowCount("ftxhhzb"), 0);

        // The same dialog goes on in another mode, which shows that a refusal leaves it usable.
        chooseMode(d, 12);
        d.Edit8->setText("N1");
        // setText() does not emit editingFinished(), and the card lookup hangs on that signal, so
        // it is sent by hand.
        emit d.Edit8->editingFinished();
        // With this card 65 is due: 45 for the part that takes the rate and 20 at full price. One
        // cent less is refused and exactly 65 is accepted, so the limit itself is allowed.
        d.Edit11->setText("64.99");
        d.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "收到金额（64.99）少于应收金额（65），不能结帐！");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(rowCount("ftxhhzb"), 0);
        d.Edit11->setText("65");
        d.spSkinButton5->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(text("select jzfs as v from ftxhhzb"), "非储值卡结帐");
    EXPECT_EQ(output.pages.size(), 1);
}

// The card modes: the card is looked up as the box is left; a manual discount is refused; the
// stored value pays, and the member receipt shows.
TEST_P(CashierWindows, CardCheckout) {
    RecordingOutput output;
    doubleClick("DBGrid1", 0);
    checkout([this](TFormqrjz& d) {
        chooseMode(d, 7);
        EXPECT_TRUE(d.fy->isVisible());
        EXPECT_FALSE(d.pqd->isVisible());
        // In this mode Edit11 shows the card's balance and is read-only; in mode 12 the same box
        // takes the amount received.
        EXPECT_EQ(d.Label10->text(), "余额");
        EXPECT_TRUE(d.Edit11->isReadOnly());
        // Three cards are tried in turn: C9 does not exist and the box is emptied, N1 exists but
        // holds no stored value, and C1 can pay.
        d.Edit8->setText("C9");
        emit d.Edit8->editingFinished();
        EXPECT_EQ(dialogs.lastMessage(), "不存在此会员卡号！");
        EXPECT_EQ(d.Edit8->text(), "");
        d.Edit8->setText("N1");
        emit d.Edit8->editingFinished();
        EXPECT_EQ(dialogs.lastMessage(), "此卡不是储值卡！");
        d.Edit8->setText("C1");
        emit d.Edit8->editingFinished();
        EXPECT_EQ(d.Edit10->text(), "会员C1");
        EXPECT_EQ(d.Edit11->text(), "500");
        // The card's rate gives 60, the figure a rate of 8 gives in the cash test: 40 + 20.
        EXPECT_EQ(d.Edit12->text(), "60");
        EXPECT_DOUBLE_EQ(storedWorkAmounts(), 70) << "a preview writes nothing";

        // The right password is entered, so the refusal that follows is due to the payment mode
        // and not to the prompt.
        dialogs.modal([](QDialog& prompt) {
            prompt.findChild<QLineEdit*>("Edit1")->setText("649");
            prompt.findChild<QAbstractButton*>("BitBtn1")->click();
        });
        d.cb2->click();
        EXPECT_EQ(dialogs.lastMessage(), "此种结算方式不支持手动折扣");
        EXPECT_FALSE(d.cb2->isChecked());

        d.Edit9->setText("0000");
        d.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "卡号或密码不对！");
        EXPECT_TRUE(d.isVisible()) << "a refusal leaves the dialog open";
        d.Edit9->setText("1234");
        // 60 less the discount of 10 leaves 50 to pay, which takes the balance from 500 to the 450
        // checked below and printed on the receipt.
        d.Edit7->setText("10");
        snapshot(&d, "TFormqrjz-card");
        d.spSkinButton5->click();
    });
    EXPECT_DOUBLE_EQ(balance("C1"), 450);
    ASSERT_EQ(output.pages.size(), 1);
    // A member's receipt is a job of its own, fyjzdy, where the cash checkout prints jzdy.
    EXPECT_EQ(output.pages[0].jobName, "fyjzdy");
    const QString receipt = output.pages[0].text();
    for (const char* expected :
         {"会员卡号：C1", "原余额：500", "现余额：450", "折扣后总金额：", "优惠后总金额:"})
        EXPECT_TRUE(receipt.contains(expected)) << expected << "\n" << receipt.toStdString();
}

// The signed-bill mode lists the units and previews at the chosen unit's rate; leaving with
// "返回" settles nothing.
TEST_P(CashierWindows, SignedModeAndLeaving) {
    doubleClick("DBGrid1", 0);
    checkout([this](TFormqrjz& d) {
        // Entry 1 of the list can be chosen but not settled with: confirming it asks for a payment
        // mode first.
        chooseMode(d, 1);
        d.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "请先选择结帐方式！");
        chooseMode(d, 11);
        EXPECT_TRUE(d.pqd->isVisible());
        EXPECT_FALSE(d.Edit7->isVisible()) << "no discount amount in this mode";
        EXPECT_EQ(d.ComboBox2->count(), 1);
        EXPECT_EQ(d.ComboBox2->itemText(0), "U1 星光公司");
        // A single unit in the list is not taken as chosen; confirming before activated() is sent
        // is refused.
        d.spSkinButton5->click();
        EXPECT_EQ(dialogs.lastMessage(), "请先选择签单单位");
        d.ComboBox2->setCurrentIndex(0);
        emit d.ComboBox2->activated(0);
        // The 50 that takes a rate comes to 37.5 here, and 20 stays at full price.
        EXPECT_EQ(d.Edit13->text(), "57.5");
        // Changing from the signed bill to this mode gives the amount box another label, so the
        // mode has to be set before the label is read.
        chooseMode(d, 10);
        EXPECT_EQ(d.Label6->text(), "其中赠卷金额");
        snapshot(&d, "TFormqrjz-voucher");
        d.spSkinButton1->click();
    });
    // Leaving writes no bill and keeps both the picked station and its work lines at 70, so the
    // checkout can be opened again.
    EXPECT_EQ(rowCount("ftxhhzb"), 0);
    EXPECT_EQ(stationsShown("DBGrid2"), QStringList({"A01"})) << "still picked";
    EXPECT_DOUBLE_EQ(storedWorkAmounts(), 70);
}

// "优惠" grants an amount up to the granting operator's own limit.
TEST_P(CashierWindows, DiscountAuthorisation) {
    addOperator("8", "小李", "88", "008");
    // The limit of 50 belongs to the operator whose code is typed into the dialog, here 8, and not
    // to the one who is logged in.
    Query limit(db(), "update userk set yfjejx= :l where dm= :d");
    limit.bindMoney("l", 50).bind("d", "8").exec();
    // Fills in the grant dialog once. The answer is given just for the calls that are expected to
    // reach the confirming question, and it is queued before the click that leads there.
    const auto grant = [this](const QString& code, const QString& password, const QString& amount,
                              std::optional<Answer> answer = std::nullopt) {
        if (answer)
            dialogs.answer(*answer);
        dialogs.modal([=](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Formsgyh");
            d.findChild<QLineEdit*>("Edit1")->setText(code);
            d.findChild<QLineEdit*>("Edit2")->setText(password);
            d.findChild<QLineEdit*>("Edit3")->setText(amount);
            d.findChild<QAbstractButton*>("spSkinButton1")->click();
        });
        click("spSkinButton1");
    };
    EXPECT_FALSE(find<QAbstractButton>("spSkinButton1")->isVisibleTo(form)) << "hidden as shipped";
    // A wrong password for a known code and an unknown code get the same message.
    grant("8", "99", "20");
    EXPECT_EQ(dialogs.lastMessage(), "用户编号或密码不对！");
    grant("9", "88", "20");
    EXPECT_EQ(dialogs.lastMessage(), "用户编号或密码不对！");
    grant("8", "88", "0");
    EXPECT_EQ(dialogs.lastMessage(), "请输入优惠金额！");
    grant("8", "88", "1.2.3");
    EXPECT_EQ(dialogs.lastMessage(), "优惠金额格式输入不对！");
    // 50.01 is refused even with the question answered Yes, and 50 exactly is accepted further
    // down. Until then the setting must stay at "0", also when the answer is No.
    grant("8", "88", "50.01", Answer::Yes);
    EXPECT_EQ(dialogs.lastMessage(), "此操作员优惠金额最大不允许超过50元");
    EXPECT_EQ(globalSettings->stryfje, "0");
    grant("8", "88", "50", Answer::No);
    EXPECT_EQ(globalSettings->stryfje, "0");
    grant("8", "88", "50", Answer::Yes);
    EXPECT_EQ(dialogs.lastMessage(), "优惠金额设置成功！");
    EXPECT_EQ(globalSettings->stryfje, "50");
    // A second TGlobal loads the same ini file, so it shows what was written to disk and not the
    // value held in memory.
    TGlobal reread(globalSettings->iniFileName);
    EXPECT_EQ(reread.stryfje, "50") << "written to the ini file at once";
}

// The receipt of a checkout does what the settings say: it opens in the print preview, nothing
// printed unless the operator prints it there, its column as far from the paper's edge as
// 打印左边距 (strleft) says; printed from the preview without a printer named, it is a PDF file in
// the print folder. Driven with the keyboard and the mouse.
TEST_P(CashierWindows, CheckoutReceiptAsTheSettingsSay) {
    globalSettings->strleft = "15";
    // Without this line A02 would have a total of zero, and its checkout would be refused before
    // the dialog opens.
    addLine("A02", "果盘", 1);
    // Picks the station by keyboard and queues the checkout's handler, but leaves the click on 结帐
    // to the caller, who can queue handlers for later dialogs first.
    const auto payCash = [this](const char* fjh) {
        auto* station = find<QLineEdit>("Edit1");
        typeOver(station, QString::fromLatin1(fjh));
        pressKey(station, Qt::Key_Return);
        dialogs.modal([](QDialog& d) {
            auto& dialog = static_cast<TFormqrjz&>(d);
            dialog.Timer1Timer();
            typeOver(dialog.Edit1, "100");
            QTest::mouseClick(dialog.spSkinButton5, Qt::LeftButton);
        });
    };
    {
        // The recorder lives in this block alone. Once it is gone, the second checkout opens the
        // real print preview.
        RecordingOutput output;
        payCash("A01");
        QTest::mouseClick(find<QPushButton>("spSkinButton2"), Qt::LeftButton); // 结帐 (F7)
        EXPECT_EQ(text("select jzfs as v from ftxhhzb"), "现金结帐");
        ASSERT_EQ(output.pages.size(), 1);
        EXPECT_EQ(output.pages[0].kind, "preview") << "not printed without the operator";
        // 14 mm inside the template's own 1 mm margin: 53 pixels at 96 to the inch
        EXPECT_TRUE(output.pages[0].html.contains("<td width=\"53\"></td>")) << "strleft 15";
    }

    const QString folder = QDir(home()).filePath("print");
    setPrintTarget({QString(), folder}); // no printer named: the print folder
    payCash("A02");
    // Handlers are queued in the order the dialogs open: the checkout from payCash(), then the
    // preview, then the print dialog that the preview's print action brings up. The click below
    // returns after all three have closed.
    dialogs.modal([](QDialog& preview) {
        ASSERT_EQ(preview.objectName(), "printPreview");
        preview.findChild<QAction*>("print")->trigger();
    });
    dialogs.modal([](QDialog& print) { print.accept(); });
    QTest::mouseClick(find<QPushButton>("spSkinButton2"), Qt::LeftButton);
    // Restores the default target so that later tests do not print into this folder.
    setPrintTarget({});
    const QStringList kept = QDir(folder).entryList({"jzdy-*.pdf"});
    ASSERT_EQ(kept.size(), 1) << QDir(folder).entryList().join('|').toStdString();
    // The text is compared where a PDF reader is at hand; that exactly one file was written is
    // checked in any case.
    if (pdfTextAvailable()) {
        const std::optional<QString> paper = pdfText(QDir(folder).filePath(kept[0]));
        ASSERT_TRUE(paper);
        EXPECT_TRUE(paper->contains("结算单") && paper->contains("结帐单号：KT0002")) << paper->toStdString();
    }
    // No message at all was shown, so neither checkout met a refusal on its way.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
}

VQ_DB_TESTS(CashierWindows);

// "签单单位设置": signing units in a grid, each new one checked by the data module.
class SigningUnits : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(open("s_qddwsz", "TFormqddw"), nullptr);
        grid = find<TableGrid>("DBGrid1");
    }
    TableGrid* grid = nullptr;
};

TEST_P(SigningUnits, AddFindDelete) {
    EXPECT_EQ(form->windowTitle(), "签单单位设置");
    EXPECT_EQ(gridtest::titles(*grid), QStringList({"签单单位编号", "单位名称", "打几折/如7.5", "备注"}));
    // One button adds a row and another saves it; the cells typed in between are not in the table
    // until then.
    click("spSkinButton1");
    gridtest::type(*grid, 0, "dwbh", "01");
    gridtest::type(*grid, 0, "dwmc", "星光公司");
    click("spSkinButton3");
    EXPECT_EQ(column("qddwb", "zkd"), QStringList({"10"})) << "an empty rate is no discount";

    click("spSkinButton1");
    // The second unit takes a new number but the first one's name, so the refusal is about the
    // name alone.
    gridtest::type(*grid, 1, "dwbh", "02");
    gridtest::type(*grid, 1, "dwmc", "星光公司");
    click("spSkinButton3");
    EXPECT_EQ(dialogs.lastMessage(), "签单单位名称相同不能保存！");
    EXPECT_EQ(column("qddwb", "dwbh"), QStringList({"01"}));
    EXPECT_EQ(grid->currentField(), "dwmc") << "the refused row waits, the cursor on its name";

    gridtest::type(*grid, 1, "dwmc", "");
    click("spSkinButton1"); // 新增 posts the row first
    EXPECT_EQ(dialogs.lastMessage(), "单位名称不能为空！");
    EXPECT_EQ(column("qddwb", "dwbh"), QStringList({"01"})) << "no name: not written";
    EXPECT_EQ(grid->recordCount(), 2) << "and no new row after it";
    EXPECT_EQ(grid->text("dwbh"), "02");

    // The refused row is still in the grid, so it is corrected in place and no further row is
    // added.
    gridtest::type(*grid, 1, "dwmc", "月光酒店");
    gridtest::type(*grid, 1, "zkd", "7.5");
    gridtest::type(*grid, 1, "bz", "月结");
    snapshot(form, "TFormqddw");
    click("spSkinButton3");
    EXPECT_EQ(column("qddwb", "zkd"), QStringList({"10", "7.5"}));

    // Part of a name does not find the unit; the whole name is needed.
    dialogs.input("月光");
    click("spSkinButton5");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到您需要的记录,请重新输入完整的单位名称");
    // The cursor is moved to the first row so that the successful search is seen to move it to 02.
    grid->setCurrentRecord(0);
    dialogs.input("月光酒店");
    click("spSkinButton5");
    EXPECT_EQ(grid->text("dwbh"), "02");

    // The answer is queued before the delete button asks its question, and the other unit must
    // remain.
    dialogs.answer(Answer::Yes);
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要单位名称为：月光酒店的记录吗？");
    EXPECT_EQ(column("qddwb", "dwmc"), QStringList({"星光公司"}));
}

// A unit's discount, on a new unit as on a changed one, is a rate the checkout can charge:
// above 0 and at most 10. Another is refused with a message and nothing is written: a refused
// new unit waits, a refused change is dropped and the stored rate stays. The minus sign cannot
// be typed into the rate; pasted, it is refused as well.
TEST_P(SigningUnits, DiscountIsARateTheCheckoutCanCharge) {
    Query existing(db(), "insert into qddwb(dwbh,dwmc,zkd) values(:dwbh,:dwmc,:zkd)");
    existing.bind("dwbh", "01").bind("dwmc", "星光公司").bindNumber("zkd", 8).exec();
    // The row was inserted behind the grid's back, so the grid is opened again to show it.
    grid->open(db());
    // Reads the stored rate from the table, not from the grid, and tells a missing unit apart from
    // one with an empty rate.
    auto rate = [&](const QString& dwbh) {
        Query q(db(), "select zkd from qddwb where dwbh= :dwbh");
        q.bind("dwbh", dwbh).exec();
        return q.next() ? q.text("zkd") : QStringLiteral("(no row)");
    };
    // Enters the rate through the clipboard, as -1 could not be typed. Return closes the editor,
    // and the pending events are handled before the caller saves.
    auto pasteRate = [&](int row, const QString& text) {
        grid->setCurrentRecord(row);
        grid->focusField("zkd");
        QGuiApplication::clipboard()->setText(text);
        pressKey(grid, Qt::Key_V, Qt::ControlModifier);
        pressKey(gridtest::openEditor(*grid), Qt::Key_Return);
        QApplication::processEvents();
    };
    const QString refused = "折扣必须大于0且不大于10！";
    const struct {
        const char* typed;
        const char* stored; // nullptr: refused
    } cases[] = {{"15", nullptr}, {"-1", nullptr}, {"10", "10"}, {"7.5", "7.5"}, {"0", nullptr}};
    int n = 0;
    // Each rate is tried on a new unit and then on the stored unit 01. The upper bound 10 is
    // accepted, while 0 is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        const QString dwbh = QStringLiteral("N%1").arg(++n);
        click("spSkinButton1");
        const int added = grid->currentRecord();
        gridtest::type(*grid, added, "dwbh", dwbh);
        gridtest::type(*grid, added, "dwmc", "新单位" + dwbh);
        pasteRate(added, c.typed);
        click("spSkinButton3");
        EXPECT_EQ(rate(dwbh), c.stored ? c.stored : "(no row)") << "new";
        EXPECT_EQ(dialogs.messages(), c.stored ? QStringList() : QStringList{refused}) << "new";
        if (!c.stored) {
            EXPECT_EQ(grid->currentField(), "zkd") << "the refused unit waits, the cursor on its rate";
            // Drops the refused row; otherwise the next pass would try to post it again on adding
            // a unit and would be refused once more.
            grid->cancel();
        }

        dialogs.clear();
        // Read anew in each pass because accepted rates stay: unit 01 keeps 8 through 15 and -1,
        // becomes 10, then 7.5, and keeps 7.5 when 0 is refused.
        const QString before = rate("01");
        pasteRate(0, c.typed);
        click("spSkinButton3");
        EXPECT_EQ(rate("01"), c.stored ? c.stored : before) << "changed";
        EXPECT_EQ(dialogs.messages(), c.stored ? QStringList() : QStringList{refused}) << "changed";
    }

    click("spSkinButton1");
    gridtest::type(*grid, grid->currentRecord(), "zkd", "-5");
    EXPECT_EQ(grid->text("zkd"), "5") << "no minus sign typed";
}

VQ_DB_TESTS(SigningUnits);
