#include "shell/gridexport.h"

#include "platform/dialogs/dialogs.h"
#include "platform/grid/datagrid.h"
#include "platform/usererror.h"
#include "platform/xls/xlswriter.h"
#include "shell/ts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int maxSheetRows = 65536;

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

TRowDatas sheetRows(const DataGrid& grid) {
    const QList<GridColumn> columns = grid.visibleColumns();
    TRowDatas rows;
    const int records = qMin(grid.recordCount(), maxSheetRows - 1);
    rows.reserve(records + 1);
    TColDatas titles;
    for (const GridColumn& c : columns)
        titles << (c.caption.isEmpty() ? c.field : c.caption);
    rows.append(titles);
    for (int r = 0; r < records; ++r) {
        TColDatas cells;
        cells.reserve(columns.size());
        for (const GridColumn& c : columns)
            cells << grid.textAt(r, c.field);
        rows.append(cells);
    }
    return rows;
}

QString& lastExportFolder() {
    static QString folder = QDir::homePath();
    return folder;
}

bool exportGrid(DataGrid& grid, XlsCells cells) {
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
        WaitCursor cursor;
        BusyScope busy(kExportingMessage);
        exportRowsToXls(sheetRows(grid), path, cells);
    } catch (const UserError& e) {
        showMessage(e.text(), applicationTitle(), MessageIcon::Error);
        return false;
    }
    dialogs().openExternally(path);
    return true;
}

} // namespace

bool exportGridToExcel(DataGrid& grid) {
    return exportGrid(grid, XlsCells::Numbers);
}

bool exportGridToExcelAsText(DataGrid& grid) {
    return exportGrid(grid, XlsCells::Text);
}

QString chooseExportFile(const QString& proposedName, const QString& filter) {
    const QString& folder = lastExportFolder();
    const QString chosen =
        dialogs().saveFile(QStringLiteral("另存为"),
                           proposedName.isEmpty() ? folder : QDir(folder).filePath(proposedName), filter);
    if (!chosen.isEmpty())
        lastExportFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}
