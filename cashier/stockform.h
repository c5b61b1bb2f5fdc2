#pragma once

#include "platform/xls/xlswriter.h"

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

// What the stock windows share: the category choice and the export of prepared rows.
namespace stockform {

// Fills the category choice ("所有类别" and the stock-kept items' categories) and selects
// entry 0. A database failure is shown and leaves the choice empty.
void fillCategories(QComboBox* choice);

// The entry the choice shows, counted as the list holds them: -1 when its text is no entry
// (typed into an editable choice).
int categoryIndex(const QComboBox* choice);
// The category to filter by: empty for entry 0 (every category) and for -1.
QString category(const QComboBox* choice);

// Asks where to write the rows (the offered name, ".xls" added when missing), writes them, the
// cells of `numberColumns` as numbers, and says "数据已经导出". False when the choice was
// cancelled or the file could not be written (which is said).
bool saveRows(const TRowDatas& rows, const QList<int>& numberColumns, const QString& offeredName);

} // namespace stockform
