#pragma once

#include <QString>
#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Building blocks shared by the ride dialogs (start, settlement, per-use charge).

// A box named as the system names it; a read-only box shows what the swipe filled.
QLineEdit* rideBox(QWidget* parent, const char* objectName, bool readOnly);
// A button that Enter does not press: a swipe typed into the dialog must not confirm it.
QPushButton* rideButton(QWidget* parent, const char* objectName, const QString& caption);
// Puts "label  box  note" into a row of a two-pair grid: column 0 is the left pair, 1 the right.
void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box,
                 const QString& note = {});
// The program's error box for a failure of the database or of a conversion.
void showErrorBox(const QString& text);
// Runs a receipt print of a ride dialog. A box that is not a number or a failure of the
// scratch file is shown in the error box; false then.
bool printShowingErrors(const std::function<void()>& print);
