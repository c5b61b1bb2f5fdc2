#include "platform/grid/picklist.h"

#include "platform/choicebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Ctrl+V while the list is open goes into the box, in place of its text: the list itself would
// drop it.
class PasteIntoBox : public QObject {
public:
    explicit PasteIntoBox(QComboBox* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return QObject::eventFilter(watched, event);
        box_->lineEdit()->selectAll();
        box_->lineEdit()->paste();
        box_->hidePopup();
        return true;
    }

private:
    QComboBox* box_;
};

} // namespace

PickListDelegate::PickListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* box = new ChoiceBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(values_);
    box->setFrame(false);
    box->view()->installEventFilter(new PasteIntoBox(box));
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

// The view offers a click's release to the delegate before anything else: the click is taken
// here. A press that left the cursor elsewhere (a pending row refused to be left) opens nothing.
bool PickListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (!click || !view || index != view->currentIndex() || !(index.flags() & Qt::ItemIsEditable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!view->indexWidget(index))
        view->edit(index);
    if (auto* box = qobject_cast<QComboBox*>(view->indexWidget(index)))
        box->showPopup();
    return true;
}
