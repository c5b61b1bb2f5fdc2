#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QModelIndex;
class TableGrid;

// Posts the grid's pending row. A refused new row stays with what was typed, the cursor in the
// field the check named, for the operator to complete; a refused change, and any row whose
// write fails (the error is shown), is dropped. True when the row was written or nothing was
// pending.
bool postOrCancel(TableGrid& grid);

// "新增" of a list: the pending row is posted first (as postOrCancel), then a new row is
// appended with the cursor in its first field, and the grid takes the focus.
void appendRow(TableGrid& grid, const QString& firstField);

// "删除" of a list: nothing without rows; asks the question (caption "询问") and on Yes
// drops a new row, or has `remove` delete the current row by its key and reads the list again.
void deleteCurrentRow(TableGrid& grid, const QString& question,
                      const std::function<void(qint64 iid)>& remove);

// The Enter key of the station cashier's editable lists: it moves the cursor to the next
// column of `order`; Enter in its last column calls `atEnd` (a new row), when given. Check-box
// cells are the grid's own (TableGrid: flipped by a click or Space and written at once).
class GridKeys : public QObject {
    Q_OBJECT
public:
    // Install after the grid's columns and their delegates are set.
    GridKeys(TableGrid* grid, QStringList order, std::function<void()> atEnd = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterPressed();

    TableGrid* grid_;
    QStringList order_;
    std::function<void()> atEnd_;
};
