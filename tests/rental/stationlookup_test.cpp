/*
 * Tests the station lookup window and its menu entry. A lookup test stores cards in the database,
 * writes a chip file for the simulated reader, clicks read and compares the boxes with the card's
 * row. The fixture owns the reader and lends out a raw pointer through setMifareReader, so that
 * pointer has to be withdrawn before the reader is destroyed. The entry test drives the main
 * window instead and watches which windows stay open and how shared.swipeEnabled changes.
 */
#include "cards/mifare.h"
#include "platform/devices/simulatedmifarereader.h"
#include "platform/text/gbk.h"
#include "rental/ftgl.h"
#include "rental/stationlookup.h"
#include "shell/mifaredefaults.h"
#include "shell/sharedstate.h"
#include "tests/rental/ridecards.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/scriptedmifarereader.h"
#include "tests/support/snapshot.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace ridetest;

namespace {

// A chip on the simulated reader: the card file it reads.
void putChip(const QString& path, std::uint32_t serial, const QString& block4, std::int32_t value) {
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with
    // whatever chip file was there before.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Block 4 is stored as the hex of its GBK bytes, which keeps Chinese text on one plain ASCII
    // line of the file.
    file.write("[Card]\nserial=" + QByteArray::number(serial) + "\nkey=9C2E7B5A1D08\nblock4=" +
               gbk::encode(block4).toHex() + "\nvalue5=" + QByteArray::number(value) + "\n");
}

// visible comes last and defaults to true, so a table row may list the six texts and leave it out;
// a row that expects hidden boxes has to spell out false.
struct Shown {
    QString khkh, cx, amount, klx, deposit, message;
    bool visible = true;
};

// The braces fill Shown by position, and its texts are all QString: reordering the fields would
// still compile but compare the wrong boxes. Edit1 stands in for the visibility of the boxes.
Shown shown(TFormftgl& w) {
    return {w.Edit1->text(), w.Edit3->text(),  w.Edit4->text(),     w.Edit5->text(),
            w.Edit6->text(), w.Label9->text(), w.Edit1->isVisible()};
}

} // namespace

// The chip-card station lookup over the simulated reader: the card whose chip serial was read,
// provided the number written on the chip is that card's.
class StationLookup : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // DbTest::SetUp can skip or fail fatally, and neither leaves this override by itself;
        // without the return it would go on to use the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        setMifareDefaults();
        addChargingItem(db(), QStringLiteral("单车"), QStringLiteral("20"));
        addChargingItem(db(), QStringLiteral("双人车"), QStringLiteral("50"));
        chipFile = QDir(home()).filePath(QStringLiteral("chip.ini"));
        reader = std::make_unique<SimulatedMifareReader>(chipFile);
        setMifareReader(reader.get());
    }
    // Also runs after a SetUp that returned early, when reader is still null; reset accepts that.
    void TearDown() override {
        setMifareReader(nullptr);
        reader.reset();
        DbTest::TearDown();
    }

    // snr takes the chip serial as signed 32-bit decimal text, so a serial above 2147483647 is
    // negative here: 3000000000 - 4294967296 = -1294967296. The card number doubles as the phone.
    void addChipCard(const QString& khkh, const QString& snr, const QString& kbz, double ye,
                     const QString& cx) {
        Card c;
        c.khkh = khkh;
        c.snr = snr;
        c.kbz = kbz;
        c.klx = kbz == QStringLiteral("是") ? QStringLiteral("会员卡") : QStringLiteral("租车卡");
        c.ye = ye;
        c.cx = cx;
        c.tell = khkh;
        addCard(db(), c);
    }

    QString chipFile;
    std::unique_ptr<SimulatedMifareReader> reader;
};

TEST_P(StationLookup, WhatAReadShows) {
    addChipCard("1001", "-1294967296", "是", 20, "单车"); // serial 3000000000
    addChipCard("1002", "1002002", "是", 19.99, "单车");
    addChipCard("V01", "777", "否", 0, "双人车");
    addChipCard("1004", "1004004", "是", 5, ""); // between rides: no item
    // The amount is the card row's ye, not the chip's value: the first case has 150 on the chip
    // and shows 20. The card number is the part of block 4 before the space, so a bare 1001 counts
    // as none.
    const struct {
        const char* what;
        std::uint32_t serial;
        const char* block4;
        std::int32_t value;
        Shown expected;
    } cases[] = {
        {"a balance equal to the deposit",
         3000000000u,
         "1001 WANG.",
         150,
         {"1001", "单车", "20", "会员卡", "20", ""}},
        {"one cent less",
         1002002,
         "1002 LI.",
         0,
         {"1002", "单车", "19.99", "会员卡", "20", kDepositNotCoveredMessage}},
        {"another card: no amount, no warning",
         777,
         "V01 CAR.",
         150,
         {"V01", "双人车", "0", "租车卡", "50", ""}},
        {"a card without an item", 1004004, "1004 ZHAO.", 0, {"1004", "", "5", "会员卡", "0", ""}},
        {"a serial of no card",
         999,
         "1001 WANG.",
         0,
         {"", "", "", "", "", kInvalidStationCardMessage, false}},
        {"the number of another card",
         3000000000u,
         "1002 LI.",
         0,
         {"", "", "", "", "", kInvalidStationCardMessage, false}},
        {"no number on the chip",
         3000000000u,
         "1001",
         0,
         {"", "", "", "", "", kInvalidStationCardMessage, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new window, because a rejected card hides the boxes and they would
        // stay hidden for the next case.
        TFormftgl w;
        // Qt reports a child as not visible until its window is shown, so without this the
        // visibility checks would fail.
        w.show();
        putChip(chipFile, c.serial, QString::fromUtf8(c.block4), c.value);
        w.read->click();
        const Shown s = shown(w);
        EXPECT_EQ(s.khkh, c.expected.khkh);
        EXPECT_EQ(s.cx, c.expected.cx);
        EXPECT_EQ(s.amount, c.expected.amount);
        EXPECT_EQ(s.klx, c.expected.klx);
        EXPECT_EQ(s.deposit, c.expected.deposit);
        EXPECT_EQ(s.message, c.expected.message);
        EXPECT_EQ(s.visible, c.expected.visible);
        EXPECT_EQ(w.Edit2->text(), "") << "the name is never filled";
        if (c.serial == 1002002)
            snapshot(&w, QStringLiteral("warning"));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "the lookup shows no message box";
}

// A failed read empties and hides the boxes without a message; they stay hidden, also after a
// good read, until initrue.
TEST_P(StationLookup, FailedReadHidesTheBoxes) {
    addChipCard("1001", "-1294967296", "是", 80, "单车");
    TFormftgl w;
    w.show();
    QFile::remove(chipFile); // no card on the reader
    w.read->click();
    EXPECT_FALSE(w.Edit1->isVisible());
    EXPECT_EQ(w.Label9->text(), "");
    EXPECT_TRUE(dialogs.shown().isEmpty());

    putChip(chipFile, 3000000000u, "1001 WANG.", 0);
    w.read->click();
    EXPECT_FALSE(w.Edit1->isVisible()) << "a good read does not show them again";
    EXPECT_FALSE(w.findChild<QLabel*>("Label1")->isVisible());
    w.initrue->click();
    EXPECT_TRUE(w.Edit1->isVisible());
    EXPECT_EQ(w.Edit1->text(), "") << "initrue empties them";
    // The chip file has not changed since the previous read, so it is initrue that lets the boxes
    // show the card again.
    w.read->click();
    EXPECT_EQ(w.Edit1->text(), "1001");
    EXPECT_EQ(w.Edit4->text(), "80");
    w.inifalse->click();
    EXPECT_FALSE(w.Edit6->isVisible());
    EXPECT_EQ(w.Edit6->text(), "");
}

VQ_DB_TESTS(StationLookup);

// Opened from its menu item it leaves swipes on, and the entries that spare it leave it open.
class StationLookupEntry : public MainWindowTest {};

TEST_P(StationLookupEntry, OpensBesideOtherWindows) {
    QWidget* lookup = openAsSuperUser("s_ktgl", "TFormftgl");
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->windowTitle(), "开台管理");
    EXPECT_EQ(shared.swipeEnabled, 1);
    openEntry("N16"); // keeps the station lookup
    // Comparing the pointers proves that the same window stayed open, not that a second one
    // replaced it.
    EXPECT_EQ(openWindow("TFormftgl"), lookup);
    EXPECT_NE(openWindow("TFormwpgl"), nullptr);
    EXPECT_EQ(shared.swipeEnabled, 0);
    snapshot(window.get(), QStringLiteral("lookup-beside-items"));
    openEntry("s_fylx"); // closes every other window
    EXPECT_EQ(openWindow("TFormftgl"), nullptr);
    EXPECT_EQ(openWindow("TFormwpgl"), nullptr);
}

VQ_DB_TESTS(StationLookupEntry);
