/*
 * Fills and reads the category choice and writes prepared rows to an .xls file, running the
 * database and file work through guarded so that a failure ends the step instead of reaching the
 * caller.
 */
#include "cashier/stockform.h"

#include "cashier/stationform.h"
#include "cashier/stock.h"
#include "platform/dialogs/dialogs.h"
#include "shell/dbware.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"

#include <QComboBox>
#include <QLabel>

namespace stockform {

void fillCategories(QComboBox* choice) {
    choice->clear();
    QStringList choices;
    if (guarded([&] { choices = stock::categoryChoices(dbhouse->adoacccon); }))
        stationform::fill(choice, choices, stock::allCategories);
}

int categoryIndex(const QComboBox* choice) {
    // A fixed list can rely on its current index. In an editable one that index may still point at
    // the earlier entry while other text is typed, so the text itself is looked up.
    if (!choice->isEditable())
        return choice->currentIndex();
    return choice->findText(choice->currentText(), Qt::MatchExactly);
}

QString category(const QComboBox* choice) {
    return stock::categoryOf(categoryIndex(choice), choice->currentText());
}

bool saveRows(const TRowDatas& rows, const QList<int>& numberColumns, const QString& offeredName) {
    QString path = chooseExportFile(offeredName, QStringLiteral("*.xls"));
    if (path.isEmpty())
        return false;
    path = xlsFileName(path);
    if (!guarded([&] { exportRowsToXls(rows, path, numberColumns); }))
        return false;
    showMessage(QStringLiteral("数据已经导出"));
    return true;
}

} // namespace stockform
