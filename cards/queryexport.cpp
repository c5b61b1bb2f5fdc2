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
        while (q.next()) {
            TColDatas cells;
            cells.reserve(columns.size());
            for (const QString& c : columns)
                cells << gridValueText(q.value(c), ColumnKind::Auto);
            rows.append(cells);
        }
    }
    if (rows.size() == 1)
        return ExportOutcome::NothingFound;
    const QString chosen = chooseExportFile(proposedName);
    if (chosen.isEmpty())
        return ExportOutcome::Cancelled;
    {
        BusyScope busy(kExportingMessage);
        exportRowsToXls(rows, xlsFileName(chosen));
    }
    showMessage(QStringLiteral("数据已经导出"));
    return ExportOutcome::Written;
}
