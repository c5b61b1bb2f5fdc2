/*
 * Checks a member's photo on its way from picture file to JPEG bytes, database row and photo
 * panel. The database test stores and reads photos by card number, while the other tests work in
 * temporary folders. The panel test drives a real MemberPhotoPanel through its buttons, with
 * ScriptedDialogs answering the file dialog and recording the messages. Each file answer has to be
 * queued before the click that opens the dialog.
 */
#include "cards/memberphoto.h"
#include "cards/photopanel.h"
#include "platform/paths.h"
#include "platform/usererror.h"
#include "tests/support/dbfixture.h"

#include <QCameraDevice>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVideoSink>

namespace {

QImage sample(int width = 32, int height = 40) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    return image;
}

// Looks at the three leading marker bytes only: an empty array fails, but a true result does not
// prove that the picture decodes.
bool isJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xD8\xFF");
}

} // namespace

class MemberPhoto : public DbTest {};

// A bitmap chosen from a file is stored as JPEG and comes back as the same picture.
TEST_P(MemberPhoto, FileThroughTheDatabaseAndBack) {
    const QString file = QDir(home()).filePath("member.bmp");
    ASSERT_TRUE(sample().save(file, "BMP"));

    const QByteArray jpeg = memberphoto::toJpeg(memberphoto::readFile(file));
    ASSERT_TRUE(isJpeg(jpeg));
    memberphoto::store(db(), "8001", jpeg);
    // The same bytes under a second card number show later that replacing and removing the photo
    // of 8001 leaves 8002 alone.
    memberphoto::store(db(), "8002", jpeg);
    const QByteArray back = memberphoto::read(db(), "8001");
    EXPECT_EQ(back, jpeg);
    QImage shown;
    ASSERT_TRUE(shown.loadFromData(back));
    EXPECT_EQ(shown.size(), QSize(32, 40));
    // JPEG is lossy, so the red of the centre pixel may come back changed: anything from 192 to
    // 208 passes for the 200 painted.
    EXPECT_NEAR(qRed(shown.pixel(16, 20)), 200, 8);

    // Storing again replaces the card's one photo; storing none removes it.
    memberphoto::store(db(), "8001", memberphoto::toJpeg(sample(10, 10)));
    // One row each for 8001 and 8002; a store that inserted without replacing would make it 3.
    EXPECT_EQ(rowCount("x_tpb"), 2);
    memberphoto::store(db(), "8001", {});
    EXPECT_TRUE(memberphoto::read(db(), "8001").isEmpty());
    EXPECT_EQ(memberphoto::read(db(), "8002"), jpeg) << "another card's photo stays";
}

TEST(MemberPhotoFiles, AnUnreadableFileIsRefusedWithItsName) {
    QTemporaryDir dir;
    const QString file = dir.filePath("broken.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing writes the buffered bytes out before readFile opens the same path.
    f.close();
    try {
        memberphoto::readFile(file);
        // Reached only when readFile returns; without it, a file accepted by mistake would let the
        // test pass.
        ADD_FAILURE() << "read";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.text().startsWith("不能读取照片文件")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("broken.jpg"));
    }
}

// A snapshot keeps the frame in pic/ beside the program, making the folder when missing.
TEST(MemberPhotoFiles, SnapshotFilesInThePicFolder) {
    QTemporaryDir home;
    // Set before the first snapshot and removed at the end, because an environment variable holds
    // for the whole process and would reach later tests.
    qputenv("VELOQUANT_HOME", home.path().toUtf8());
    const QByteArray first = memberphoto::saveSnapshot(sample());
    // The second size differs from the first, so the bitmap's 64 by 48 shows which snapshot is on
    // disk.
    const QByteArray second = memberphoto::saveSnapshot(sample(64, 48));
    EXPECT_TRUE(isJpeg(first));
    const QDir pic(paths::inProgramFolder("pic"));
    QImage bmp(pic.filePath("torvan.bmp"));
    EXPECT_EQ(bmp.size(), QSize(64, 48)) << "each snapshot overwrites both files";
    QFile jpg(pic.filePath("torvan.jpg"));
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    EXPECT_EQ(jpg.readAll(), second);
    qunsetenv("VELOQUANT_HOME");
}

TEST(MemberPhotoPanelCamera, WithoutACameraTheControlsSaySoAndTheFileImportWorks) {
    // The expectations below hold only where no camera is found, so a machine with one skips them.
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    QTemporaryDir dir;
    const QString file = dir.filePath("member.jpg");
    ASSERT_TRUE(sample().save(file, "JPEG"));
    ScriptedDialogs dialogs;
    MemberPhotoPanel panel;
    panel.show();
    // Nothing is looked for until the camera is asked for.
    EXPECT_EQ(panel.findChild<QMediaCaptureSession*>(), nullptr);
    EXPECT_EQ(panel.findChild<QVideoSink*>(), nullptr);
    EXPECT_EQ(panel.ComboBox7->count(), 0);
    EXPECT_FALSE(panel.cameraState->isVisible());
    panel.findChild<QPushButton*>("Button1")->click();
    // Comparing the whole list also proves that no second message came up.
    EXPECT_EQ(dialogs.messages(), QStringList{"请先点“连结摄像头”按钮，再点“拍照”按钮！"});

    dialogs.clear();
    panel.findChild<QPushButton*>("Button6")->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"没有找到摄像头，不能拍照！"});
    // The failed search disables the connect button too, so the operator cannot repeat it from
    // this panel; importing a file still works.
    EXPECT_FALSE(panel.findChild<QPushButton*>("Button6")->isEnabled());
    EXPECT_FALSE(panel.findChild<QPushButton*>("Button1")->isEnabled());
    EXPECT_FALSE(panel.findChild<QComboBox*>("ComboBox7")->isEnabled());
    EXPECT_TRUE(panel.cameraState->isVisible());
    EXPECT_TRUE(panel.cameraState->text().startsWith("没有找到摄像头"));
    dialogs.clear();

    dialogs.file(file);
    panel.findChild<QPushButton*>("BitBtn14")->click();
    EXPECT_TRUE(panel.hasPhoto());
    EXPECT_TRUE(isJpeg(panel.photo()));
    EXPECT_FALSE(panel.Image1->pixmap().isNull());
    // The file dialog is the first entry only because the record was cleared after the camera
    // message.
    EXPECT_EQ(dialogs.shown().first().caption, "导入照片窗口----Torvan电子相册");

    dialogs.file(dir.filePath("gone.jpg")); // chosen, then removed: no photo
    panel.findChild<QPushButton*>("BitBtn14")->click();
    EXPECT_FALSE(panel.hasPhoto());
    EXPECT_TRUE(panel.Image1->pixmap().isNull());

    // A stored photo is shown from its bytes; a file that is no picture keeps it.
    const QByteArray stored = memberphoto::toJpeg(sample());
    panel.showPhoto(stored);
    EXPECT_EQ(panel.photo(), stored);
    QFile broken(dir.filePath("broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Just the two signature bytes of a bitmap: the file exists but holds no picture, so reading
    // fails at decoding, unlike the missing file above, which empties the panel.
    broken.write("BM");
    broken.close();
    dialogs.file(broken.fileName());
    panel.findChild<QPushButton*>("BitBtn14")->click();
    EXPECT_TRUE(dialogs.lastMessage().startsWith("不能读取照片文件"));
    EXPECT_EQ(panel.photo(), stored);

    panel.findChild<QPushButton*>("BitBtn15")->click();
    EXPECT_FALSE(panel.hasPhoto());
    panel.showPhoto("no picture");
    EXPECT_FALSE(panel.hasPhoto());
}

VQ_DB_TESTS(MemberPhoto);
