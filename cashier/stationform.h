#pragma once

#include <QStringList>

class DateBox;
class PickListDelegate;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class TableGrid;

// Controls of the station cashier's windows, named as the system names them (objectName).
namespace stationform {

// Puts the values in the list, and the text given in its box (an editable list) or the item
// at that text (a drop-down list).
void fill(QComboBox* list, const QStringList& values, const QString& text = {});
// The row of a window's buttons, its help button last.
QHBoxLayout* buttonRow(QWidget* window, const QList<QPushButton*>& buttons);
// The search row of the settled-bill windows: "结帐单号", the days "消费日期从" .. "到" (today
// at first), and the window's buttons.
QHBoxLayout* billSearchRow(QWidget* window, QLineEdit* number, DateBox* from, DateBox* to,
                           const QList<QPushButton*>& buttons);
// The pick list of an editable grid's column.
PickListDelegate* pickList(TableGrid* grid, const char* field, const QStringList& values = {});

} // namespace stationform
