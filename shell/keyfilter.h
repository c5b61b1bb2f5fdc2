#pragma once

#include <QChar>
#include <QString>

class QKeyEvent;
class QLineEdit;

// The keys a numeric box takes: the digits, ".", "-" (unless the box is one of those that
// take no minus sign), Backspace and Esc.
enum class NumericKeys { WithMinus, WithoutMinus };

// The rule for one typed character (Backspace is '\b', Esc '\x1b', Enter '\r'): true when it
// passes; otherwise the caller drops it.
bool numericKeyFilter(QChar key, NumericKeys keys = NumericKeys::WithMinus);

// Whether a key's text is one a password box takes: digits, Backspace and Esc only.
bool isPasswordKey(const QString& text);

// The text a key press types, for the filters to judge: nothing for a shortcut (Ctrl+A,
// Ctrl+C/V/X/Z: Ctrl, with or without Shift, types nothing in a box) or the Delete key, whose
// texts are control characters. A pasted text is not typed: the box takes it as it is.
QString typedText(const QKeyEvent& key);

// Filters a box: every other typed character (letters, Chinese input, Enter) is dropped with a
// beep. Keys that type nothing (arrows, Home, End, Delete, Tab, the editing shortcuts) pass.
// The box still sees Enter, after the beep, so that a window can act on it.
void installNumericKeyFilter(QLineEdit* box, NumericKeys keys = NumericKeys::WithMinus);
