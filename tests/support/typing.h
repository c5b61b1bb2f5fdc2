#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QLineEdit;
class QWidget;

// The text's characters, one beyond the basic plane (a pair of surrogates, "𠮷") being one.
QStringList charactersOf(const QString& text);

// Types the text into the widget key by key, a key for each character, Chinese characters and
// those beyond the basic plane included (QTest::keyClicks takes only ASCII).
void typeText(QWidget* widget, const QString& text);

// Clicks into the box with the mouse, selects what it holds and types the text over it.
void typeOver(QLineEdit* box, const QString& text);

// Presses a key as the keyboard delivers it: a letter, digit or sign carries its character as
// its text, Ctrl with a letter its control character (Ctrl+A "\x01"), Backspace, Tab, Enter,
// Esc and Delete theirs ("\b", "\t", "\r", "\x1b", "\x7f"), the moving keys nothing.
void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
