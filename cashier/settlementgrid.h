#pragma once

#include "cashier/settlementqueries.h"
#include "platform/grid/datagrid.h"

// The read-only list of a settlement report: the rows a report read, whole rows selected, the
// first one current. Printouts and exports take their rows from it.
class SettlementGrid : public DataGrid {
    Q_OBJECT
public:
    explicit SettlementGrid(QWidget* parent = nullptr);

    void showRows(const settlement::Listing& listing);
    void closeRows(); // empty and closed, as before any query
};
