/*
 * Fills and empties a grid that selects whole rows and takes no editing, making the first row
 * current after each fill.
 */
#include "cashier/settlementgrid.h"

#include "platform/grid/gridmodel.h"

SettlementGrid::SettlementGrid(QWidget* parent) : DataGrid(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void SettlementGrid::showRows(const settlement::Listing& listing) {
    rows().reset(listing);
    setCurrentRecord(0);
}

void SettlementGrid::closeRows() {
    rows().clear();
}
