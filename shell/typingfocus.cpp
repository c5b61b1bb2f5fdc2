/*
 * Decides from a widget's type and state whether a key typed now would be used by it. A null or
 * unlisted widget gives false unless a popup is open.
 */
#include "shell/typingfocus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool takesTyping(const QWidget* focus) {
    // Asked before the widget itself, so an open popup counts whatever has the focus.
    if (QApplication::activePopupWidget())
        return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(focus))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(focus)) {
        // Without a current cell the flags are empty and the answer is false. An editable cell
        // counts only if any key opens it; one that opens on double click alone does not.
        const Qt::ItemFlags cell = view->currentIndex().flags();
        return (cell & Qt::ItemIsUserCheckable) ||
               ((cell & Qt::ItemIsEditable) && (view->editTriggers() & QAbstractItemView::AnyKeyPressed));
    }
    return false;
}
