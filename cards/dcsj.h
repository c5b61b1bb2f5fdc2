#pragma once

#include "platform/db/rowvalues.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/querygrid.h"

#include <QDialog>
#include <optional>

class QPushButton;

// "查询信息": picks one row of a list whose columns the caller sets. Enter in the grid, a
// double click or "确定" close it; closing it in any way leaves the current row as the
// choice (there is no cancel).
class TFormdcsj : public QDialog {
    Q_OBJECT
public:
    explicit TFormdcsj(QWidget* owner = nullptr);

    QueryGrid* DBGrid1;
    QPushButton* BitBtn1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The pickers' contract: runs the statement; no row gives nothing (the caller shows its own
// message), exactly one row is the choice without asking, several open the picker modally
// and the row current when it closes is the choice. Throws DbError.
std::optional<RowValues> pickRow(TFormdcsj& picker, Database& db, const QString& statement,
                                 const QueryGrid::Binder& bind = {});
// The same with the caller's columns (field, width and title; titles centred).
std::optional<RowValues> pickRow(QWidget* owner, Database& db, const QString& statement,
                                 const QueryGrid::Binder& bind, const QList<GridColumn>& columns);
