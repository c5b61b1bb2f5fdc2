#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;
class QWidget;

// Building blocks shared by the ride dialogs (start, settlement, per-use charge).

// A box named as the system names it; a read-only box shows what the swipe filled.
QLineEdit* rideBox(QWidget* parent, const char* objectName, bool readOnly);
// Puts "label  box  note" into a row of a two-pair grid: column 0 is the left pair, 1 the right.
void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* box,
                 const QString& note = {});
