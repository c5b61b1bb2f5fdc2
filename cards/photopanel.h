#pragma once

#include "cards/photobox.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

class QCamera;
class QComboBox;
class QLabel;
class QListWidget;
class QMediaCaptureSession;
class QPushButton;
class QVideoFrame;
class QVideoSink;

// The photo and camera area of the issue window. Image1 shows the member photo; the panel
// holds the photo to store (as JPEG) exactly when a photo is shown. The camera part works
// where Qt Multimedia finds a video input, looked for when "连结摄像头" is first pressed;
// without one its controls say so and stay off, and the photo is still taken from a file.
class MemberPhotoPanel : public QWidget {
    Q_OBJECT
public:
    explicit MemberPhotoPanel(QWidget* parent = nullptr);
    ~MemberPhotoPanel() override;

    bool hasPhoto() const { return Image1->hasPhoto(); }
    QByteArray photo() const { return Image1->photo(); } // JPEG; empty when there is none
    // A stored photo; bytes that are no picture empty the photo.
    void showPhoto(const QByteArray& jpeg) { Image1->showPhoto(jpeg); }
    void clearPhoto() { Image1->clearPhoto(); } // "清除照片"

    void choosePhotoFile(); // "选择照片"
    void connectCamera();   // "连结摄像头"
    void stopCamera();      // "断开"
    void takeSnapshot();    // "拍照"
    // Makes the frame the photo, as a snapshot does; pic/torvan.bmp and .jpg keep it.
    void takeSnapshot(const QImage& frame);

    PhotoBox* Image1;
    QComboBox* ComboBox7;  // the video inputs
    QLabel* ImageEnView1;  // live view
    QListWidget* ListBox1; // the device's formats (hidden)
    QPushButton* Button6;
    QPushButton* Button5;
    QPushButton* Button1;
    QPushButton* BitBtn14;
    QPushButton* BitBtn15;
    QLabel* cameraState; // says when there is no camera

private:
    void listCameras();
    void listCameraFormats();
    void showFrame(const QVideoFrame& frame);

    QImage lastFrame_;
    QCamera* camera_ = nullptr;
    QMediaCaptureSession* session_ = nullptr; // made at the first connection
    QVideoSink* sink_ = nullptr;
};
