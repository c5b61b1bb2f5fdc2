#pragma once

class QPushButton;
class QRadioButton;
class QWidget;

// A window's push button with its component name as objectName. It never acts as the
// default button: Enter typed in a box of the window does not click it.
QPushButton* namedButton(QWidget* parent, const char* name, const char* caption);
// A window's radio button with its component name as objectName.
QRadioButton* namedRadio(QWidget* parent, const char* name, const char* caption);
