#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

// ID cards for tests: the bytes of a reader's "wz.txt" and a card laid on the simulated reader.
namespace idcardfixture {

struct IdCard {
    QString name = QStringLiteral("王小明");
    QString sex = QStringLiteral("1");
    QString nation = QStringLiteral("01");
    QString birthDate = QStringLiteral("19900307");
    QString address = QStringLiteral("北京市东城区安定门大街12号");
    QString idNumber = QStringLiteral("11010119900307123X");
};

// UTF-16 little-endian, without byte-order mark.
inline QByteArray utf16Bytes(const QString& text) {
    QByteArray bytes(text.size() * 2, '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    return bytes;
}

// The card's text as the reader writes it: each field padded with blanks to its width.
inline QString fixedWidthText(const IdCard& c) {
    return c.name.leftJustified(15, u' ') + c.sex.leftJustified(1, u' ') + c.nation.leftJustified(2, u' ') +
           c.birthDate.leftJustified(8, u' ') + c.address.leftJustified(35, u' ') +
           c.idNumber.leftJustified(18, u' ');
}

inline QByteArray wzBytes(const IdCard& c) {
    return utf16Bytes(fixedWidthText(c));
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A photo the reader leaves: a small bitmap of one colour.
inline QImage photo(const QColor& colour) {
    QImage image(51, 63, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Lays the card on the simulated reader whose card folder is `folder` (made when missing):
// its wz.txt and, when `picture` is not null, its zp.bmp.
inline void layOnReader(const QString& folder, const IdCard& c, const QImage& picture = {}) {
    QDir().mkpath(folder);
    writeFile(QDir(folder).filePath(QStringLiteral("wz.txt")), wzBytes(c));
    QFile::remove(QDir(folder).filePath(QStringLiteral("zp.bmp")));
    if (!picture.isNull())
        picture.save(QDir(folder).filePath(QStringLiteral("zp.bmp")), "BMP");
}

} // namespace idcardfixture
