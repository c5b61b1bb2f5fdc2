/*
 * Feeds bad numbers into the start, settlement and count-charge dialogs and checks that the
 * operator is told and the database stays as it was. Each test stores a card, hands its list of
 * cases to typeEach, and only then swipes the card, which opens the dialog and lets the waiting
 * handler work through the list. expectTold afterwards compares the collected messages with the
 * same list, and the test ends by reading back the card and, where it applies, the record tables.
 */
#include "platform/amounts.h"
#include "rental/countcharge.h"
#include "rental/settlement.h"
#include "rental/vehiclestart.h"
#include "tests/rental/swipedesk.h"

#include <QComboBox>

using namespace ridetest;
using namespace swipedesk;

// Amounts and counts typed into the ride dialogs: a number no column holds (too large, not
// finite) or of the wrong sign is refused with its message before anything is written, and
// the dialog stays usable.
class RideAmounts : public SwipeDesk {
protected:
    struct Typed {
        const char* box;
        const char* text;
        QString message;
        bool toldWhileTyping = false; // the box says so at once, then again at 确定
    };

    // Types each case into its box, confirms, expects the dialog still open with its confirm
    // button on, and puts the box back; then cancels.
    void typeEach(const QList<Typed>& cases, const std::function<void(QDialog&)>& prepare = {}) {
        // The handler runs during the later swipe, after typeEach has returned, so it holds
        // copies; a reference to the defaulted prepare argument would dangle by then.
        dialogs.modal([cases, prepare](QDialog& d) {
            if (prepare)
                prepare(d);
            for (const Typed& c : cases) {
                auto* edit = d.findChild<QLineEdit*>(c.box);
                const QString before = edit->text();
                edit->setText(QString::fromUtf8(c.text));
                click(d, "BitBtn1");
                EXPECT_TRUE(d.isVisible()) << c.box << " " << c.text;
                EXPECT_TRUE(d.findChild<QPushButton*>("BitBtn1")->isEnabled()) << c.box << " " << c.text;
                // Putting the old text back leaves one bad box per case; otherwise an earlier bad
                // value could be refused in place of the next one. The restoring itself must raise
                // no message, as expectTold would count it.
                edit->setText(before);
            }
            click(d, "BitBtn2");
        });
    }

    // Compares the whole message list in order, so a missing, extra or swapped message fails. A
    // case with toldWhileTyping adds its message twice: the six cases of VehicleSettlement, two of
    // them flagged, give eight messages.
    void expectTold(const QList<Typed>& cases) {
        QStringList expected;
        for (const Typed& c : cases) {
            if (c.toldWhileTyping)
                expected << c.message;
            expected << c.message;
        }
        EXPECT_EQ(dialogs.messages(), expected);
        EXPECT_EQ(output->printed(), 0) << "no receipt";
    }

    // One message serves finite numbers that are too large as well as nan and inf, and it quotes
    // the text as typed.
    static QString tooLarge(const char* text) { return numberOutOfRangeMessage(QString::fromUtf8(text)); }
    inline static const QString notANumber = QStringLiteral("“”不是有效的数字！");

    // A vehicle card V01 that holds nothing.
    static Card vehicle() {
        // The discount stays at Card's default of 8, whereas ridetest::vehicleCard sets 10.
        Card c;
        c.khkh = "V01";
        c.klx = "租车卡";
        c.kbz = "否";
        c.ye = 0;
        return c;
    }

    void selectPayment(QDialog& d) { d.findChild<QComboBox*>("ComboBox1")->setCurrentText("现金"); }
};

TEST_P(RideAmounts, MemberStart) {
    addCard(db(), Card{});
    const QList<Typed> cases = {
        {"Edit3", "-5", kNegativeDepositMessage},
        {"Edit3", "1e20", tooLarge("1e20")},
        {"Edit10", "nan", tooLarge("nan")},
        {"Edit10", "inf", tooLarge("inf")},
    };
    // Matches the default password that addCard stores hashed for this card.
    queuePassword("1234");
    typeEach(cases);
    swipe("1001");
    expectTold(cases);
    EXPECT_EQ(card().sfzy, "否");
    EXPECT_TRUE(outbox().isEmpty()) << "no SMS";
}

TEST_P(RideAmounts, MemberSettlement) {
    ridingSince(opening.addSecs(-41 * 60));
    const QList<Typed> cases = {
        {"Edit15", "1e20", tooLarge("1e20")},     {"Edit15", "nan", tooLarge("nan")},
        {"Edit9", "-3", kNegativeTimeFeeMessage}, {"Edit10", "-1", kNegativeDiscountMessage},
        {"Edit10", "inf", tooLarge("inf")},
        // An emptied fee or discount is no number: the ride is neither free nor undiscounted.
        {"Edit9", "", notANumber}, {"Edit10", "", notANumber},
    };
    typeEach(cases);
    swipe("1001");
    expectTold(cases);
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(card().sfzy, "是");
    // Still the default balance of Card, so no refused confirmation debited the ride.
    EXPECT_EQ(card().ye, 100);
}

TEST_P(RideAmounts, VehicleStart) {
    addCard(db(), vehicle());
    const QList<Typed> cases = {
        {"Edit3", "1e15", tooLarge("1e15")},
        {"Edit3", "-0.5", kNegativeDepositMessage},
        {"Edit6", "inf", tooLarge("inf")},
    };
    // Fills the other inputs once, before the first case, so that the refusals come from the boxes
    // under test.
    typeEach(cases, [this](QDialog& d) {
        selectPayment(d);
        d.findChild<QLineEdit*>("Edit10")->setText("11010119900307123X");
        d.findChild<QLineEdit*>("Edit11")->setText("13800000001");
    });
    swipe("V01");
    expectTold(cases);
    EXPECT_EQ(card("V01").sfzy, "否");
    EXPECT_EQ(rowCount("js_fyb"), 0);
}

TEST_P(RideAmounts, VehicleSettlement) {
    ridingSince(opening.addSecs(-41 * 60), vehicle());
    const QList<Typed> cases = {
        {"Edit15", "1e20", tooLarge("1e20"), true},
        {"Edit15", "abc", QStringLiteral("“abc”不是有效的数字！"), true},
        {"Edit9", "-1", kNegativeTimeFeeMessage},
        {"Edit10", "-2", kNegativeDiscountMessage},
        {"Edit9", "", notANumber},
        {"Edit10", "", notANumber},
    };
    typeEach(cases, [this](QDialog& d) { selectPayment(d); });
    swipe("V01");
    expectTold(cases);
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(card("V01").sfzy, "是");
}

TEST_P(RideAmounts, CountCharge) {
    // Turns the password question off for this type, so no password is queued before the swipe.
    setCardType(db(), "次数卡", 0, false);
    Card c;
    c.khkh = "C01";
    c.klx = "次数卡";
    c.ye = 3;
    addCard(db(), c);
    const QList<Typed> cases = {
        {"Edit11", "1e20", tooLarge("1e20")},
        {"Edit9", "nan", tooLarge("nan")},
        {"Edit11", "0", kUsesTakenBelowOneMessage},
        {"Edit10", "-1", kNegativeDiscountMessage},
    };
    typeEach(cases);
    swipe("C01");
    expectTold(cases);
    EXPECT_EQ(rowCount("js_jsmxb"), 0);
    EXPECT_EQ(card("C01").ye, 3);
}

VQ_DB_TESTS(RideAmounts);
