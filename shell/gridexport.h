#pragma once

#include "platform/grid/gridcolumn.h"

#include <QList>
#include <QString>
#include <QVariant>

class DataGrid;

// The "导出Excel" buttons of the list and query windows: the grid's visible columns, titles
// in the first row and then one row per record as the cells show it (at most 65536 rows in
// all; more records ask first), written as an .xls file that the operator chooses and then
// opened with the desktop's spreadsheet program; the busy box shows while it is written.
// Amounts and quantities are number cells, so that the spreadsheet sums them; codes, card
// numbers, names and dates are text (SheetNumberColumns). Every question and message goes
// through the dialogs seam. Returns false when the operator stops at a question
// or the file cannot be written, true otherwise (also when the file choice is cancelled).
bool exportGridToExcel(DataGrid& grid);
// The same with every cell as text, for lists whose numbers must stay as they are shown.
bool exportGridToExcelAsText(DataGrid& grid);

// The one rule of every export for which columns go as numbers (exportRowsToXls), read from
// the values that fill them: a column whose values are all shown as numbers (gridValueIsNumber:
// declared Number or Money, or left to its values and holding numbers) holds amounts or
// quantities; any other, such as codes and card numbers, which the database keeps as text, goes
// as text whatever its digits.
class SheetNumberColumns {
public:
    explicit SheetNumberColumns(QList<ColumnKind> kinds) : kinds_(std::move(kinds)), text_(kinds_.size()) {}
    void take(int column, const QVariant& value); // each value of the column; null ones count for nothing
    QList<int> columns() const;

private:
    QList<ColumnKind> kinds_;
    QList<bool> text_;
};

// The busy box of every export (BusyScope) while its rows are read and written.
inline const QString kExportingMessage = QStringLiteral("系统正在导出数据,请稍候...");

// The save dialog of the exports, under the caption 另存为: the proposed name in the folder of
// the file last chosen in it, kept in the settings across runs (the user's home folder before,
// or when that folder is gone), with the filter given. The chosen path, or an empty text when
// cancelled.
QString chooseExportFile(const QString& proposedName,
                         const QString& filter = QStringLiteral("Excel文件(*.xls)"));
