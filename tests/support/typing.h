#pragma once

#include <QString>
#include <Qt>

class QWidget;

// Types the text into the widget key by key, Chinese characters included (QTest::keyClicks
// takes only ASCII).
void typeText(QWidget* widget, const QString& text);

// Presses a key as the keyboard delivers it: a letter, digit or sign carries its character as
// its text, Ctrl with a letter its control character (Ctrl+A "\x01"), Backspace, Tab, Enter,
// Esc and Delete theirs ("\b", "\t", "\r", "\x1b", "\x7f"), the moving keys nothing.
void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
