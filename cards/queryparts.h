#pragma once

#include "platform/grid/gridcolumn.h"
#include "platform/report/bandedreport.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataGrid;
class DateBox;
class QBoxLayout;
class QComboBox;
class QLayout;
class QueryGrid;
class QWidget;

// Controls and helpers shared by the card query windows, named as the system names them.
namespace queryparts {

// The width of a filter box.
inline constexpr int filterBoxWidth = 110;

// "所有" and the payment methods.
QStringList paymentChoices();

// Adds a caption and its control to a row of the filter strip.
void addField(QBoxLayout* row, QWidget* parent, const char* caption, QWidget* field);
// The window's layout: the rows of the strip on top, the grid taking the room left, the status
// bar, if any, under it.
void stackUp(QWidget* window, const QList<QLayout*>& rows, QWidget* grid, QWidget* statusBar = nullptr);

// The list of a query window ("DBGrid1") with its columns.
QueryGrid* listGrid(QWidget* parent, const QList<GridColumn>& columns);
// A from/to pair of date boxes: the picked start moves on to the end box.
void pairDates(DateBox* from, DateBox* to);
// A card-type box: "所有", then the klx values of the statement; "所有" chosen.
void fillTypes(QComboBox* box, const QString& statement);

// Enter in each box moves the focus to the widget after it.
void chainEnter(const QList<QWidget*>& chain);

// The rows of a grid as a report reads them, in the grid's order.
QList<ReportRow> reportRows(const DataGrid& grid);
// The print preview of the list's printout; nothing when the list is closed or empty.
void previewList(const DataGrid& grid, BandedReport (*build)(const QList<ReportRow>&));

} // namespace queryparts
