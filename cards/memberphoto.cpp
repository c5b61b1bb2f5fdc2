/*
 * Converts member photos to JPEG and moves them between image files, camera frames and the x_tpb
 * table. A picture from readFile needs toJpeg before store, while saveSnapshot converts the frame
 * itself and returns bytes ready for store. Empty bytes stand for "no photo" on both sides: store
 * then only deletes, and read returns them for a card without a row.
 */
#include "cards/memberphoto.h"

#include "platform/db/query.h"
#include "platform/paths.h"
#include "platform/usererror.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace memberphoto {

QByteArray toJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel: a transparent picture is laid on white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so painting has ended
    // before opaque is saved.
    QPainter(&opaque).drawImage(0, 0, image);
    opaque.save(&buffer, "JPEG");
    return bytes;
}

QImage readFile(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        throw UserError(QStringLiteral("不能读取照片文件“%1”：%2")
                            .arg(QDir::toNativeSeparators(path), reader.errorString()));
    return image;
}

void store(Database& db, const QString& khkh, const QByteArray& jpeg) {
    Query del(db, "delete from x_tpb  where khkh= :khkh");
    del.bind("khkh", khkh);
    // The old row goes first so that it is replaced, not joined by a second; if the insert then
    // fails, only the caller's rollback brings the old photo back.
    del.exec();
    if (jpeg.isEmpty())
        return;
    Query ins(db, "insert into x_tpb(khkh,tp) values(:khkh,:tp)");
    ins.bind("khkh", khkh).bindBytes("tp", jpeg);
    ins.exec();
}

QByteArray read(Database& db, const QString& khkh) {
    Query q(db, "select * from x_tpb where khkh= :khkh ");
    q.bind("khkh", khkh);
    q.exec();
    return q.next() ? q.bytes("tp") : QByteArray();
}

QByteArray saveSnapshot(const QImage& frame) {
    const QString folder = paths::inProgramFolder(QStringLiteral("pic"));
    QDir().mkpath(folder);
    const QString bmp = QDir(folder).filePath(QStringLiteral("torvan.bmp"));
    const QString jpg = QDir(folder).filePath(QStringLiteral("torvan.jpg"));
    // The bitmap is written first, so a failure here leaves the previous torvan.jpg untouched.
    if (!frame.save(bmp, "BMP"))
        throw UserError(QStringLiteral("不能保存照片文件“%1”！").arg(QDir::toNativeSeparators(bmp)));
    const QByteArray jpeg = toJpeg(frame);
    QFile::remove(jpg);
    QFile out(jpg);
    if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size())
        throw UserError(QStringLiteral("不能保存照片文件“%1”！").arg(QDir::toNativeSeparators(jpg)));
    return jpeg;
}

} // namespace memberphoto
