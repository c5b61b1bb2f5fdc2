#pragma once

class DataGrid;

// The "导出Excel" buttons of the list and query windows: the grid's visible columns, titles
// in the first row and then one row per record as the cells show it (at most 65536 rows in
// all; more records ask first), written as an .xls file that the operator chooses and then
// opened with the desktop's spreadsheet program. Every question and message goes through
// the dialogs seam. Returns false when the operator stops at a question or the file cannot
// be written, true otherwise (also when the file choice is cancelled).
bool exportGridToExcel(DataGrid& grid);
// The same for lists whose numbers must stay text (card numbers with leading zeros). The
// file's cells are text in both.
bool exportGridToExcelAsText(DataGrid& grid);
