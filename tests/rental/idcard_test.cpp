#include "platform/devices/simulatedidcardreader.h"
#include "rental/idcard.h"
#include "tests/support/idcardfixture.h"
#include "tests/support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace idcardfixture;

namespace {

// The simulated reader, installed for the test, recording the calls made to it.
class RecordingReader : public SimulatedIdCardReader {
public:
    RecordingReader(const QString& cardFolder, const QString& workFolder)
        : SimulatedIdCardReader(cardFolder, workFolder) {
        setIdCardReader(this);
    }
    ~RecordingReader() override { setIdCardReader(nullptr); }

    int CVR_InitComm(int port) override {
        calls << QStringLiteral("CVR_InitComm(%1)").arg(port);
        return SimulatedIdCardReader::CVR_InitComm(port);
    }
    int GetManuID(QByteArray& id) override {
        calls << QStringLiteral("GetManuID");
        return SimulatedIdCardReader::GetManuID(id);
    }
    int CVR_Authenticate() override {
        calls << QStringLiteral("CVR_Authenticate");
        return SimulatedIdCardReader::CVR_Authenticate();
    }
    int CVR_Read_Content(int mode) override {
        calls << QStringLiteral("CVR_Read_Content(%1)").arg(mode);
        return SimulatedIdCardReader::CVR_Read_Content(mode);
    }
    int CVR_CloseComm() override {
        calls << QStringLiteral("CVR_CloseComm");
        return SimulatedIdCardReader::CVR_CloseComm();
    }

    QStringList calls;
};

class IdCardReading : public ::testing::Test {
protected:
    QString cardFolder() const { return dir.filePath("card"); }
    QString workFolder() const { return dir.filePath("work"); }
    QString work(const char* file) const { return QDir(workFolder()).filePath(file); }
    bool leftBehind() const { return QFileInfo::exists(work("wz.txt")) || QFileInfo::exists(work("zp.bmp")); }
    // What an earlier read left behind: another renter's text and photo.
    void staleFiles() {
        QDir().mkpath(workFolder());
        IdCard other;
        other.name = "赵旧人";
        other.idNumber = "110101198001010011";
        ASSERT_TRUE(writeFile(work("wz.txt"), wzBytes(other)));
        ASSERT_TRUE(photo(Qt::red).save(work("zp.bmp"), "BMP"));
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingReader reader{cardFolder(), workFolder()};
};

} // namespace

// A card on the reader: the calls in their order, name, ID number and photo from its files,
// and nothing left on disk.
TEST_F(IdCardReading, ReadsNameIdNumberAndPhotoAndLeavesNothing) {
    layOnReader(cardFolder(), IdCard{}, photo(Qt::blue));
    staleFiles();
    const std::optional<IdCardRead> read = readIdCard();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "王小明");
    EXPECT_EQ(read->idNumber, "11010119900307123X");
    ASSERT_FALSE(read->photo.isNull());
    EXPECT_EQ(read->photo.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(reader.calls, QStringList({"CVR_InitComm(1001)", "GetManuID", "CVR_Authenticate",
                                         "CVR_Read_Content(1)", "CVR_CloseComm"}));
    EXPECT_FALSE(leftBehind());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(QFileInfo(workFolder()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0)
        << "the work folder is its owner's only";
}

// No reader: the message, the reader closed, and the earlier read's files gone all the same.
TEST_F(IdCardReading, DeviceThatDoesNotOpen) {
    staleFiles();
    EXPECT_FALSE(readIdCard());
    EXPECT_EQ(dialogs.messages(), QStringList({"打开设备失败"}));
    EXPECT_EQ(reader.calls, QStringList({"CVR_InitComm(1001)", "CVR_CloseComm"}));
    EXPECT_FALSE(leftBehind());
}

// A reader without a card: silent, and the earlier read is never taken for this one.
TEST_F(IdCardReading, NoCardIsSilentAndTheStaleFilesAreNotUsed) {
    QDir().mkpath(cardFolder());
    staleFiles();
    EXPECT_FALSE(readIdCard());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(leftBehind());
}

// A card without a photo: the earlier renter's photo never comes with it.
TEST_F(IdCardReading, StalePhotoNeverJoinsANewRead) {
    layOnReader(cardFolder(), IdCard{});
    staleFiles();
    const std::optional<IdCardRead> read = readIdCard();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "王小明");
    EXPECT_TRUE(read->photo.isNull());
    EXPECT_FALSE(leftBehind());

    // A broken picture is ignored as well.
    layOnReader(cardFolder(), IdCard{});
    ASSERT_TRUE(writeFile(QDir(cardFolder()).filePath("zp.bmp"), "not a bitmap"));
    const std::optional<IdCardRead> again = readIdCard();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->photo.isNull());
    EXPECT_FALSE(leftBehind());
}
