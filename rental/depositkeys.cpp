/*
 * Attaches an event filter to a deposit box that judges each key press before the box sees it;
 * returning true ends the event there.
 */
#include "rental/depositkeys.h"

#include "platform/dialogs/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class DepositKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || passes(key->key(), text.at(0)))
            return false;
        dialogs().beep();
        return true;
    }

private:
    static bool passes(int key, QChar c) {
        // In Qt these keys can carry a control character as text, so the digit test would refuse
        // them; they pass by key code.
        if (key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab || key == Qt::Key_Delete)
            return true;
        return c == u'.' || (c >= u'0' && c <= u'9');
    }
};

} // namespace

void filterDepositKeys(QLineEdit& box) {
    // The box is the filter's parent and deletes it.
    box.installEventFilter(new DepositKeys(&box));
}
