/*
 * Turns a grid into an .xls file in fixed steps: ask when there are too many records, choose the
 * path, ask before replacing a file, collect the sheet, write it, open it. While the rows are
 * collected, SheetNumberColumns sees the values behind the cells and decides which columns may go
 * as numbers. The folder chosen is kept in globalSettings, when that exists, for the next save
 * dialog.
 */
#include "shell/gridexport.h"

#include "platform/dialogs/dialogs.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridmodel.h"
#include "platform/usererror.h"
#include "platform/xls/xlswriter.h"
#include "shell/global.h"
#include "shell/ts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int maxSheetRows = 65536;

// Restores the cursor on every way out of the block, also by exception. A copy would restore it
// twice, hence no copying.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

struct Sheet {
    TRowDatas rows;
    QList<int> numberColumns;
};

Sheet sheetOf(const DataGrid& grid) {
    const QList<GridColumn> columns = grid.visibleColumns();
    QList<ColumnKind> kinds;
    for (const GridColumn& c : columns)
        kinds << c.kind;
    SheetNumberColumns numbers(kinds);
    TRowDatas rows;
    // One row of the limit goes to the titles: 70000 records give 65535 rows of data and a sheet
    // of 65536.
    const int records = qMin(grid.recordCount(), maxSheetRows - 1);
    rows.reserve(records + 1);
    TColDatas titles;
    for (const GridColumn& c : columns)
        titles << (c.caption.isEmpty() ? c.field : c.caption);
    rows.append(titles);
    for (int r = 0; r < records; ++r) {
        TColDatas cells;
        cells.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            // The cell takes the text as shown, but whether the column is numeric is judged by the
            // value behind it.
            cells << grid.textAt(r, columns[i].field);
            numbers.take(i, grid.valueAt(r, columns[i].field));
        }
        rows.append(cells);
    }
    return {rows, numbers.columns()};
}

// The folder of the last export while it is there, else the user's home folder.
QString lastExportFolder() {
    const QString kept = globalSettings ? globalSettings->export_folder : QString();
    return !kept.isEmpty() && QFileInfo(kept).isDir() ? kept : QDir::homePath();
}

bool exportGrid(DataGrid& grid, bool numbers) {
    if (grid.recordCount() > maxSheetRows &&
        !askYesNo(QStringLiteral("需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？"),
                  QStringLiteral("询问")))
        return false;

    QString path = chooseExportFile(QString());
    if (path.isEmpty())
        return true;
    // The name is completed first, so that the question is asked about the file that
    // would really be replaced.
    path = xlsFileName(path);
    if (QFileInfo::exists(path) &&
        !askYesNo(QStringLiteral("该文件已经存在，要覆盖吗？"), QStringLiteral("询问")))
        return false;

    try {
        // Both objects end with the try block, so the error message and the opening of the file
        // come after the normal cursor is back.
        WaitCursor cursor;
        BusyScope busy(kExportingMessage);
        const Sheet sheet = sheetOf(grid);
        exportRowsToXls(sheet.rows, path, numbers ? sheet.numberColumns : QList<int>());
    } catch (const UserError& e) {
        showMessage(e.text(), applicationTitle(), MessageIcon::Error);
        return false;
    }
    dialogs().openExternally(path);
    return true;
}

} // namespace

// A single value not shown as a number marks its column as text for good, whatever follows. A
// column with only null values stays among the number columns.
void SheetNumberColumns::take(int column, const QVariant& value) {
    if (!value.isNull() && !gridValueIsNumber(value, kinds_[column]))
        text_[column] = true;
}

QList<int> SheetNumberColumns::columns() const {
    QList<int> numbers;
    for (int c = 0; c < kinds_.size(); ++c)
        if (!text_[c])
            numbers << c;
    return numbers;
}

bool exportGridToExcel(DataGrid& grid) {
    return exportGrid(grid, true);
}

bool exportGridToExcelAsText(DataGrid& grid) {
    return exportGrid(grid, false);
}

QString chooseExportFile(const QString& proposedName, const QString& filter) {
    const QString folder = lastExportFolder();
    const QString chosen =
        dialogs().saveFile(QStringLiteral("另存为"),
                           proposedName.isEmpty() ? folder : QDir(folder).filePath(proposedName), filter);
    // Kept as soon as a file is chosen, even if the export is then refused or fails; a cancelled
    // dialog leaves the old folder.
    if (!chosen.isEmpty() && globalSettings)
        globalSettings->export_folder = QFileInfo(chosen).absolutePath();
    return chosen;
}
