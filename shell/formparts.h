#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;
class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls of the windows, named as the system names them (objectName). Push and radio buttons
// are in shell/namedbutton.h.
namespace formparts {

QLineEdit* box(const char* name, QWidget* parent, bool readOnly = false);
// A box at least 180 wide; a maxLength above 0 limits the characters it takes (holdToLength).
QLineEdit* wideBox(const char* name, QWidget* parent, int maxLength = 0, bool readOnly = false);
// A box of a set width; a maxLength above 0 limits the characters it takes.
QLineEdit* fixedBox(const char* name, QWidget* parent, int width, int maxLength = 0);
// A box that shows dots for what is typed and takes no input method; a maxLength above 0
// limits the characters it takes.
QLineEdit* passwordBox(const char* name, QWidget* parent, int maxLength = 0);
// Holds a text box to the characters of the column its text is saved into, as the schema
// declares it (Database::textLength): a table of the main database, or a print buffer of the
// local scratch file. A line edit, or the box of an editable combo box.
void holdToColumn(QWidget* box, const char* table, const char* column);
// A drop-down list of the items. An editable one also takes typed text, without adding it to
// the items. Every drop-down of the windows is made here, as a ChoiceBox (platform/choicebox.h):
// however long its entries, it does not widen its window.
QComboBox* choiceBox(const char* name, QWidget* parent, const QStringList& items = {}, bool editable = false);
QCheckBox* checkBox(const char* name, const char* caption, QWidget* parent);

// A caption (UTF-8 text).
QLabel* label(const char* text, QWidget* parent);
// A label whose text a window changes, by its name.
QLabel* namedLabel(const char* name, const QString& text, QWidget* parent);
// A red hint line of a window.
QLabel* hint(const QString& text, QWidget* parent);
// A note under a list, in blue.
QLabel* note(const char* text, QWidget* parent);
// A framed group with its title; content, when given, becomes its layout.
QGroupBox* group(const char* title, QWidget* parent, QLayout* content = nullptr, const char* name = nullptr);

// Adds the buttons to a row, kept to its left.
void addButtons(QBoxLayout* row, const QList<QPushButton*>& buttons);
// A new row of the buttons, kept to its left.
QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons);
// A row of a form grid: caption, field and, when given, a note behind the field.
void addRow(QGridLayout* grid, const QString& caption, QWidget* field, const QString& note = {});

// The window's pop-up item "返回" with the shortcut Esc: closes the window.
QAction* closeItem(const char* name, QWidget* window);
// F1 and "帮助&H": the help folder "操作说明" beside the program, in the desktop's file
// manager; where none opens it, the operator's guide in it with the desktop's browser; where
// neither opens, a message says where the guide lies.
void openHelp();
// The button "帮助&H" that opens the help folder.
QPushButton* helpButton(const char* name, QWidget* parent);

// A number box in which an empty text counts as 0. Throws UserError for other text that is
// not a number.
double numberOrZero(const QLineEdit* box);
// The operator box of the query windows: "所有", then every operator's name. Throws DbError.
void fillOperatorBox(QComboBox* box, Database& db);

} // namespace formparts
