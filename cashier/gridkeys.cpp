#include "cashier/gridkeys.h"

#include "platform/db/dberror.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/tablegrid.h"
#include "shell/guarded.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>

bool postOrCancel(TableGrid& grid) {
    bool posted = false;
    guarded([&] { posted = grid.post(); });
    if (!posted)
        grid.cancel();
    return posted;
}

void appendRow(TableGrid& grid, const QString& firstField) {
    if (!postOrCancel(grid))
        return;
    guarded([&] { grid.append(); });
    grid.focusField(firstField);
    grid.setFocus();
}

void deleteCurrentRow(TableGrid& grid, const QString& question,
                      const std::function<void(qint64 iid)>& remove) {
    if (grid.recordCount() == 0 || !askYesNo(question, QStringLiteral("询问")))
        return;
    const bool fresh = grid.state() == TableGrid::State::Insert;
    const qint64 iid = grid.integer(QStringLiteral("iid"));
    grid.cancel();
    if (fresh)
        return;
    guarded([&] {
        remove(iid);
        grid.reopen();
    });
}

GridKeys::GridKeys(TableGrid* grid, QStringList order, QStringList checkBoxes, std::function<void()> atEnd)
    : QObject(grid), grid_(grid), order_(std::move(order)), checkBoxes_(std::move(checkBoxes)),
      atEnd_(std::move(atEnd)) {
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    // Enter typed into an open cell editor commits it and then moves on, as Enter on the grid does.
    QSet<QAbstractItemDelegate*> delegates{grid_->itemDelegate()};
    for (int c = 0; c < grid_->model()->columnCount(); ++c)
        if (QAbstractItemDelegate* d = grid_->itemDelegateForColumn(c))
            delegates.insert(d);
    for (QAbstractItemDelegate* d : delegates)
        connect(d, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    if (hint == QAbstractItemDelegate::SubmitModelCache)
                        enterPressed();
                });
    connect(grid_, &TableGrid::fieldEdited, this, &GridKeys::postToggle);
}

void GridKeys::enterPressed() {
    const qsizetype at = order_.indexOf(grid_->currentField());
    if (at < 0)
        return;
    if (at + 1 < order_.size())
        grid_->focusField(order_[at + 1]);
    else if (atEnd_)
        atEnd_();
}

void GridKeys::toggle(const QModelIndex& index) {
    // The press made the cell current, unless the row being edited could not be left (its
    // post was refused, and said so): then nothing is flipped.
    if (grid_->currentIndex() != index)
        return;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    grid_->model()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void GridKeys::postToggle(const QString& field) {
    if (!checkBoxes_.contains(field))
        return;
    const bool fresh = grid_->state() == TableGrid::State::Insert;
    bool posted = false;
    try {
        posted = grid_->post();
    } catch (const DbError&) {
        // An error while ticking is not reported; the row goes back below.
    }
    if (!posted) {
        if (!fresh)
            grid_->cancel();
        return;
    }
    if (afterToggle)
        afterToggle(field);
}

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress && !grid_->indexWidget(grid_->currentIndex())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterPressed();
            return true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
        // A click anywhere in a check-box cell flips it, not only on the box itself.
        for (const QString& box : checkBoxes_)
            if (mouse->button() == Qt::LeftButton && index.isValid() &&
                index.column() == grid_->columnOf(box)) {
                toggle(index);
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}
