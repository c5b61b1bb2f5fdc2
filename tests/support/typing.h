#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QLineEdit;
class QWidget;

// Keys reach the program as the window system delivers them: queued with the times they were
// pressed at, several before the program reads any, each to the widget that has the keyboard
// when the program reads it (a list's first key opens its cell's editor, and the next goes
// there). Nothing of the program runs between two queued keys but what their own delivery runs.

// The program reads what the window system has sent so far (a window's showing and sizing, the
// keys queued), each in turn and nothing else between them, as its loop does before the operator
// acts.
void readQueued();

// The text's characters, one beyond the basic plane (a pair of surrogates, "𠮷") being one.
QStringList charactersOf(const QString& text);

// Gives the widget the keyboard, as a click into it does, and types the text there, a key for
// each character, Chinese characters and those beyond the basic plane included, at an operator's
// pace: slower than a card reader (CardReaderKeys), whose gap then passes.
void typeText(QWidget* widget, const QString& text);

// Types the text as typeText does where the keyboard is inside the widget (a list whose cell's
// editor has it, say); the widget gets it when nothing inside it has it.
void typeInside(QWidget* widget, const QString& text);

// Clicks into the box with the mouse, selects what it holds and types the text over it.
void typeOver(QLineEdit* box, const QString& text);

// Presses a key in the widget, given the keyboard first, as the keyboard delivers it: a letter,
// digit or sign carries its character as its text, Ctrl with a letter its control character
// (Ctrl+A "\x01"), Backspace, Tab, Enter, Esc and Delete theirs ("\b", "\t", "\r", "\x1b",
// "\x7f"), the moving keys nothing.
void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// How keys pressed one after another reach the program.
enum class Reading {
    Queued,      // all waiting before the program reads any, as when it was busy meanwhile
    OneByOne,    // each read before the next is pressed; the reader's gap runs out between two
                 // keys pressed further apart than it
    AfterAPause, // all waiting while the program was busy past the reader's gap: its loop then
                 // runs what ran out meanwhile (the gap's timer) in its own order with them
};

// How the window system tells a key pressed right after its own release: a reader's 00.
enum class Doubled {
    Pressed,  // as a press like any other
    Repeated, // the release and the next press marked repeated, as Qt's X11 input marks them when
              // it reads the two together
};

// Keys as the keyboard, or a card reader, delivers them to the window that has the keyboard, a
// key for each character ("\r" Enter, "\b" Backspace, "\x1b" Esc, "\t" Tab), each pressed `gapMs`
// after the one before by the times stamped on them: what tells a reader's burst from a person's
// typing. Keys that come at a person's pace are held until the next one shows it:
// let the reader's gap pass after the last one (letGapPass).
void keysAtPace(const QString& text, int gapMs, Reading reading = Reading::Queued,
                Doubled doubled = Doubled::Pressed);

// A person holds down the key of the character where the keyboard is: its press, then, after the
// keyboard's repeat delay, `repeats` repeats `repeatMs` apart (each a release and a press at one
// time, both marked repeated, as the window system sends them), then its release; all queued
// before the program reads any.
void holdKeyDown(const QString& character, int repeats, int repeatMs);

// An input method shows the text being composed ("kele"), or commits the text the operator
// picked ("可乐"), to the widget that has the keyboard, as it does: straight to that widget, not
// through the window system's queue.
void composeText(const QString& text);
void commitText(const QString& text);

// The card reader's gap runs out with no key waiting, as its timer does when the operator stops
// typing: the keys it held go on.
void letGapPass();
