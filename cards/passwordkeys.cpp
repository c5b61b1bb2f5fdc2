/*
 * Makes password boxes and sorts key presses into Enter, passing and refused ones, leaving the
 * reaction to the caller.
 */
#include "cards/passwordkeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace passwordkeys {

QLineEdit* box(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(maxLength);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    return edit;
}

Key classify(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return Key::Enter;
    const QString text = key.text();
    // Keys without text, such as the arrows and Shift, must pass, as must Tab, so that moving
    // around still works.
    if (text.isEmpty() || text == QLatin1StringView("\t"))
        return Key::Passes;
    for (QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        // "5", Backspace and Esc pass while "a" is refused; Esc carries the character 0x1b and
        // would otherwise be refused too.
        if (!digit && c != u'\b' && c != QChar(0x1b))
            return Key::Refused;
    }
    return Key::Passes;
}

} // namespace passwordkeys
