#pragma once

#include "platform/text/gbk.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

// The cells of one row in column order, and the rows in order. By the convention of every
// caller, row 0 holds the column captions and the data rows follow.
using TColDatas = QStringList;
using TRowDatas = QList<TColDatas>;

// Writes the rows as a small binary spreadsheet file (.xls) that opens as one worksheet: an
// empty cell for every empty text, a number cell for a text of `numberColumns` (counted from 0)
// in a data row that reads as a number, which the spreadsheet sums, and a text cell (its GBK
// bytes) for every other text: the captions of row 0, names, dates, codes and card numbers.
// Rows and columns are counted from 0 in the order given, and rows may differ in length. An
// existing file of that name is replaced. The caller gives the whole name, ".xls" included
// (xlsFileName).
// Throws UserError, leaving any earlier file as it was and no partial file behind, when the
// file cannot be written or the rows do not fit the format's 16-bit fields (more than 65536
// rows or columns, or a cell of more than 65527 bytes).
void exportRowsToXls(const TRowDatas& rows, const QString& fileName, const QList<int>& numberColumns = {});

// The name chosen in a save dialog with ".xls" appended unless it already ends with it, in any
// case: "A.XLS" stays as it is.
QString xlsFileName(const QString& chosen);

// The record writer behind exportRowsToXls. Each record is a 16-bit type, a 16-bit length of
// the data that follows, and the data, all little-endian, with no header or padding:
//   BOF    09 08 08 00 00 00 10 00 00 00 00 00
//   CODEPAGE 42 00 02 00 A8 03: the text bytes are GBK (936); without it spreadsheet
//          programs other than a Chinese Excel read the Chinese text as Latin letters
//   LABEL  04 02, n+8, row, column, 00 00, n, then the n text bytes
//   NUMBER 03 02 0E 00, row, column, 00 00, then the 64-bit IEEE number
//   BLANK  01 02 06 00, row, column, 17 00
//   EOF    0A 00 00 00
class TExport2Excel {
public:
    explicit TExport2Excel(QIODevice& out) : out_(out) {}

    // BOF, CODEPAGE, the cells row by row, EOF.
    void writeBiffRecords(const TRowDatas& rows, const QList<int>& numberColumns = {});

    void writeBofRecord();
    void writeCodePageRecord();
    void writeLabelRecord(const QString& text); // at the current row and column
    void writeNumberRecord(double value);       // at the current row and column
    void writeBlankRecord();                    // at the current row and column
    void writeEofRecord();

private:
    void put(const QByteArray& record);

    quint16 column_ = 0;
    quint16 row_ = 0;
    QIODevice& out_;
    gbk::Encoder encoder_;
};
