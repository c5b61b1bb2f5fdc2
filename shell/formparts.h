#pragma once

#include <QList>

class Database;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls of the windows, named as the system names them (objectName).
namespace formparts {

QLineEdit* box(const char* name, QWidget* parent, bool readOnly = false);
// A number box in which an empty text counts as 0. Throws UserError for other text that is
// not a number.
double numberOrZero(const QLineEdit* box);
// The operator box of the query windows: "所有", then every operator's name. Throws DbError.
void fillOperatorBox(QComboBox* box, Database& db);
// Dialog buttons centred in a row, a little apart.
QHBoxLayout* centredButtons(const QList<QPushButton*>& buttons);

} // namespace formparts
