#include "tests/support/typing.h"

#include "shell/main.h"
#include "shell/readerkeys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <map>
#include <qpa/qwindowsysteminterface.h>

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

// An operator's keys come this far apart, slower than a card reader's.
constexpr int kOperatorMs = 150;
// A key held down repeats after this long: a keyboard's shortest repeat delay.
constexpr int kRepeatDelayMs = 250;

// A key as the keyboard sends it.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

const std::map<Qt::Key, char16_t>& controlTexts() {
    static const std::map<Qt::Key, char16_t> texts = {{Qt::Key_Backspace, u'\b'}, {Qt::Key_Tab, u'\t'},
                                                      {Qt::Key_Return, u'\r'},    {Qt::Key_Enter, u'\r'},
                                                      {Qt::Key_Escape, 0x1b},     {Qt::Key_Delete, 0x7f}};
    return texts;
}

Key keyWith(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    QString text;
    if (modifiers & Qt::ControlModifier) {
        if (letter)
            text = QChar(key - Qt::Key_A + 1);
    } else if (const auto control = controlTexts().find(key); control != controlTexts().end()) {
        text = QChar(control->second);
    } else if (letter && !(modifiers & Qt::ShiftModifier)) {
        text = QChar(key - Qt::Key_A + u'a');
    } else if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        text = QChar(key);
    }
    return {key, modifiers, text};
}

// The key that types a character: Enter and the other control keys by their texts, a letter,
// digit or sign by its own key, anything else (Chinese, say) as an input method sends it.
Key keyTyping(const QString& c) {
    if (c.size() == 1) {
        for (const auto& [key, text] : controlTexts())
            if (c[0] == QChar(text) && key != Qt::Key_Enter)
                return {key, {}, c};
        const QChar ch = c[0];
        if (ch >= u'a' && ch <= u'z')
            return {Qt::Key(ch.toUpper().unicode()), {}, c};
        if (ch.unicode() > 0x20 && ch.unicode() < 0x7f)
            return {Qt::Key(ch.unicode()), ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, c};
    }
    return {Qt::Key_unknown, {}, c};
}

QList<Key> keysTyping(const QString& text) {
    QList<Key> keys;
    for (const QString& c : charactersOf(text))
        keys << keyTyping(c);
    return keys;
}

// The window system's times only ever go forward.
ulong pressedAfter(int gapMs) {
    static ulong pressedAt = 1'000'000;
    return pressedAt += ulong(gapMs);
}

// To the window that has the keyboard when the program reads it; `repeated`: marked as a key
// held down and repeating.
void queue(QEvent::Type type, const Key& key, ulong at, bool repeated = false) {
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        nullptr, at, type, key.key, key.modifiers, key.text, repeated);
}

// A key's press `gapMs` after the one before and its release right after it; `repeats`: the press
// marked repeated, `repeatedNext`: the release.
void queue(const Key& key, int gapMs, bool repeats = false, bool repeatedNext = false) {
    const ulong at = pressedAfter(gapMs);
    queue(QEvent::KeyPress, key, at, repeats);
    queue(QEvent::KeyRelease, key, at + 1, repeatedNext);
}

void send(const QList<Key>& keys, int gapMs, Reading reading, Doubled doubled = Doubled::Pressed) {
    if (reading == Reading::AfterAPause)
        QThread::msleep(2 * CardReaderKeys::kGapMs);
    const auto doubles = [&](qsizetype i) {
        return doubled == Doubled::Repeated && i > 0 && i < keys.size() && keys[i].text == keys[i - 1].text;
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (reading == Reading::OneByOne && gapMs > CardReaderKeys::kGapMs)
            letGapPass();
        queue(keys[i], gapMs, doubles(i), doubles(i + 1));
        if (reading == Reading::OneByOne)
            readQueued();
    }
    if (reading == Reading::AfterAPause) {
        while (QWindowSystemInterface::windowSystemEventsQueued() > 0)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // what the timers and the keys left for the loop's next turn
    }
    readQueued();
}

// `w` is `outer` or inside it, across windows: a drop-down list is inside the box it drops from.
bool within(const QWidget* outer, const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w == outer)
            return true;
    return false;
}

std::string nameOf(const QWidget* widget) {
    const QString name = widget->objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name).toStdString();
}

// Gives the widget the keyboard as an operator's click into it does: its window becomes the
// active one and the widget takes the keyboard (`inside`: unless a widget inside it has it
// already, a list's cell editor, say, or the list that editor dropped). A drop-down list or a menu
// open has the keys without its window being active. False, with the test failed, where no click
// could: the widget hidden or disabled, its window blocked by a modal one, or a list or menu open
// over it.
bool giveKeyboard(QWidget* widget, bool inside) {
    const QPointer<QWidget> guard(widget);
    readQueued();
    if (!guard) {
        ADD_FAILURE() << "the widget went with what the window system had sent before the keys";
        return false;
    }
    QWidget* takes = widget;
    while (takes->focusProxy())
        takes = takes->focusProxy();
    const auto hasIt = [&] {
        QWidget* has = QApplication::focusWidget();
        return has == takes || (inside && has && has->isVisible() && within(widget, has));
    };
    const std::string name = nameOf(widget);
    if (!widget->isVisible() || !widget->isEnabled()) {
        ADD_FAILURE() << "no click gives the keyboard to " << name << ": it is hidden or disabled";
        return false;
    }
    QWindow* window = widget->window()->windowHandle();
    if (QGuiApplicationPrivate::instance()->isWindowBlocked(window)) {
        ADD_FAILURE() << "no click gives the keyboard to " << name << ": a modal window blocks its window";
        return false;
    }
    const QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup != widget->window() && !(inside && within(widget, popup))) {
        ADD_FAILURE() << "no click gives the keyboard to " << name << ": " << nameOf(popup)
                      << " is open over it";
        return false;
    }
    if (!popup && QGuiApplication::focusWindow() != window) {
        widget->activateWindow();
        readQueued();
    }
    if (!hasIt())
        widget->setFocus();
    if ((!popup && QGuiApplication::focusWindow() != window) || !hasIt()) {
        const QWidget* has = QApplication::focusWidget();
        ADD_FAILURE() << "the click left " << name << " without the keyboard"
                      << (has ? ", which " + nameOf(has) + " has" : std::string());
        return false;
    }
    return true;
}

// Keys at an operator's pace where the keyboard is, once the widget has it.
void typeInto(QWidget* widget, const QList<Key>& keys, bool inside = false) {
    if (!giveKeyboard(widget, inside))
        return;
    send(keys, kOperatorMs, Reading::Queued);
    letGapPass();
}

// Keys go where the keyboard is: a test that left no window with it fails.
bool aWindowHasTheKeyboard() {
    if (QGuiApplication::focusWindow())
        return true;
    ADD_FAILURE() << "no window has the keyboard";
    return false;
}

// As an input method sends what it has: straight to the widget that has the keyboard.
void toKeyboard(QInputMethodEvent& event) {
    QObject* to = QGuiApplication::focusObject();
    if (!to) {
        ADD_FAILURE() << "no widget has the keyboard";
        return;
    }
    QCoreApplication::sendEvent(to, &event);
}

} // namespace

void readQueued() {
    QWindowSystemInterface::flushWindowSystemEvents();
}

void typeText(QWidget* widget, const QString& text) {
    typeInto(widget, keysTyping(text));
}

void typeOver(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    typeText(box, text);
}

void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    typeInto(widget, {keyWith(key, modifiers)});
}

void typeInside(QWidget* widget, const QString& text) {
    typeInto(widget, keysTyping(text), true);
}

void keysAtPace(const QString& text, int gapMs, Reading reading, Doubled doubled) {
    if (!aWindowHasTheKeyboard())
        return;
    send(keysTyping(text), gapMs, reading, doubled);
}

void holdKeyDown(const QString& character, int repeats, int repeatMs) {
    if (!aWindowHasTheKeyboard())
        return;
    const Key key = keyTyping(character);
    queue(QEvent::KeyPress, key, pressedAfter(kOperatorMs));
    pressedAfter(kRepeatDelayMs - repeatMs); // the first repeat comes after the keyboard's delay
    for (int i = 0; i < repeats; ++i) {
        const ulong at = pressedAfter(repeatMs);
        queue(QEvent::KeyRelease, key, at, true);
        queue(QEvent::KeyPress, key, at, true);
    }
    queue(QEvent::KeyRelease, key, pressedAfter(repeatMs));
    readQueued();
}

void composeText(const QString& text) {
    QInputMethodEvent composing(text, {});
    toKeyboard(composing);
}

void commitText(const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    toKeyboard(commit);
}

void letGapPass() {
    if (Formmain)
        Formmain->readerKeys()->gapPassed();
}
