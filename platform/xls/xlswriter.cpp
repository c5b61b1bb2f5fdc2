/*
 * Writes rows of text as a stream of binary spreadsheet records. exportRowsToXls opens a temporary
 * file and gives it to TExport2Excel, whose writeBiffRecords puts out the opening records, one
 * record per cell and the end record. The cell writers take their position from row_ and column_,
 * which that loop advances. Errors are thrown as UserError and leave the target file untouched.
 */
#include "platform/xls/xlswriter.h"

#include "platform/usererror.h"

#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <optional>

namespace {

// Positions are stored in 16 bits, so 65536 rows take the numbers 0 to 65535.
constexpr qsizetype maxRows = 65536;
constexpr qsizetype maxColumns = 65536;
constexpr qsizetype maxTextBytes = 0xFFFF - 8; // the record length field holds n + 8

// Fixes the byte order whatever the machine: 0x0809 is written as 09 08.
void append16(QByteArray& bytes, quint16 value) {
    char le[2];
    qToLittleEndian(value, le);
    bytes.append(le, 2);
}

// The length is not computed here: the caller passes it as the first field, and it must count the
// bytes appended afterwards too.
QByteArray record(quint16 type, std::initializer_list<quint16> fields) {
    QByteArray bytes;
    append16(bytes, type);
    for (quint16 f : fields)
        append16(bytes, f);
    return bytes;
}

// The number a cell's text shows, as the list wrote it ("12.5", "-3"); nullopt for any other text.
std::optional<double> numberIn(const QString& text) {
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

} // namespace

void TExport2Excel::put(const QByteArray& bytes) {
    // A partial write counts as a failure, just as the -1 of an error does.
    if (out_.write(bytes) != bytes.size())
        throw UserError(QStringLiteral("文件写入失败：%1").arg(out_.errorString()));
}

void TExport2Excel::writeBofRecord() {
    put(record(0x0809, {8, 0x0000, 0x0010, 0, 0}));
}

void TExport2Excel::writeCodePageRecord() {
    put(record(0x0042, {2, 936}));
}

void TExport2Excel::writeLabelRecord(const QString& text) {
    const QByteArray bytes = encoder_.encode(text);
    // Must come before the cast below, which would cut a larger size to 16 bits and write a false
    // length. The message counts from 1, so row_ 0 and column_ 2 are told as row 1, column 3.
    if (bytes.size() > maxTextBytes)
        throw UserError(QStringLiteral("第%1行第%2列的内容太长，无法导出！").arg(row_ + 1).arg(column_ + 1));
    const auto n = static_cast<quint16>(bytes.size());
    // The 8 stands for the four 16-bit fields between the length and the text: "ab" gives a length
    // of 10.
    put(record(0x0204, {static_cast<quint16>(n + 8), row_, column_, 0, n}) + bytes);
}

void TExport2Excel::writeNumberRecord(double value) {
    char le[8];
    qToLittleEndian(value, le);
    // 14 is three 16-bit fields, 6 bytes, plus the 8 bytes of the number.
    put(record(0x0203, {14, row_, column_, 0}) + QByteArray(le, 8));
}

void TExport2Excel::writeBlankRecord() {
    put(record(0x0201, {6, row_, column_, 0x0017}));
}

void TExport2Excel::writeEofRecord() {
    put(record(0x000A, {0}));
}

void TExport2Excel::writeBiffRecords(const TRowDatas& rows, const QList<int>& numberColumns) {
    if (rows.size() > maxRows)
        throw UserError(QStringLiteral("导出的数据超过%1行，无法导出！").arg(maxRows));
    writeBofRecord();
    writeCodePageRecord();
    // Reset so that the same writer can be used for another run.
    row_ = 0;
    column_ = 0;
    for (const TColDatas& row : rows) {
        if (row.size() > maxColumns)
            throw UserError(QStringLiteral("导出的数据超过%1列，无法导出！").arg(maxColumns));
        for (const QString& text : row) {
            // Row 0 stays text even where a caption reads as a number. In a column not listed, a
            // code such as "007" stays text too and keeps its zeros.
            const std::optional<double> number =
                row_ > 0 && numberColumns.contains(column_) ? numberIn(text) : std::nullopt;
            if (text.isEmpty())
                writeBlankRecord();
            else if (number)
                writeNumberRecord(*number);
            else
                writeLabelRecord(text);
            ++column_;
        }
        // After the last permitted row the 16-bit counter wraps to 0, but no cell follows that
        // would use it.
        ++row_;
        column_ = 0;
    }
    writeEofRecord();
}

void exportRowsToXls(const TRowDatas& rows, const QString& fileName, const QList<int>& numberColumns) {
    // Written beside the target and renamed over it at the end, so that a failure leaves
    // neither a partial file nor a half-replaced one.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw UserError(QStringLiteral("无法创建文件“%1”：%2").arg(fileName, file.errorString()));
    // The writer keeps only a reference to the file, so the file is declared first and outlives
    // it.
    TExport2Excel writer(file);
    writer.writeBiffRecords(rows, numberColumns); // an exception discards the temporary file
    if (!file.commit())
        throw UserError(QStringLiteral("无法保存文件“%1”：%2").arg(fileName, file.errorString()));
}

QString xlsFileName(const QString& chosen) {
    // Another extension is kept, not replaced: "list.txt" becomes "list.txt.xls".
    return chosen.endsWith(QLatin1StringView(".xls"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QLatin1StringView(".xls");
}
