#include "platform/grid/picklist.h"

#include "platform/choicebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// A key typed or Ctrl+V while the list is open goes into the box, in place of its text, and the
// list closes: the list itself would only look for an entry by it, and the typed text were lost.
// So does what an input method commits.
class TypingIntoBox : public QObject {
public:
    explicit TypingIntoBox(QComboBox* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        const bool paste = key && key->matches(QKeySequence::Paste);
        if (!paste && !(key && typesText(*key)) && event->type() != QEvent::InputMethod)
            return QObject::eventFilter(watched, event);
        QLineEdit* text = box_->lineEdit();
        box_->hidePopup();
        text->selectAll();
        if (paste)
            text->paste();
        else
            QCoreApplication::sendEvent(text, event);
        return true;
    }

private:
    static bool typesText(const QKeyEvent& key) {
        return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
               !key.text().isEmpty() && key.text()[0].isPrint();
    }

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
    box->view()->installEventFilter(new TypingIntoBox(box));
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
