#pragma once

#include "platform/grid/datagrid.h"

#include <QString>
#include <QStringList>

// Drives a list grid as the operator does, for window tests. The grid must be shown (the
// window opened offscreen).
namespace gridtest {

// Clicks the row (its first visible cell): it becomes current and recordClicked fires.
void click(DataGrid& grid, int row);
// Opens the cell's editor, types the text over its content and presses Enter.
void type(DataGrid& grid, int row, const QString& field, const QString& text);
// Clicks the cell with the mouse, in the middle of its rectangle.
void clickCell(DataGrid& grid, int row, const QString& field);
// Presses the keys of the text as the operator does, each to the widget that has the keyboard
// in the grid (the grid itself, the cell's editor once a key opened it); the grid gets the
// keyboard first when nothing in it has it.
void typeKeys(DataGrid& grid, const QString& text);
// The editor open on the current cell (a pick list's drop-down box), or nullptr.
QWidget* openEditor(const DataGrid& grid);
// Flips a check-box cell's value as its box would (no click).
void toggle(DataGrid& grid, int row, const QString& field);
// Clicks the box of a check-box cell, on the box itself, as the operator does; a double click
// there as the mouse makes one: press, release, double click, release.
void clickBox(DataGrid& grid, int row, const QString& field);
void doubleClickBox(DataGrid& grid, int row, const QString& field);

// The titles of the visible columns, in order, as the header shows them.
QStringList titles(const DataGrid& grid);
// The texts of a column as the cells show them, from the first row on.
QStringList column(const DataGrid& grid, const QString& field);

} // namespace gridtest
