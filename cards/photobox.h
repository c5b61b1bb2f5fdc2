#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>

// A photo box (Image1 of the photo windows): shows a picture scaled into the box and holds
// it as the JPEG to store, exactly while a picture is shown.
class PhotoBox : public QLabel {
    Q_OBJECT
public:
    enum class Fit { KeepAspect, Stretch };

    PhotoBox(QWidget* parent, const QSize& size, Fit fit = Fit::KeepAspect);

    bool hasPhoto() const { return !jpeg_.isEmpty(); }
    QByteArray photo() const { return jpeg_; } // JPEG; empty when there is none

    // Stored bytes; bytes that are no picture clear the box.
    void showPhoto(const QByteArray& jpeg);
    // A picture from elsewhere (a file, a reader, a camera), kept as JPEG.
    void showImage(const QImage& image);
    void clearPhoto();

    // The picture file chooser (jpg, jpeg, bmp): a chosen file that exists becomes the photo,
    // one that no longer exists clears it, cancelling changes nothing; a file that cannot be
    // read is refused with its name and leaves the photo as it was.
    void choosePhotoFile(const QString& caption);

private:
    void setPicture(const QImage& image, const QByteArray& jpeg);

    Fit fit_;
    QByteArray jpeg_;
};
