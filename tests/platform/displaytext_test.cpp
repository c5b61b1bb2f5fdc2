/*
 * Pins down how values become display text and how typed text becomes values again. Formatting is
 * checked by comparing exact strings, with an invalid date or time giving empty text. Reading is
 * checked both ways: good input must yield its value, and bad input must raise a UserError whose
 * message quotes what was typed.
 */
#include "platform/amounts.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

#include <gtest/gtest.h>

// Fifteen digits hide binary rounding noise: 0.1 + 0.2 is stored as about 0.30000000000000004 and
// shows as 0.3. Longer values are rounded, so 99999.99999999999, with sixteen digits, becomes
// 100000, and 123456789012345678 keeps fifteen digits and is filled up with zeros.
TEST(DisplayText, NumbersArePlainDecimalTextWithFifteenSignificantDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {3, "3"},
        {12.5, "12.5"},
        {-0.01, "-0.01"},
        {0.1 + 0.2, "0.3"},
        {1234567.891, "1234567.891"},
        {100000, "100000"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
        {123456789012345678.0, "123456789012346000"},
        {2.675, "2.675"},
        {1.0 / 3, "0.333333333333333"},
        {99999.99999999999, "100000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(DisplayText, DateTimesLeaveOffAMidnightTime) {
    const QDate day(2026, 12, 5);
    // Only exact midnight is left off: one second later the time shows again. The hour has no
    // leading zero, while minutes and seconds keep theirs.
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(0, 0))), "2026-12-05");
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(9, 5, 7))), "2026-12-05 9:05:07");
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(23, 59, 59))), "2026-12-05 23:59:59");
    EXPECT_EQ(dateTimeText(QDateTime(day, QTime(0, 0, 1))), "2026-12-05 0:00:01");
    EXPECT_EQ(dateTimeText(QDateTime()), "");
    EXPECT_EQ(dateText(day), "2026-12-05");
    EXPECT_EQ(dateText(QDate()), "");
}

// Whole numbers as typed into a box or set in the settings file: ASCII digits with a sign.
TEST(DisplayText, WholeNumbers) {
    // The limits are those of a 32-bit int. The lowest is written as -2147483647 - 1 because
    // 2147483648 alone does not fit an int before the minus is applied.
    const struct {
        const char* text;
        std::optional<int> read;
    } cases[] = {{"12", 12},
                 {" 12 ", 12},
                 {"-3", -3},
                 {"+7", 7},
                 {"007", 7},
                 {"0", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"", std::nullopt},
                 {" ", std::nullopt},
                 {"1.5", std::nullopt},
                 {"1e3", std::nullopt},
                 {"1 2", std::nullopt},
                 {"--1", std::nullopt},
                 {"+", std::nullopt},
                 {"１２", std::nullopt}, // full-width digits
                 {"两", std::nullopt},
                 {"2份", std::nullopt},
                 {"2147483648", std::nullopt}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(wholeNumber(text), c.read) << c.text;
        // Both readers must agree on every entry: where wholeNumber gives nullopt,
        // wholeNumberFromText must throw.
        if (c.read) {
            EXPECT_EQ(wholeNumberFromText(text), *c.read) << c.text;
            continue;
        }
        try {
            wholeNumberFromText(text);
            ADD_FAILURE() << c.text << " read as a whole number";
        } catch (const UserError& e) {
            // The message quotes the text untrimmed, so a single blank appears between the
            // quotation marks.
            EXPECT_EQ(e.text(), QStringLiteral("“%1”不是有效的整数！").arg(text));
        }
    }
}

TEST(DisplayText, TypedTextReadsBackOrNamesTheBadText) {
    EXPECT_DOUBLE_EQ(numberFromText(" 12.5 "), 12.5);
    EXPECT_DOUBLE_EQ(numberFromText("-3"), -3);
    EXPECT_DOUBLE_EQ(numberFromText(".5"), 0.5);
    EXPECT_DOUBLE_EQ(numberFromText("5."), 5);
    EXPECT_DOUBLE_EQ(numberFromText("1e3"), 1000);
    for (const char* bad : {"", ".", "-", "1.2.3", "1,000", "abc", "12元"}) {
        try {
            numberFromText(QString::fromUtf8(bad));
            ADD_FAILURE() << bad << " read as a number";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("“%1”不是有效的数字！").arg(QString::fromUtf8(bad)));
        }
    }
    // Numbers that no column holds: one message, whatever the database.
    EXPECT_DOUBLE_EQ(numberFromText("999999999999999"), 999999999999999.0);
    // The bound lies between 999999999999999, which is read, and 1e15, which is not. Infinity and
    // NaN get this range message too, not the one for malformed numbers.
    for (const char* huge : {"1e15", "-1e20", "inf", "nan"}) {
        try {
            numberFromText(QString::fromUtf8(huge));
            ADD_FAILURE() << huge << " read as a number";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), numberOutOfRangeMessage(QString::fromUtf8(huge)));
        }
    }

    const QDate day(2026, 1, 5);
    // A missing time reads as midnight and missing seconds as zero.
    EXPECT_EQ(dateTimeFromText("2026-01-05"), QDateTime(day, QTime(0, 0)));
    EXPECT_EQ(dateTimeFromText("2026-1-5"), QDateTime(day, QTime(0, 0)));
    EXPECT_EQ(dateTimeFromText("2026-01-05 9:05:07"), QDateTime(day, QTime(9, 5, 7)));
    EXPECT_EQ(dateTimeFromText(" 2026-01-05 09:05 "), QDateTime(day, QTime(9, 5)));
    // A bad part refuses the whole text: hour 25 does not fall back to the date alone, and
    // February 30 does not roll over into March.
    for (const char* bad : {"", "2026-02-30", "2026/01/05", "20260105", "2026-01-05 25:00", "明天"}) {
        try {
            dateTimeFromText(QString::fromUtf8(bad));
            ADD_FAILURE() << bad << " read as a date";
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("“%1”不是有效的日期！").arg(QString::fromUtf8(bad)));
        }
    }
}
