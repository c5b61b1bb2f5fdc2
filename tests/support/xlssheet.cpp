#include "tests/support/xlssheet.h"

#include "platform/text/gbk.h"

#include <QFile>
#include <QtEndian>

QList<QStringList> xlsSheet(const QString& path) {
    QFile f(path);
    const QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QList<QStringList> rows;
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    for (qsizetype at = 0; at + 4 <= b.size();) {
        const quint16 type = u16(at);
        const quint16 length = u16(at + 2);
        if (type == 0x0204 || type == 0x0201) {
            const int row = u16(at + 4), column = u16(at + 6);
            while (rows.size() <= row)
                rows.append(QStringList());
            while (rows[row].size() <= column)
                rows[row].append(QString());
            if (type == 0x0204)
                rows[row][column] = gbk::decode(b.mid(at + 12, u16(at + 10)));
        }
        at += 4 + length;
    }
    return rows;
}
