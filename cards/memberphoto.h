#pragma once

#include "platform/db/database.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Member photos: one JPEG per card in x_tpb, taken from a file or a camera snapshot.
namespace memberphoto {

// The photo as x_tpb stores it: JPEG at the default quality, whatever the source format.
QByteArray toJpeg(const QImage& image);

// Reads an image file (jpg, jpeg, bmp). Throws UserError when it cannot be read.
QImage readFile(const QString& path);

// Replaces the card's photo: deletes its row and, when there is a photo, inserts it. Runs in
// the caller's transaction (issue, change). Throws DbError.
void store(Database& db, const QString& khkh, const QByteArray& jpeg);

// The card's stored photo; empty when it has none.
QByteArray read(Database& db, const QString& khkh);

// Keeps a camera frame as the files pic/torvan.bmp and pic/torvan.jpg in the program folder
// (the folder is made when missing; each snapshot overwrites both) and returns the JPEG.
// Throws UserError when a file cannot be written.
QByteArray saveSnapshot(const QImage& frame);

} // namespace memberphoto
