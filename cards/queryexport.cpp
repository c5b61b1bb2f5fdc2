#include "cards/queryexport.h"

#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/gridmodel.h"
#include "platform/xls/xlswriter.h"

ExportOutcome exportQueryToXls(Database& db, const QString& statement,
                               const std::function<void(Query&)>& bind, const QString& proposedName) {
    Query q(db, statement);
    if (bind)
        bind(q);
    q.exec();
    const QStringList columns = q.columns();
    TRowDatas rows{columns};
    while (q.next()) {
        TColDatas cells;
        cells.reserve(columns.size());
        for (const QString& c : columns)
            cells << gridValueText(q.value(c), ColumnKind::Auto);
        rows.append(cells);
    }
    if (rows.size() == 1)
        return ExportOutcome::NothingFound;
    const QString chosen =
        dialogs().saveFile(QStringLiteral("另存为"), proposedName, QStringLiteral("Excel文件(*.xls)"));
    if (chosen.isEmpty())
        return ExportOutcome::Cancelled;
    exportRowsToXls(rows, xlsFileName(chosen));
    showMessage(QStringLiteral("数据已经导出"));
    return ExportOutcome::Written;
}
