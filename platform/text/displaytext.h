#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// How values are shown in boxes and grid cells, and how typed text is read back.
//   numbers     plain decimal text, up to 15 significant digits, no grouping, no trailing
//               zeros: 12.5 -> "12.5", 3.0 -> "3", 0 -> "0", 1e-7 -> "0.0000001"; a column
//               read with Query::number() is 0 when empty, so it shows "0"
//   dates       "yyyy-MM-dd"
//   date-times  "yyyy-MM-dd H:mm:ss"; exactly midnight shows the date alone
//   timestamps  "yyyy-MM-dd HH:mm:ss", midnight included: the start and end of a ride or a
//               station bill in its dialogs and on its receipts
QString numberText(double value);
QString dateText(const QDate& date);              // "" for an invalid date
QString dateTimeText(const QDateTime& dateTime);  // "" for an invalid date-time
QString timestampText(const QDateTime& dateTime); // "" for an invalid date-time

// Typed text back to a value. Blanks around the text are ignored. A text that is not a
// number or a date throws UserError with a message naming the text; so does a number that no
// column could hold (see platform/amounts.h).
//   numbers     "12.5", "-3", ".5", "5.", "1e3"; no grouping separators
//   date-times  "2026-12-16", "2026-1-5", "2026-12-16 9:05:00", "2026-12-16 9:05"
double numberFromText(const QString& text);
QDateTime dateTimeFromText(const QString& text);

// A whole number typed or set: blanks around it, an optional sign, the digits 0 to 9 ("12",
// " -3 ", "+7", "007"); nullopt for any other text ("", "1.5", "1e3", "１２", "两") or a
// number beyond int.
std::optional<int> wholeNumber(const QString& text);
// The same where a box must hold one: any other text throws UserError "“…”不是有效的整数！".
int wholeNumberFromText(const QString& text);
