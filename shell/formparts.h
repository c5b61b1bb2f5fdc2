#pragma once

#include <QList>
#include <QString>

class Database;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls of the windows, named as the system names them (objectName).
namespace formparts {

QLineEdit* box(const char* name, QWidget* parent, bool readOnly = false);
// A box at least 180 wide; a maxLength above 0 limits what it takes.
QLineEdit* wideBox(const char* name, QWidget* parent, int maxLength = 0, bool readOnly = false);
// A caption (UTF-8 text).
QLabel* label(const char* text, QWidget* parent);
// A label whose text a window changes, by its name.
QLabel* namedLabel(const char* name, const QString& text, QWidget* parent);
// A red hint line of a window.
QLabel* hint(const QString& text, QWidget* parent);
// A button that Enter in a box does not press.
QPushButton* button(const char* name, const QString& caption, QWidget* parent);
// A number box in which an empty text counts as 0. Throws UserError for other text that is
// not a number.
double numberOrZero(const QLineEdit* box);
// The operator box of the query windows: "所有", then every operator's name. Throws DbError.
void fillOperatorBox(QComboBox* box, Database& db);

} // namespace formparts
