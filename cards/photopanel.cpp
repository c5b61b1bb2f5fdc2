/*
 * Lets the operator set a member's photo from a file or a live camera, with Image1 as the one
 * holder of the photo. On the camera side connectCamera builds the capture session once and starts
 * the chosen device, the sink hands its frames to showFrame, which keeps the latest in lastFrame_,
 * and takeSnapshot turns that frame into the photo. A snapshot from the button therefore needs a
 * frame to have arrived first. The device list is filled at the first connection, and choosing an
 * entry refreshes the hidden list of formats.
 */
#include "cards/photopanel.h"

#include "cards/memberphoto.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "shell/formparts.h"
#include "shell/namedbutton.h"

#include <QCamera>
#include <QCameraDevice>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

const QSize photoSize(160, 200);
// Has the 4:3 shape of the 320x240 format connectCamera looks for, so such a frame fills the live
// view exactly.
const QSize liveSize(240, 180);

// The fixed size keeps the layout still when a pixmap arrives and gives showFrame a constant size
// to scale to.
QLabel* pictureBox(QWidget* parent, const QString& name, const QSize& size) {
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setFixedSize(size);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::StyledPanel);
    box->setStyleSheet(QStringLiteral("background: white"));
    return box;
}

} // namespace

MemberPhotoPanel::MemberPhotoPanel(QWidget* parent)
    : QWidget(parent), Image1(new PhotoBox(this, photoSize)),
      ComboBox7(formparts::choiceBox("ComboBox7", this)),
      ImageEnView1(pictureBox(this, QStringLiteral("ImageEnView1"), liveSize)),
      ListBox1(new QListWidget(this)), Button6(namedButton(this, "Button6", "连结摄像头")),
      Button5(namedButton(this, "Button5", "断开")), Button1(namedButton(this, "Button1", "拍照")),
      BitBtn14(namedButton(this, "BitBtn14", "选择照片")),
      BitBtn15(namedButton(this, "BitBtn15", "清除照片")), cameraState(new QLabel(this)) {
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    cameraState->setObjectName(QStringLiteral("cameraState"));
    cameraState->setWordWrap(true);
    cameraState->setStyleSheet(QStringLiteral("color: red"));
    cameraState->hide();

    auto* photoBox = new QGroupBox(this);
    photoBox->setObjectName(QStringLiteral("Panel1"));
    auto* photoLayout = new QVBoxLayout(photoBox);
    photoLayout->addWidget(Image1, 0, Qt::AlignHCenter);
    auto* photoButtons = new QHBoxLayout;
    photoButtons->addWidget(BitBtn14);
    photoButtons->addWidget(BitBtn15);
    photoLayout->addLayout(photoButtons);
    auto* note = new QLabel(QStringLiteral("临时卡不保存照片"), photoBox);
    note->setStyleSheet(QStringLiteral("color: red"));
    photoLayout->addWidget(note);

    auto* cameraBox = new QGroupBox(QStringLiteral("摄像设置"), this);
    auto* cameraLayout = new QVBoxLayout(cameraBox);
    cameraLayout->addWidget(ComboBox7);
    cameraLayout->addWidget(ImageEnView1, 0, Qt::AlignHCenter);
    auto* cameraButtons = new QHBoxLayout;
    cameraButtons->addWidget(Button6);
    cameraButtons->addWidget(Button5);
    cameraButtons->addWidget(Button1);
    cameraLayout->addLayout(cameraButtons);
    cameraLayout->addWidget(
        new QLabel(QStringLiteral("提示:先点\"连结摄像头\"按钮，再点“拍照”按钮"), cameraBox));
    cameraLayout->addWidget(cameraState);
    cameraLayout->addWidget(ListBox1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(photoBox);
    layout->addWidget(cameraBox);

    connect(BitBtn14, &QPushButton::clicked, this, &MemberPhotoPanel::choosePhotoFile);
    connect(BitBtn15, &QPushButton::clicked, this, &MemberPhotoPanel::clearPhoto);
    connect(Button6, &QPushButton::clicked, this, &MemberPhotoPanel::connectCamera);
    connect(Button5, &QPushButton::clicked, this, &MemberPhotoPanel::stopCamera);
    // takeSnapshot is overloaded; the empty qOverload picks the one without arguments, which works
    // on the last live frame.
    connect(Button1, &QPushButton::clicked, this, qOverload<>(&MemberPhotoPanel::takeSnapshot));
    // Clearing the box reports index -1, when there is no device whose formats could be listed.
    connect(ComboBox7, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            listCameraFormats();
    });
}

// Stops the camera while lastFrame_ and the live view, which showFrame writes to, still exist. The
// camera, session and sink are children of the panel and are deleted later, by the base class
// destructor.
MemberPhotoPanel::~MemberPhotoPanel() {
    stopCamera();
}

void MemberPhotoPanel::listCameras() {
    ComboBox7->clear();
    // The device id travels as item data, because connectCamera and listCameraFormats find the
    // device again by id; two cameras may well share one description.
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        ComboBox7->addItem(device.description(), device.id());
    const bool present = ComboBox7->count() > 0;
    for (QWidget* w : {static_cast<QWidget*>(ComboBox7), static_cast<QWidget*>(Button6),
                       static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button1)})
        w->setEnabled(present);
    cameraState->setVisible(!present);
    if (!present) {
        cameraState->setText(QStringLiteral("没有找到摄像头，不能拍照；请点“选择照片”从文件导入照片。"));
        return;
    }
    ComboBox7->setCurrentIndex(0);
}

// Looks the chosen device up afresh by its id, so a camera unplugged since the listing simply
// leaves the list empty. The size appears twice in each line, since arg replaces every occurrence
// of a marker: a 640 by 480 format ends in "640x480 to 640x480".
void MemberPhotoPanel::listCameraFormats() {
    ListBox1->clear();
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    const QByteArray id = ComboBox7->currentData().toByteArray();
    for (const QCameraDevice& device : devices) {
        if (device.id() != id)
            continue;
        for (const QCameraFormat& f : device.videoFormats())
            ListBox1->addItem(QStringLiteral("%1 %2x%3 to %2x%3")
                                  .arg(QVideoFrameFormat::pixelFormatToString(f.pixelFormat()))
                                  .arg(f.resolution().width())
                                  .arg(f.resolution().height()));
    }
}

// The multimedia system is started only here: looking for video inputs starts the media
// backend, which on a computer without a camera fills the error output with its complaints.
void MemberPhotoPanel::connectCamera() {
    if (camera_ && camera_->isActive())
        return;
    // session_ and sink_ are made together and live as long as the panel; later connections only
    // swap the camera, so videoFrameChanged is connected once and each frame reaches showFrame
    // once.
    if (!session_) {
        session_ = new QMediaCaptureSession(this);
        sink_ = new QVideoSink(this);
        session_->setVideoSink(sink_);
        connect(sink_, &QVideoSink::videoFrameChanged, this, &MemberPhotoPanel::showFrame);
        listCameras();
    }
    // Must come after listCameras: on the first press the box has no entry until then, and the id
    // would be empty.
    const QByteArray id = ComboBox7->currentData().toByteArray();
    QCameraDevice device;
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) {
        if (d.id() == id) {
            device = d;
            break;
        }
    }
    // Reached when there is no video input or the chosen one has been unplugged since it was
    // listed. Returning before the delete below keeps camera_ pointing at a live object.
    if (device.isNull()) {
        showMessage(QStringLiteral("没有找到摄像头，不能拍照！"));
        return;
    }
    // Here the old camera is stopped or was never made, as an active one returned at the top. A
    // new object is needed because the box may now name another device.
    delete camera_;
    camera_ = new QCamera(device, this);
    connect(camera_, &QCamera::errorOccurred, this, [](QCamera::Error, const QString& text) {
        showMessage(text, QStringLiteral("错误"), MessageIcon::Error);
    });
    // 320 x 240 where the device offers it, in the pixel format it works in.
    const QCameraFormat current = camera_->cameraFormat();
    // The first match wins. If the camera works in one pixel format and its 320x240 entries come
    // in two, the entry in the other format is passed over; without a current format any 320x240
    // entry will do. With no match the camera keeps its own format.
    for (const QCameraFormat& f : device.videoFormats()) {
        if (f.resolution() == QSize(320, 240) &&
            (current.isNull() || f.pixelFormat() == current.pixelFormat())) {
            camera_->setCameraFormat(f);
            break;
        }
    }
    session_->setCamera(camera_);
    camera_->start();
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void MemberPhotoPanel::stopCamera() {
    if (camera_)
        camera_->stop();
}

void MemberPhotoPanel::showFrame(const QVideoFrame& frame) {
    // The frame is kept at full size for the snapshot; only the copy for the live view is scaled.
    lastFrame_ = frame.toImage();
    ImageEnView1->setPixmap(QPixmap::fromImage(
        lastFrame_.scaled(ImageEnView1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void MemberPhotoPanel::takeSnapshot() {
    // lastFrame_ stays null until showFrame has stored a picture, so pressing the button before
    // connecting ends here.
    if (lastFrame_.isNull()) {
        showMessage(QStringLiteral("请先点“连结摄像头”按钮，再点“拍照”按钮！"));
        return;
    }
    takeSnapshot(lastFrame_);
}

void MemberPhotoPanel::takeSnapshot(const QImage& frame) {
    // showPhoto runs only after saveSnapshot has returned, so when that throws a UserError the
    // previous photo stays in place.
    try {
        Image1->showPhoto(memberphoto::saveSnapshot(frame));
    } catch (const UserError& e) {
        showMessage(e.text(), QStringLiteral("错误"), MessageIcon::Error);
    }
}

void MemberPhotoPanel::choosePhotoFile() {
    Image1->choosePhotoFile(QStringLiteral("导入照片窗口----Torvan电子相册"));
}
