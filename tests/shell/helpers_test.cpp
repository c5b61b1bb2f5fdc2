#include "platform/usererror.h"
#include "shell/helpers.h"
#include "shell/keyfilter.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

TEST(RoundTo, ScaledInExtendedPrecisionTiesToEven) {
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {0.125, 2, 0.12},     {0.375, 2, 0.38}, {2.25, 1, 2.2},   {2.5, 0, 2},   {3.5, 0, 4},
        {0.155, 2, 0.15},     {2.675, 2, 2.67}, {0.135, 2, 0.14}, {-2.5, 0, -2}, {-0.125, 2, -0.12},
        {1.23456, 4, 1.2346}, {7.5, -1, 8},     {12.3456, 0, 12}, {0, 2, 0},     {100.005, 2, 100.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundTo(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
}

// Points are the decimal product rounded once: a product whose binary neighbour lies on the
// other side of a tie, or on a tie the decimal does not reach, still gives the decimal answer.
TEST(PercentOf, TheDecimalProductRoundedOnceHalfToEven) {
    const struct {
        double amount, percent;
        int decimals;
        double expected;
    } cases[] = {
        {25.01, 0.5, 2, 0.13},    // 0.12505; rounded to four places first it was 0.12
        {3.01, 0.5, 2, 0.02},     // 0.01505
        {25.01, 0.5, 4, 0.125},   // a tie at four places: the even neighbour
        {25, 0.5, 2, 0.12},       // 0.125 is a tie in decimal too
        {2.5, 1, 2, 0.02},        // 0.025: the double above it would round up
        {1.05, 1, 2, 0.01},       // 0.0105
        {5.97, 7.5, 4, 0.4478},   // 0.44775
        {0.7 - 0.4, 10, 2, 0.03}, // the amount at its four places: 0.3
        {123456789012.3456, 7.123, 4, 8793827081.3494},
        {123456789012.3456, 7.123, 2, 8793827081.35},
        {-25.01, 0.5, 2, -0.13},
        {0.00004, 1, 4, 0},
        {100, 0, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentOf(c.amount, c.percent, c.decimals), c.expected)
            << c.amount << " at " << c.percent << " % to " << c.decimals;
    EXPECT_FALSE(std::signbit(percentOf(-0.00004, 1, 4))) << "no negative zero";
    EXPECT_TRUE(std::isnan(percentOf(std::nan(""), 1, 2)));
}

TEST(AmountInChineseCapitals, EveryExampleOfTheRule) {
    const struct {
        const char* amount;
        const char* capitals;
    } cases[] = {
        {"1005", "壹仟零伍元整"},
        {"10.05", "壹拾元零伍分"},
        {"100.5", "壹佰元伍角整"},
        {"100.50", "壹佰元伍角整"},
        {"1234.5", "壹仟贰佰叁拾肆元伍角整"},
        {"12.34", "壹拾贰元叁角肆分"},
        {"105000", "壹拾万零伍仟元整"},
        {"100000000", "壹亿元整"},
        {"0.5", "元伍角整"},
        {"0", "元整"},
        {"3.00", "叁元整"},
        {"0.05", "元零伍分"},
        {"20.3", "贰拾元叁角整"},
        {"-12.5", "负壹拾贰元伍角整"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountInChineseCapitals(QString::fromUtf8(c.amount)), QString::fromUtf8(c.capitals))
            << c.amount;
    EXPECT_THROW(amountInChineseCapitals("1e3"), UserError);
    EXPECT_THROW(amountInChineseCapitals("1,000"), UserError);
}

TEST(ShowInfoBox, CaptionAndOkButton) {
    ScriptedDialogs dialogs;
    EXPECT_EQ(showInfoBox("发卡成功!"), Answer::Ok);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().caption, "提示");
    EXPECT_EQ(dialogs.shown().first().text, "发卡成功!");
}

TEST(NumericKeyFilter, PassesDigitsPointMinusBackspaceAndEsc) {
    for (QChar key : QStringLiteral("0123456789.-\b\x1b"))
        EXPECT_TRUE(numericKeyFilter(key)) << int(key.unicode());
    for (QChar key : QStringLiteral("aZ +,\r\t卡１"))
        EXPECT_FALSE(numericKeyFilter(key)) << int(key.unicode());
    EXPECT_FALSE(numericKeyFilter(u'-', NumericKeys::WithoutMinus));
    EXPECT_TRUE(numericKeyFilter(u'.', NumericKeys::WithoutMinus));
}

TEST(NumericKeyFilter, AFilteredBoxBeepsAndTypesNothingElse) {
    ScriptedDialogs dialogs;
    QLineEdit box, noMinus;
    installNumericKeyFilter(&box);
    installNumericKeyFilter(&noMinus, NumericKeys::WithoutMinus);
    box.show();
    noMinus.show();
    QSignalSpy enter(&box, &QLineEdit::returnPressed);

    typeText(&box, "1a2卡.-3");
    EXPECT_EQ(box.text(), "12.-3"); // "-" and "." anywhere in the text
    EXPECT_EQ(dialogs.beeps(), 2);
    pressKey(&box, Qt::Key_Backspace);
    pressKey(&box, Qt::Key_Left);
    EXPECT_EQ(box.text(), "12.-");
    pressKey(&box, Qt::Key_Return);
    EXPECT_EQ(enter.size(), 1); // Enter beeps, yet the window can still act on it
    EXPECT_EQ(dialogs.beeps(), 3);

    typeText(&noMinus, "-5.5x");
    EXPECT_EQ(noMinus.text(), "5.5");
    EXPECT_EQ(dialogs.beeps(), 5);
    EXPECT_FALSE(noMinus.testAttribute(Qt::WA_InputMethodEnabled));
}

// A shortcut or an editing key types nothing, though the keyboard gives most of them a control
// character as their text (Ctrl+A "\x01", Delete "\x7f"): they pass, so that Ctrl+A and a new
// amount replace the old one. What a key would type is still judged, with Alt held too.
TEST(NumericKeyFilter, EditingKeysAndShortcutsPass) {
    using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Key selectAll{Qt::Key_A, ctrl}, copy{Qt::Key_C, ctrl}, cut{Qt::Key_X, ctrl}, paste{Qt::Key_V, ctrl},
        undo{Qt::Key_Z, ctrl}, redo{Qt::Key_Z, ctrl | Qt::ShiftModifier}, home{Qt::Key_Home, {}},
        end{Qt::Key_End, {}}, left{Qt::Key_Left, {}}, shiftHome{Qt::Key_Home, Qt::ShiftModifier},
        del{Qt::Key_Delete, {}}, altA{Qt::Key_A, Qt::AltModifier}, shiftA{Qt::Key_A, Qt::ShiftModifier};
    const auto typed = [](const char* text) {
        QList<Key> keys;
        for (const char* c = text; *c; ++c)
            keys.append(Key{Qt::Key(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c), {}});
        return keys;
    };
    const struct {
        const char* start;
        QList<Key> keys;
        const char* result;
        int beeps;
    } cases[] = {
        {"-0.5", QList<Key>{selectAll} + typed("0.01"), "0.01", 0},
        {"12.5", {home, del}, "2.5", 0},
        {"12.5", {left, left, del}, "125", 0},
        {"12.5", {left, shiftHome, del}, "5", 0},
        {"7.5", {selectAll, cut, paste, end, paste}, "7.57.5", 0},
        {"7.5", {selectAll, copy, end, paste}, "7.57.5", 0},
        {"7", QList<Key>{end} + typed("5") + QList<Key>{undo}, "7", 0},
        {"7", QList<Key>{end} + typed("5") + QList<Key>{undo, redo}, "75", 0},
        {"7", {altA, shiftA}, "7", 2},
        {"7", QList<Key>{selectAll} + typed("a-1"), "-1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start + std::string(" -> ") + c.result);
        ScriptedDialogs dialogs;
        QLineEdit box;
        installNumericKeyFilter(&box);
        box.show();
        box.setText(c.start);
        for (const auto& [key, modifiers] : c.keys)
            pressKey(&box, key, modifiers);
        EXPECT_EQ(box.text(), c.result);
        EXPECT_EQ(dialogs.beeps(), c.beeps);
    }
}
