/*
 * Shows one picture scaled to a fixed-size box and keeps its unscaled JPEG bytes beside it. Stored
 * bytes, images and chosen files reach the box only through setPicture or clearPhoto, which change
 * the pixmap and jpeg_ together, so hasPhoto agrees with what is on screen.
 */
#include "cards/photobox.h"

#include "cards/memberphoto.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"

#include <QFileInfo>

PhotoBox::PhotoBox(QWidget* parent, const QSize& size, Fit fit) : QLabel(parent), fit_(fit) {
    setObjectName(QStringLiteral("Image1"));
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("background: white"));
}

void PhotoBox::showPhoto(const QByteArray& jpeg) {
    QImage image;
    if (jpeg.isEmpty() || !image.loadFromData(jpeg)) {
        clearPhoto();
        return;
    }
    setPicture(image, jpeg);
}

void PhotoBox::showImage(const QImage& image) {
    if (image.isNull()) {
        clearPhoto();
        return;
    }
    setPicture(image, memberphoto::toJpeg(image));
}

void PhotoBox::clearPhoto() {
    jpeg_.clear();
    clear();
}

void PhotoBox::choosePhotoFile(const QString& caption) {
    const QString path = dialogs().openFile(
        caption, QString(),
        QStringLiteral(
            "All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"));
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        clearPhoto();
        return;
    }
    // readFile throws before showImage touches the box, so a refused file leaves both the picture
    // and jpeg_ as they were.
    try {
        showImage(memberphoto::readFile(path));
    } catch (const UserError& e) {
        showMessage(e.text(), QStringLiteral("错误"), MessageIcon::Error);
    }
}

void PhotoBox::setPicture(const QImage& image, const QByteArray& jpeg) {
    jpeg_ = jpeg;
    // A 400x300 image in a 160x200 box is drawn at 160x120 with KeepAspect and at 160x200 with
    // Stretch.
    const Qt::AspectRatioMode mode = fit_ == Fit::Stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio;
    setPixmap(QPixmap::fromImage(image.scaled(size(), mode, Qt::SmoothTransformation)));
}
