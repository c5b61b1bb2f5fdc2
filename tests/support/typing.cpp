#include "tests/support/typing.h"

#include "shell/main.h"
#include "shell/readerkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>
#include <map>

QStringList charactersOf(const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        characters << text.mid(i, width);
        i += width - 1;
    }
    return characters;
}

namespace {

// As the window system delivers a key: spontaneous, through the application's filters.
void deliver(QWidget* widget, QKeyEvent& key) {
    QSpontaneKeyEvent::setSpontaneous(&key);
    QApplication::instance()->notify(widget, &key);
}

void pressAndRelease(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    deliver(widget, press);
    deliver(widget, release);
}

// An operator's next key comes later than a card reader's: a key the main window held back to see
// whether a swipe follows has gone on to its box.
void operatorsPause() {
    if (Formmain)
        Formmain->readerKeys()->gapPassed();
}

// The key of a character for keysAtPace: Enter, a digit or a letter.
Qt::Key keyOf(QChar c) {
    if (c == u'\r')
        return Qt::Key_Return;
    if (c.isDigit() || (c >= u'A' && c <= u'Z'))
        return Qt::Key(c.unicode());
    if (c >= u'a' && c <= u'z')
        return Qt::Key(c.toUpper().unicode());
    return Qt::Key_unknown;
}

} // namespace

void typeText(QWidget* widget, const QString& text) {
    for (const QString& c : charactersOf(text)) {
        if (c.size() == 1 && c[0].unicode() < 0x80)
            QTest::keyClick(widget, c[0].toLatin1());
        else
            pressAndRelease(widget, Qt::Key_unknown, Qt::NoModifier, c);
        operatorsPause();
    }
}

void typeOver(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    typeText(box, text);
}

void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    static const std::map<Qt::Key, char16_t> controls = {{Qt::Key_Backspace, u'\b'}, {Qt::Key_Tab, u'\t'},
                                                         {Qt::Key_Return, u'\r'},    {Qt::Key_Enter, u'\r'},
                                                         {Qt::Key_Escape, 0x1b},     {Qt::Key_Delete, 0x7f}};
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    QString text;
    if (modifiers & Qt::ControlModifier) {
        if (letter)
            text = QChar(key - Qt::Key_A + 1);
    } else if (const auto control = controls.find(key); control != controls.end()) {
        text = QChar(control->second);
    } else if (letter && !(modifiers & Qt::ShiftModifier)) {
        text = QChar(key - Qt::Key_A + u'a');
    } else if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        text = QChar(key);
    }
    pressAndRelease(widget, key, modifiers, text);
    operatorsPause();
}

void keysAtPace(const QString& text, int gapMs) {
    // The window system's times only ever go forward.
    static quint64 pressedAt = 1'000'000;
    for (const QString& c : charactersOf(text)) {
        pressedAt += quint64(gapMs);
        const Qt::Key key = c.size() == 1 ? keyOf(c[0]) : Qt::Key_unknown;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus && type == QEvent::KeyRelease)
                continue; // the press closed the window that had the keyboard
            if (!focus) {
                ADD_FAILURE() << "no widget has the keyboard";
                return;
            }
            QKeyEvent event(type, key, Qt::NoModifier, c);
            event.setTimestamp(type == QEvent::KeyPress ? pressedAt : pressedAt + 1);
            deliver(focus, event);
        }
    }
}
