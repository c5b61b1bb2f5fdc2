#pragma once

#include <QList>
#include <QString>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls of the card life-cycle windows (loss report, reissue, password, refund), named as
// the system names them (objectName).
namespace lifeparts {

QLineEdit* passwordBox(const char* name, QWidget* parent);
// A row of caption, box and, when given, a note behind the box.
void addRow(QGridLayout* grid, const QString& caption, QWidget* field, const QString& note = {});
// The window's pop-up item "返回" with the shortcut Esc: closes the window.
QAction* closeItem(const char* name, QWidget* window);

} // namespace lifeparts
