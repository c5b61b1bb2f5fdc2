#pragma once

#include <QChar>
#include <QString>

class QLineEdit;

// The keys a numeric box takes: the digits, ".", "-" (unless the box is one of those that
// take no minus sign), Backspace and Esc.
enum class NumericKeys { WithMinus, WithoutMinus };

// The rule for one typed character (Backspace is '\b', Esc '\x1b', Enter '\r'): true when it
// passes; otherwise the caller drops it.
bool numericKeyFilter(QChar key, NumericKeys keys = NumericKeys::WithMinus);

// Whether a key's text is one a password box takes: digits, Backspace and Esc only.
bool isPasswordKey(const QString& text);

// Filters a box: every other typed character (letters, Chinese input, Enter, control
// characters) is dropped with a beep. Keys that type nothing (arrows, Delete, Tab) pass. The
// box still sees Enter, after the beep, so that a window can act on it.
void installNumericKeyFilter(QLineEdit* box, NumericKeys keys = NumericKeys::WithMinus);
