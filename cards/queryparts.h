#pragma once

#include "platform/report/reporttemplate.h" // ReportRow

#include <QList>
#include <QString>
#include <QStringList>

class Database;
class DataGrid;
class QBoxLayout;
class QComboBox;
class QLineEdit;
class QWidget;

// Controls and helpers shared by the card query windows, named as the system names them.
namespace queryparts {

Database& mainDb();

// A filter box of the given width.
QLineEdit* box(QWidget* parent, const char* name, int width = 110);
// A drop-down list that takes no typing.
QComboBox* choices(QWidget* parent, const char* name, const QStringList& items = {});
// "所有" and the payment methods.
QStringList paymentChoices();

// Adds a caption and its control to a row of the filter strip.
void addField(QBoxLayout* row, QWidget* parent, const char* caption, QWidget* field);

// Enter in each box moves the focus to the widget after it.
void chainEnter(const QList<QWidget*>& chain);

// The rows of a grid as a report reads them, in the grid's order.
QList<ReportRow> reportRows(const DataGrid& grid);

// "帮助&H": the help folder in the desktop's file manager.
void openHelp();

} // namespace queryparts
