#pragma once

#include "platform/grid/gridcolumn.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QueryGrid;

// The modal pickers of the goods bill and the lending: a search box, "查询", a list, "确定" and "取消".
// The caller opens the list with the lookup's result, runs the picker and, when it was
// accepted, reads the list's current row. Enter in the list or a double click confirms.
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    using Search = std::function<void(QueryGrid& list, const QString& text)>;

    PickerDialog(const QString& caption, const QString& searchLabel, const QList<GridColumn>& columns,
                 QWidget* owner = nullptr);

    QueryGrid* list() const { return DBGrid1; }
    QLineEdit* searchBox() const { return Edit1; }
    // What "查询" runs with the search box's text; it shows its own failures (nothing may
    // escape into the event loop).
    void setSearch(Search search) { search_ = std::move(search); }
    // Enter and the double click confirm only when the list holds a row (the card picker);
    // otherwise they confirm whatever the list holds, as "确定" does.
    void setConfirmNeedsRow(bool needsRow) { confirmNeedsRow_ = needsRow; }

    // After the caller opened the list: whether a row is to be taken from it, as its current
    // row. The only row is taken without asking; of several, the operator picks one (none
    // when cancelled or confirmed on an emptied list).
    bool pickRow();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirmFromList();

    QLineEdit* Edit1;
    QPushButton* BitBtn3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QueryGrid* DBGrid1;
    Search search_;
    bool confirmNeedsRow_ = false;
};
