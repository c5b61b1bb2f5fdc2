#pragma once

#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

// What the password dialogs share: their boxes and the keys those boxes take.
namespace passwordkeys {

// A box that shows "*" for every character and takes no input method.
QLineEdit* box(QWidget* parent, const QString& name, int maxLength);

enum class Key {
    Passes, // a digit, Backspace, Esc, or a key that types nothing (arrows, Tab)
    Enter,
    Refused, // anything else: dropped
};
Key classify(const QKeyEvent& key);

} // namespace passwordkeys
