#include "tests/support/typedboxes.h"

#include "platform/grid/datagrid.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A line edit, or the box of an editable combo box.
QLineEdit* textBox(QWidget* widget) {
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(widget);
}

// One character more than the column holds, typed over what the box holds; that is what the
// box holds after.
void expectHeldToColumn(QLineEdit* box, const TypedBox& b) {
    if (b.character.unicode() >= 0x80) {
        // Counted in UTF-16 units the box would keep about half as many, the last one cut in half.
        const QString ji = QString::fromUcs4(U"\U00020BB7");
        box->clear();
        typeText(box, "a" + ji.repeated(b.length));
        EXPECT_EQ(box->text().toStdString(), ("a" + ji.repeated(b.length - 1)).toStdString())
            << b.name << " beyond the basic plane";
    }
    box->clear();
    typeText(box, QString(b.length + 1, b.character));
    EXPECT_EQ(box->text(), QString(b.length, b.character)) << b.name;
}

// The page of a tab the box is on comes to the front, as the operator's click on its tab makes it.
void showPageOf(QWidget* box) {
    for (QWidget* page = box; page->parentWidget(); page = page->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
            tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
}

} // namespace

void expectBoxesHoldTheirColumns(QWidget& window, const QList<TypedBox>& boxes) {
    for (const TypedBox& b : boxes) {
        SCOPED_TRACE(b.column);
        QWidget* found = window.findChild<QWidget*>(QString::fromLatin1(b.name));
        ASSERT_NE(found, nullptr) << b.name;
        QLineEdit* edit = textBox(found);
        ASSERT_NE(edit, nullptr) << b.name << " takes no typing";
        EXPECT_FALSE(edit->isReadOnly()) << b.name;
        edit->setEnabled(true);
        showPageOf(edit);
        expectHeldToColumn(edit, b);
    }
}

void typeInto(QWidget& window, const QList<std::pair<const char*, QString>>& texts) {
    for (const auto& [name, text] : texts) {
        QLineEdit* box = textBox(window.findChild<QWidget*>(QString::fromLatin1(name)));
        ASSERT_NE(box, nullptr) << name;
        box->clear();
        typeText(box, text);
    }
}

void expectWindowsHoldTheirColumns(const QList<TypedWindow>& windows) {
    for (const TypedWindow& w : windows) {
        SCOPED_TRACE(w.name);
        const std::unique_ptr<QWidget> window(w.make());
        window->show();
        expectBoxesHoldTheirColumns(*window, w.boxes);
    }
}

void expectReadOnlyBoxesShowTheirStart(const QWidget& window, const QString& what) {
    for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
        if (!box->isVisible() || !box->isReadOnly() ||
            box->fontMetrics().horizontalAdvance(box->text()) < box->width())
            continue;
        EXPECT_EQ(box->cursorPosition(), 0) << qPrintable(what) << " " << qPrintable(box->objectName())
                                            << " shows the end of \"" << qPrintable(box->text()) << "\"";
    }
}

void expectCellsHoldTheirColumns(DataGrid& grid, int row, const QList<TypedBox>& cells) {
    for (const TypedBox& c : cells) {
        SCOPED_TRACE(c.column);
        const int column = grid.columnOf(QString::fromLatin1(c.name));
        ASSERT_GE(column, 0) << c.name;
        const QModelIndex index = grid.model()->index(row, column);
        grid.setCurrentIndex(index);
        grid.edit(index);
        QLineEdit* editor = textBox(grid.indexWidget(index));
        ASSERT_NE(editor, nullptr) << c.name << " takes no typing";
        expectHeldToColumn(editor, c);
        pressKey(editor, Qt::Key_Escape);
    }
}
