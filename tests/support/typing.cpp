#include "tests/support/typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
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

void typeText(QWidget* widget, const QString& text) {
    for (const QString& c : charactersOf(text)) {
        if (c.size() == 1 && c[0].unicode() < 0x80) {
            QTest::keyClick(widget, c[0].toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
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
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}
