#include "cards/mifare.h"
#include "platform/devices/simulatedmifarereader.h"
#include "platform/text/gbk.h"
#include "shell/installation.h"
#include "shell/mifaredefaults.h"
#include "shell/sharedstate.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/scriptedmifarereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray block(const QByteArray& bytes) {
    return bytes + QByteArray(16 - bytes.size(), '\0');
}

class MifareRead : public ::testing::Test {
protected:
    void SetUp() override {
        shared = SharedState{};
        setMifareDefaults();
    }
    ScriptedDialogs dialogs;
};

} // namespace

TEST(MifareBlock, CardNumberAndHolder) {
    const struct {
        QByteArray bytes;
        const char* number;
        const char* holder;
    } cases[] = {
        {block("10001 WANG."), "10001", "WANG"},
        {block(" 10002  LI ."), "", "10002  LI"}, // the number ends at the first blank
        {block("10003 ZHAO.X"), "10003", "ZHAO"},
        {block("10004"), "", ""}, // no blank: no card number
        {block("10005 "), "10005", ""},
        {block("10006 SUN"), "10006", "SUN"},                        // no full stop: all of the rest
        {QByteArray("10007 A.\0 99 B.", 16), "10007", "A"},          // text ends at the zero byte
        {QByteArray("1234567890123 XY", 16), "1234567890123", "XY"}, // no zero byte: all 16
        {block(gbk::encode(QStringLiteral("10008 张三."))), "10008", "张三"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cardNumberFromBlock(c.bytes), QString::fromUtf8(c.number)) << c.bytes.toHex().constData();
        EXPECT_EQ(holderFromBlock(c.bytes), QString::fromUtf8(c.holder)) << c.bytes.toHex().constData();
    }
}

TEST(MifareBlock, SerialIsSignedDecimal) {
    EXPECT_EQ(signedSerialText(0), "0");
    EXPECT_EQ(signedSerialText(2147483647u), "2147483647");
    EXPECT_EQ(signedSerialText(2147483648u), "-2147483648");
    EXPECT_EQ(signedSerialText(3000000000u), "-1294967296");
    EXPECT_EQ(signedSerialText(4294967295u), "-1");
}

TEST_F(MifareRead, CardNumberReadLeavesTheCardSelected) {
    ScriptedMifareReader reader;
    reader.serial = 3000000000u;
    reader.block4 = block("20001 ZHANG.");

    EXPECT_EQ(readMifareCardNumber(), std::optional<QString>("20001"));
    EXPECT_EQ(reader.calls, QStringList({"open()", "rf_load_key_hex(7,0,1,9C2E7B5A1D08)", "rf_card(7,1)",
                                         "rf_authentication(7,0,1)", "rf_read(7,4)"}));
    EXPECT_EQ(shared.lastCardSerial, "-1294967296");
    EXPECT_EQ(shared.mifareSerialNumber, 3000000000u);
    EXPECT_EQ(shared.mifareBlockData, reader.block4);
    EXPECT_EQ(shared.mifareReaderHandle, 7);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The reader stays open for the next read.
    reader.calls.clear();
    readMifareCardNumber();
    EXPECT_EQ(reader.calls.first(), "rf_load_key_hex(7,0,1,9C2E7B5A1D08)");
}

TEST_F(MifareRead, CardReadGoesOnWithTheValueThenBeepsHaltsAndResets) {
    ScriptedMifareReader reader;
    reader.serial = 123456;
    reader.block4 = block("20002 LI.");
    reader.value5 = -35;

    const std::optional<MifareCard> card = readMifareCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cardNumber, "20002");
    EXPECT_EQ(card->holder, "LI");
    EXPECT_EQ(card->value, -35);
    EXPECT_EQ(reader.calls.mid(5),
              QStringList({"rf_readval(7,5)", "rf_beep(7,10)", "rf_halt(7)", "rf_reset(7,10)"}));
    EXPECT_EQ(shared.lastCardSerial, "123456");
}

// Each tested call failing in turn: the card is halted, the field reset, the message shown
// once, and the read goes no further.
TEST_F(MifareRead, FailureAtEachStep) {
    const QStringList steps = {"rf_load_key_hex", "rf_card", "rf_authentication", "rf_read", "rf_readval"};
    for (qsizetype i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].toStdString());
        shared.mifareReaderHandle = 0;
        dialogs.clear();
        ScriptedMifareReader reader;
        reader.serial = 99;
        reader.block4 = block("30001 X.");
        reader.failAt = steps[i];

        EXPECT_FALSE(readMifareCard());
        ASSERT_EQ(reader.calls.size(), i + 4); // open, the calls up to the failing one, halt, reset
        EXPECT_TRUE(reader.calls[i + 1].startsWith(steps[i] + '('));
        EXPECT_EQ(reader.calls.mid(i + 2), QStringList({"rf_halt(7)", "rf_reset(7,10)"}));
        EXPECT_EQ(dialogs.messages(), QStringList({"读写卡出错！"}));
        EXPECT_EQ(shared.mifareStatus, 1);
        // The serial is known once the card answered.
        EXPECT_EQ(shared.lastCardSerial, i >= 2 ? "99" : "");
    }
}

TEST_F(MifareRead, SilentFailureAndAReaderThatDoesNotOpen) {
    ScriptedMifareReader reader;
    reader.failAt = "rf_card";
    EXPECT_FALSE(readMifareCardNumber(MifareFailure::Silent));
    EXPECT_EQ(reader.calls.mid(2), QStringList({"rf_card(7,1)", "rf_halt(7)", "rf_reset(7,10)"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // No device: the read fails like a failing call, and the next read tries to open again.
    shared.mifareReaderHandle = 0;
    reader.failAt = "open";
    reader.calls.clear();
    EXPECT_FALSE(readMifareCardNumber());
    EXPECT_EQ(reader.calls, QStringList({"open()", "rf_halt(0)", "rf_reset(0,10)"}));
    EXPECT_EQ(dialogs.messages(), QStringList({"读写卡出错！"}));
    EXPECT_EQ(shared.mifareReaderHandle, 0);
}

// The whole read on the simulated reader: its card is the file the installation names.
TEST_F(MifareRead, SimulatedCardFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("card.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Card]\nserial=4000000000\nkey=9c2e7b5a1d08\nblock4=" +
               gbk::encode(QStringLiteral("40001 王五.")).toHex() + "\nvalue5=150\n");
    file.close();
    SimulatedMifareReader reader(path);
    setMifareReader(&reader);

    const std::optional<MifareCard> card = readMifareCard();
    setMifareReader(nullptr);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->cardNumber, "40001");
    EXPECT_EQ(card->holder, "王五");
    EXPECT_EQ(card->value, 150);
    EXPECT_EQ(shared.lastCardSerial, "-294967296");
    EXPECT_EQ(shared.mifareStatus, 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
