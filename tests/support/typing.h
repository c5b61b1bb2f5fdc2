#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QLineEdit;
class QWidget;

// The text's characters, one beyond the basic plane (a pair of surrogates, "𠮷") being one.
QStringList charactersOf(const QString& text);

// Types the text into the widget key by key, a key for each character, Chinese characters and
// those beyond the basic plane included (QTest::keyClicks takes only ASCII), at an operator's
// pace: slower than a card reader (CardReaderKeys).
void typeText(QWidget* widget, const QString& text);

// Clicks into the box with the mouse, selects what it holds and types the text over it.
void typeOver(QLineEdit* box, const QString& text);

// Presses a key as the keyboard delivers it: a letter, digit or sign carries its character as
// its text, Ctrl with a letter its control character (Ctrl+A "\x01"), Backspace, Tab, Enter,
// Esc and Delete theirs ("\b", "\t", "\r", "\x1b", "\x7f"), the moving keys nothing.
void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// Keys as the keyboard, or a card reader, delivers them to the widget that has the keyboard, a
// key for each character ("\r" is Enter), each pressed `gapMs` after the one before by the time
// stamped on the key events: what tells a reader's burst from a person's typing. Keys that come
// at a person's pace are held until the next one shows it: in the main window, let the reader's
// gap pass after the last one (CardReaderKeys::gapPassed), as its timer does.
void keysAtPace(const QString& text, int gapMs);
