#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// The pick list of an editable grid's column: the cell's editor is a box to type into with
// a drop-down list of the values; the typed or picked text is what the cell takes. Enter
// commits it, as in any other cell. A click on the cell opens it with its list shown, as a
// drop-down box opens with a click; typing opens it without the list, the keys going into
// the box. Ctrl+V puts the clipboard's text into the box, the list open or not.
//
//   auto* types = new PickListDelegate(grid);
//   types->setValues({"大厅", "包厢"});
//   grid->setItemDelegateForColumn(grid->columnOf("ftlx"), types);
class PickListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PickListDelegate(QObject* parent = nullptr);

    void setValues(const QStringList& values) { values_ = values; }
    const QStringList& values() const { return values_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QStringList values_;
};
