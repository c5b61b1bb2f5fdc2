#include "cashier/paymentmodes.h"
#include "cashier/qrjz.h"
#include "tests/cashier/laterbills.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

// Every 应找 box, typed into with the keyboard: what the customer hands over less a bill of 70,
// as money at two decimals, without the binary tail of 70.3 − 70 or 69.99 − 70.
class ChangeBoxes : public LaterBills<StationWindowTest> {
protected:
    void SetUp() override {
        LaterBills<StationWindowTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A card and a signing unit that take nothing off: the bill stays at 70.
        addCardType("原价卡", 10, 0, false);
        addCard("N7", "原价卡", "否", 0);
        Query unit(db(), "insert into qddwb(dwbh,dwmc,zkd,bz) values(:b,:m,:z,:r)");
        unit.bind("b", "U10").bind("m", "原价公司").bindNumber("z", 10).bind("r", "").exec();
    }

    void clickButton(QWidget* within, const char* name) {
        auto* button = within->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

TEST_P(ChangeBoxes, TwoDecimalsInEveryWindow) {
    RecordingOutput output;
    // A02's bill of 70 signed for by the unit that takes nothing off, A01's bill of 70 waiting at
    // the cashier list, and a bill in arrears of 70.
    addLine("A02", "果盘", 1);
    addLine("A02", "香烟", 2);
    pick("A02");
    checkout::Request sign = request(paymentmodes::Signed);
    sign.unitNumber = "U10";
    checkout::checkoutBill(db(), sign);
    pick("A01");
    output.pages.clear();
    addArrearsBill("Q1", clock.now().date().addDays(-1));

    // How each window with the box asks for its payment dialog once its bill is chosen.
    const std::function<void()> checkout = [this] { clickButton(form, "spSkinButton2"); };
    const std::function<void()> signedBill = [this] {
        auto* units = find<QComboBox>("ComboBox1");
        choose(units, units->findText("U10", Qt::MatchStartsWith));
        dialogs.answer(Answer::Yes);
        clickButton(form, "spSkinButton4");
    };
    const std::function<void()> arrearsBill = [this] {
        choose(find<QComboBox>("ComboBox1"), 0);
        clickButton(form, "spSkinButton4");
    };
    const struct {
        const char* window;
        const char* entry;
        const char* formClass;
        const std::function<void()>& payment;
        int mode;
        const char* card; // the card typed first, in the card panel
        const char* received;
        const char* change;
    } windows[] = {
        {"消费结帐", "s_qtcy", "TFormsygl", checkout, paymentmodes::Cash, "", "Edit1", "Edit2"},
        {"消费结帐, card panel", "s_qtcy", "TFormsygl", checkout, paymentmodes::NonStoredValue, "N7",
         "Edit11", "edit14"},
        {"签单补交", "s_qdbj", "TFormqdbj", signedBill, paymentmodes::Cash, "", "Edit1", "Edit2"},
        {"欠款补交", "s_qkbj", "TFormqkbj", arrearsBill, paymentmodes::Cash, "", "Edit1", "Edit2"},
        {"欠款补交, card panel", "s_qkbj", "TFormqkbj", arrearsBill, paymentmodes::NonStoredValue, "N7",
         "Edit11", "edit14"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        ASSERT_NE(open(w.entry, w.formClass), nullptr);
        bool shown = false;
        dialogs.modal([&](QDialog& d) {
            shown = true;
            if (auto* checkout = qobject_cast<TFormqrjz*>(&d))
                checkout->Timer1Timer(); // its first mode, half a second after showing
            choose(d.findChild<QComboBox*>("ComboBox1"), w.mode);
            if (*w.card) {
                auto* card = d.findChild<QLineEdit*>("Edit8");
                typeOver(card, QString::fromUtf8(w.card));
                pressKey(card, Qt::Key_Return);
                EXPECT_EQ(d.findChild<QLineEdit*>("Edit12")->text(), "70");
            }
            auto* received = d.findChild<QLineEdit*>(QString::fromLatin1(w.received));
            auto* change = d.findChild<QLineEdit*>(QString::fromLatin1(w.change));
            ASSERT_TRUE(change->isVisible());
            const struct {
                const char* received;
                const char* change;
            } amounts[] = {{"70.3", "0.30"}, {"69.99", "-0.01"}, {"70", "0.00"}, {"100", "30.00"}};
            for (const auto& a : amounts) {
                typeOver(received, QString::fromUtf8(a.received));
                EXPECT_EQ(change->text(), QString::fromUtf8(a.change)) << a.received;
            }
            typeOver(received, "70.3");
            snapshot(&d, d.objectName() + (*w.card ? "-card" : "-cash"));
            clickButton(&d, "spSkinButton1"); // 返回: nothing paid
        });
        w.payment();
        EXPECT_TRUE(shown);
        const QStringList asked =
            &w.payment == &signedBill ? QStringList{"您确定要补款流水号为KT0002"} : QStringList{};
        EXPECT_EQ(dialogs.messages(), asked) << "and nothing else said";
        dialogs.clear();
    }
    EXPECT_TRUE(output.pages.isEmpty()) << "nothing was paid";
}

VQ_DB_TESTS(ChangeBoxes);
