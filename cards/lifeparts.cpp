/*
 * Builds password boxes, caption rows and the Esc item for windows whose widgets come from the
 * caller.
 */
#include "cards/lifeparts.h"

#include "shell/formparts.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lifeparts {

QLineEdit* passwordBox(const char* name, QWidget* parent) {
    QLineEdit* e = formparts::wideBox(name, parent);
    e->setEchoMode(QLineEdit::Password);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

void addRow(QGridLayout* grid, const QString& caption, QWidget* field, const QString& note) {
    // An empty QGridLayout already reports a rowCount of 1, so the first row is set to 0 by hand;
    // once row 0 is filled, rowCount 1 is the next index.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    QWidget* parent = field->parentWidget();
    grid->addWidget(new QLabel(caption, parent), row, 0, Qt::AlignRight);
    grid->addWidget(field, row, 1);
    if (!note.isEmpty())
        grid->addWidget(new QLabel(note, parent), row, 2);
}

QAction* closeItem(const char* name, QWidget* window) {
    auto* item = new QAction(QStringLiteral("返回"), window);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(Qt::Key_Escape);
    // Esc fires only while the focus is in this window or its children, so other windows keep
    // their own Esc.
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(item);
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(item, &QAction::triggered, window, &QWidget::close);
    return item;
}

} // namespace lifeparts
