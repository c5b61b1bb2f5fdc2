/*
 * Runs a statement, gathers its rows in memory as the text a grid would show, column names first,
 * and only then asks where to save them. While reading, every raw value also goes to a
 * SheetNumberColumns, whose list of number columns is handed to the writer with the rows. The
 * query ends with its block, so none is held open while the operator chooses a file.
 */
#include "cards/queryexport.h"

#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/gridmodel.h"
#include "platform/xls/xlswriter.h"
#include "shell/gridexport.h"
#include "shell/ts.h"

ExportOutcome exportQueryToXls(Database& db, const QString& statement,
                               const std::function<void(Query&)>& bind, const QString& proposedName) {
    TRowDatas rows;
    QList<int> numberColumns;
    {
        // Shown while the rows are read and again while they are written, but not over the
        // file choice between.
        BusyScope busy(kExportingMessage);
        Query q(db, statement);
        if (bind)
            bind(q);
        q.exec();
        const QStringList columns = q.columns();
        rows.append(columns);
        SheetNumberColumns numbers(QList<ColumnKind>(columns.size(), ColumnKind::Auto));
        while (q.next()) {
            TColDatas cells;
            cells.reserve(columns.size());
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant value = q.value(columns[c]);
                cells << gridValueText(value, ColumnKind::Auto);
                numbers.take(c, value);
            }
            rows.append(cells);
        }
        numberColumns = numbers.columns();
    }
    // The column names are already in as the first row, so a size of 1 means no record; three
    // records give a size of 4.
    if (rows.size() == 1)
        return ExportOutcome::NothingFound;
    const QString chosen = chooseExportFile(proposedName);
    if (chosen.isEmpty())
        return ExportOutcome::Cancelled;
    {
        BusyScope busy(kExportingMessage);
        exportRowsToXls(rows, xlsFileName(chosen), numberColumns);
    }
    showMessage(QStringLiteral("数据已经导出"));
    return ExportOutcome::Written;
}
