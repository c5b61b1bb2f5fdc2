/*
 * Walks the file's records once into a grid of variants; the texts and the kind letters are then
 * told from each variant's type.
 */
#include "tests/support/xlssheet.h"

#include "platform/text/gbk.h"

#include <QFile>
#include <QtEndian>

QList<QVariantList> xlsCells(const QString& path) {
    QFile f(path);
    const QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QList<QVariantList> rows;
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    // A header of type and length, two bytes each, precedes the body: a number's 14-byte body puts
    // the next record 18 bytes on.
    for (qsizetype at = 0; at + 4 <= b.size();) {
        const quint16 type = u16(at);
        const quint16 length = u16(at + 2);
        if (type == 0x0204 || type == 0x0203 || type == 0x0201) {
            const int row = u16(at + 4), column = u16(at + 6);
            // Cells the file skips become null: a first cell at row 2, column 3 leaves two empty
            // rows, then three nulls before it.
            while (rows.size() <= row)
                rows.append(QVariantList());
            while (rows[row].size() <= column)
                rows[row].append(QVariant());
            if (type == 0x0204)
                rows[row][column] = gbk::decode(b.mid(at + 12, u16(at + 10)));
            else if (type == 0x0203)
                rows[row][column] = qFromLittleEndian<double>(b.constData() + at + 10);
        }
        at += 4 + length;
    }
    return rows;
}

QString xlsKinds(const QVariantList& row) {
    QString kinds;
    // Null is tested first, or a blank would count as text.
    for (const QVariant& cell : row)
        kinds += cell.isNull() ? u'-' : cell.typeId() == QMetaType::Double ? u'n' : u't';
    return kinds;
}

QList<QStringList> xlsSheet(const QString& path) {
    QList<QStringList> texts;
    for (const QVariantList& row : xlsCells(path)) {
        QStringList cells;
        // Fifteen digits drop binary rounding: 0.1 + 0.2 reads "0.3".
        for (const QVariant& cell : row)
            cells << (cell.typeId() == QMetaType::Double ? QString::number(cell.toDouble(), 'g', 15)
                                                         : cell.toString());
        texts << cells;
    }
    return texts;
}
