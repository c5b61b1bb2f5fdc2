/*
 * Decodes the bytes up to the first zero unit, then cuts the text into fixed-width fields at a
 * running offset, so the order of the field() calls is the record layout.
 */
#include "platform/devices/idcardtext.h"

#include <QtEndian>

namespace {

QString utf16LittleEndianText(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = qFromLittleEndian<quint16>(bytes.constData() + i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace

IdCardText parseIdCardText(const QByteArray& bytes) {
    const QString text = utf16LittleEndianText(bytes);
    qsizetype at = 0;
    const auto field = [&](qsizetype width) {
        const QString value = text.mid(at, width).trimmed();
        // Advances by the full width, not the trimmed length: idNumber starts at 15 + 1 + 2 + 8 +
        // 35 = 61, counted from zero.
        at += width;
        return value;
    };
    IdCardText card;
    card.name = field(15);
    card.sex = field(1);
    card.nation = field(2);
    card.birthDate = field(8);
    card.address = field(35);
    card.idNumber = field(18);
    return card;
}
