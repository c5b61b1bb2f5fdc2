/*
 * A simulated card reader is driven through the call order a card needs: load a key, select the
 * card, authenticate a sector, then read its blocks. The card itself is a small ini file,
 * rewritten by the tests while the reader stays open, so a change in the file acts like another
 * card in the field. Each call answers with a status, and the tests check which one a missing
 * card, a wrong key or a refused block gives.
 */
#include "platform/devices/simulatedmifarereader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SimulatedReader : public ::testing::Test {
protected:
    void writeCard(const QByteArray& lines) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Card]\n" + lines);
    }
    // Key, select, authenticate: the status of the first call that fails, or 0.
    std::int16_t select(const QString& key = QStringLiteral("9C2E7B5A1D08"), std::uint16_t sector = 1) {
        if (const std::int16_t s = reader.rf_load_key_hex(h, 0, sector, key))
            return s;
        if (const std::int16_t s = reader.rf_card(h, 1, serial))
            return s;
        return reader.rf_authentication(h, 0, sector);
    }

    // Members are built in this order and each needs the one before: the path lies in the folder,
    // the reader takes the path, and the handle comes from the reader.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("card.ini"));
    SimulatedMifareReader reader{path};
    int h = reader.open();
    std::uint32_t serial = 0;
};

using S = SimulatedMifareReader;

} // namespace

TEST_F(SimulatedReader, ReadsTheCardOfTheFile) {
    // The serial is the largest 32-bit unsigned number, which a signed parse would lose. Block 4
    // is given as 20 hex digits, 10 bytes, so the read fills the other 6 of its 16 with zeros.
    writeCard("serial=4294967295\nkey=9C2E7B5A1D08\nblock4=3130303031204142432e\nvalue5=-20\n");
    ASSERT_EQ(select(), S::Ok);
    EXPECT_EQ(serial, 4294967295u);
    QByteArray data;
    ASSERT_EQ(reader.rf_read(h, 4, data), S::Ok);
    EXPECT_EQ(data, QByteArray("10001 ABC.") + QByteArray(6, '\0'));
    std::int32_t value = 0;
    ASSERT_EQ(reader.rf_readval(h, 5, value), S::Ok);
    EXPECT_EQ(value, -20);
    EXPECT_EQ(reader.rf_beep(h, 10), S::Ok);
    EXPECT_EQ(reader.rf_halt(h), S::Ok);
    // A halted card must be selected again before it is read.
    EXPECT_EQ(reader.rf_read(h, 4, data), S::NotReadable);
    EXPECT_EQ(reader.rf_reset(h, 10), S::Ok);
    EXPECT_EQ(select(), S::Ok);
}

TEST_F(SimulatedReader, StatusOfEachFailure) {
    EXPECT_EQ(select(), S::NoCard) << "no file: no card in the field";
    writeCard("serial=12\nkey=9C2E7B5A1D08\n");
    EXPECT_EQ(select("000000000000"), S::AuthenticationFailed);
    EXPECT_EQ(select("9C2E7B5A1D08", 2), S::AuthenticationFailed) << "only sector 1 is on the card";
    EXPECT_EQ(select("9C2E7B5A1D0"), S::BadArgument) << "a key is 12 hex digits";
    QByteArray data;
    std::int32_t value = 0;
    EXPECT_EQ(reader.rf_read(h, 4, data), S::NotReadable) << "not authenticated";
    // With the sector authenticated, the refusals that follow come from the blocks themselves and
    // not from a missing key.
    ASSERT_EQ(select(), S::Ok);
    EXPECT_EQ(reader.rf_read(h, 4, data), S::Ok);
    EXPECT_EQ(data, QByteArray(16, '\0')) << "a block the file leaves out holds zero bytes";
    EXPECT_EQ(reader.rf_read(h, 6, data), S::NotReadable);
    EXPECT_EQ(reader.rf_readval(h, 4, value), S::NotReadable);
    EXPECT_EQ(reader.rf_card(h + 1, 1, serial), S::BadArgument);
    // The last selection succeeded, so this failure shows that the file is read again at a later
    // call.
    writeCard("serial=-5\nkey=9C2E7B5A1D08\n");
    EXPECT_EQ(select(), S::NoCard) << "a malformed serial: the card does not answer";
}
