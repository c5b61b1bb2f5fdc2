#include "platform/grid/picklist.h"

#include <QComboBox>
#include <QLineEdit>

PickListDelegate::PickListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(values_);
    box->setFrame(false);
    return box;
}

void PickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    const int at = box->findText(text);
    if (at >= 0)
        box->setCurrentIndex(at);
    box->setEditText(text);
    box->lineEdit()->selectAll();
}

void PickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}
