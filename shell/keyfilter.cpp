/*
 * Decides, character by character, what may be typed into numeric and password boxes. For a
 * numeric box, an event filter sees each key press before the box does, reduces it to the text it
 * types and puts every character to the rule. When the filter returns true the event is swallowed;
 * false lets the box handle it.
 */
#include "shell/keyfilter.h"

#include "platform/dialogs/dialogs.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

bool numericKeyFilter(QChar key, NumericKeys keys) {
    // isDigit also accepts the digits of other scripts, such as full-width ones; the second test
    // keeps to ASCII 0 to 9.
    if (key.isDigit() && key.unicode() < 0x80)
        return true;
    switch (key.unicode()) {
    case u'.':
    case u'\b':
    case 0x1b:
        return true;
    case u'-':
        return keys == NumericKeys::WithMinus;
    default:
        return false;
    }
}

QString typedText(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // The match is exact: with Alt held as well, as AltGr appears on some systems, the key may
    // type a character, so its text is still judged. The mask above leaves out the keypad flag,
    // which would otherwise spoil the comparison.
    if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier) ||
        key.key() == Qt::Key_Delete)
        return {};
    return key.text();
}

namespace {

class NumericKeyFilter : public QObject {
public:
    // The box becomes the parent and so deletes the filter along with itself.
    NumericKeyFilter(QLineEdit* box, NumericKeys keys) : QObject(box), keys_(keys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod) {
            auto* input = static_cast<QInputMethodEvent*>(event);
            // An input method delivers finished text as a commit, without a key press. While a
            // word is still being composed the commit is empty, and the event passes.
            if (input->commitString().isEmpty())
                return false;
            dialogs().beep();
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = typedText(*key);
        if (text.isEmpty() || text == QLatin1StringView("\t"))
            return false;
        for (QChar c : text) {
            if (!numericKeyFilter(c, keys_)) {
                dialogs().beep();
                // Enter still reaches the box, which types nothing for it, so that a window
                // can act on it; every other key is dropped.
                return key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter;
            }
        }
        return false;
    }

private:
    NumericKeys keys_;
};

} // namespace

void installNumericKeyFilter(QLineEdit* box, NumericKeys keys) {
    // Asks for plain key presses from the start; the filter still refuses a commit that arrives
    // all the same.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->installEventFilter(new NumericKeyFilter(box, keys));
}

// An empty text passes, since the loop finds nothing to refuse. Unlike the numeric rule this one
// takes no point or minus: "12" gives true, "1.5" false.
bool isPasswordKey(const QString& text) {
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'\b' && c != QChar(0x1b))
            return false;
    return true;
}
