/*
 * Acts on a DataGrid through synthetic mouse and key events, and reads back what it shows. The
 * actions that name a field turn row and field into a model index with cellOf, which reports a
 * missing or hidden column as a test failure. They then work on the viewport, on the editor the
 * cell opens or, in toggle, on the model itself. An ASSERT here ends only the helper, so the
 * calling test goes on after a failure.
 */
#include "tests/support/gridhelper.h"

#include "tests/support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

namespace gridtest {

namespace {

QModelIndex cellOf(const DataGrid& grid, int row, const QString& field) {
    const int c = grid.columnOf(field);
    // A hidden column counts as missing, since an operator could not reach it either.
    if (c < 0 || grid.isColumnHidden(c)) {
        ADD_FAILURE() << "no visible column " << field.toStdString();
        return {};
    }
    return grid.model()->index(row, c);
}

void clickAt(DataGrid& grid, const QModelIndex& index) {
    // The rectangle is relative to the viewport, so the cell must be scrolled into view before its
    // centre is taken.
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
}

// Where the cell's box is drawn, as the view's delegate places it.
QPoint boxCentre(DataGrid& grid, const QModelIndex& index) {
    grid.scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.rect = grid.visualRect(index);
    // The style gives the check box a place only when the option says that the item has one.
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.widget = &grid;
    return grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid).center();
}

} // namespace

void click(DataGrid& grid, int row) {
    const QList<GridColumn> visible = grid.visibleColumns();
    ASSERT_FALSE(visible.isEmpty());
    clickAt(grid, cellOf(grid, row, visible.first().field));
}

void type(DataGrid& grid, int row, const QString& field, const QString& text) {
    readQueued();
    const QModelIndex index = cellOf(grid, row, field);
    ASSERT_TRUE(index.isValid());
    grid.setCurrentIndex(index);
    grid.edit(index);
    // The editor is looked for in three steps: the focus widget as a line edit, the line edit
    // inside a focused combo box, then a line edit found below the viewport. A combo box that is
    // not editable has none, so it too falls through to the last step.
    QWidget* focus = grid.viewport()->focusWidget();
    auto* editor = qobject_cast<QLineEdit*>(focus);
    if (auto* pickList = qobject_cast<QComboBox*>(focus))
        editor = pickList->lineEdit();
    if (!editor)
        editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the cell took no typing: " << field.toStdString();
    editor->clear();
    typeText(editor, text);
    pressKey(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor commits its text through a queued call
}

void clickCell(DataGrid& grid, int row, const QString& field) {
    const QModelIndex index = cellOf(grid, row, field);
    ASSERT_TRUE(index.isValid());
    clickAt(grid, index);
}

void typeKeys(DataGrid& grid, const QString& text) {
    typeInside(&grid, text);
}

QWidget* openEditor(const DataGrid& grid) {
    return grid.indexWidget(grid.currentIndex());
}

void toggle(DataGrid& grid, int row, const QString& field) {
    const QModelIndex index = cellOf(grid, row, field);
    ASSERT_TRUE(index.isValid());
    // Anything but Checked, a partly checked box included, becomes Checked.
    const Qt::CheckState now = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    grid.setCurrentIndex(index);
    grid.model()->setData(index, now == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void clickBox(DataGrid& grid, int row, const QString& field) {
    const QModelIndex index = cellOf(grid, row, field);
    ASSERT_TRUE(index.isValid());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, boxCentre(grid, index));
}

void doubleClickBox(DataGrid& grid, int row, const QString& field) {
    const QModelIndex index = cellOf(grid, row, field);
    ASSERT_TRUE(index.isValid());
    // Taken once, so that both clicks land on the same spot even if the first one changes the
    // grid.
    const QPoint at = boxCentre(grid, index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
}

QStringList titles(const DataGrid& grid) {
    QStringList texts;
    const QAbstractItemModel* m = grid.model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            texts << m->headerData(c, Qt::Horizontal).toString();
    return texts;
}

// Unlike the actions above, this does not go through cellOf, so a hidden column is not reported
// here.
QStringList column(const DataGrid& grid, const QString& field) {
    QStringList texts;
    for (int r = 0; r < grid.recordCount(); ++r)
        texts << grid.textAt(r, field);
    return texts;
}

} // namespace gridtest
