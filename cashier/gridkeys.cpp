/*
 * Gives editable grids common rules for posting, appending and deleting rows, and lets Enter walk
 * through chosen columns. appendRow relies on postOrCancel, so a new row is begun only when the
 * pending one is settled. GridKeys hears Enter in two ways, from the grid itself and from a
 * closing cell editor, and both end in enterPressed.
 */
#include "cashier/gridkeys.h"

#include "platform/dialogs/dialogs.h"
#include "platform/grid/tablegrid.h"
#include "shell/guarded.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QSet>

bool postOrCancel(TableGrid& grid) {
    bool posted = false;
    // A false from post() is a refusal, while a false from guarded means the write threw. Only a
    // refusal in Insert state keeps the row.
    const bool failed = !guarded([&] { posted = grid.post(); });
    if (!posted && (failed || grid.state() != TableGrid::State::Insert))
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
    // State and key are read before cancel(), which discards the pending row they describe.
    const bool fresh = grid.state() == TableGrid::State::Insert;
    const qint64 iid = grid.integer(QStringLiteral("iid"));
    grid.cancel();
    if (fresh)
        return;
    guarded([&] {
        // If the removal throws, the reopen is skipped and the list stays as shown.
        remove(iid);
        grid.reopen();
    });
}

GridKeys::GridKeys(TableGrid* grid, QStringList order, std::function<void()> atEnd)
    : QObject(grid), grid_(grid), order_(std::move(order)), atEnd_(std::move(atEnd)) {
    grid_->installEventFilter(this);
    // Enter typed into an open cell editor commits it and then moves on, as Enter on the grid does.
    QSet<QAbstractItemDelegate*> delegates{grid_->itemDelegate()};
    // Columns may share a delegate. The set connects each one once; a second connection would make
    // one Enter advance two columns.
    for (int c = 0; c < grid_->model()->columnCount(); ++c)
        if (QAbstractItemDelegate* d = grid_->itemDelegateForColumn(c))
            delegates.insert(d);
    for (QAbstractItemDelegate* d : delegates)
        connect(d, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    // Qt's delegates give this hint for Enter; Tab and Escape close the editor
                    // with other hints.
                    if (hint == QAbstractItemDelegate::SubmitModelCache)
                        enterPressed();
                });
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

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
    // indexWidget also returns an open editor. Enter is then left to the editor, whose closing
    // makes the move.
    if (watched == grid_ && event->type() == QEvent::KeyPress && !grid_->indexWidget(grid_->currentIndex())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterPressed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
