#pragma once

#include <QString>

class DataGrid;

// The "导出Excel" buttons of the list and query windows: the grid's visible columns, titles
// in the first row and then one row per record as the cells show it (at most 65536 rows in
// all; more records ask first), written as an .xls file that the operator chooses and then
// opened with the desktop's spreadsheet program; the busy box shows while it is written.
// A cell whose text is a plain number is a number cell, so that the spreadsheet sums it
// (sheetNumber in platform/xls/xlswriter.h); the others are text. Every question and
// message goes through the dialogs seam. Returns false when the operator stops at a question
// or the file cannot be written, true otherwise (also when the file choice is cancelled).
bool exportGridToExcel(DataGrid& grid);
// The same with every cell as text, for lists whose numbers must stay as they are shown.
bool exportGridToExcelAsText(DataGrid& grid);

// The busy box of every export (BusyScope) while its rows are read and written.
inline const QString kExportingMessage = QStringLiteral("系统正在导出数据,请稍候...");

// The save dialog of the exports, under the caption 另存为: the proposed name in the folder of
// the file last chosen in it during this run (the user's home folder before), with the filter
// given. The chosen path, or an empty text when cancelled.
QString chooseExportFile(const QString& proposedName,
                         const QString& filter = QStringLiteral("Excel文件(*.xls)"));
