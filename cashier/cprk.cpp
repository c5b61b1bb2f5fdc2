/*
 * Fills the supplier of the current stock-in line from a modal picker; a double-click reaches it
 * only in the gysmc column.
 */
#include "cashier/cprk.h"

#include "cashier/gridkeys.h"
#include "cashier/gysmc.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/tablegrid.h"

TFormcprk::TFormcprk(QWidget* parent) : StockSheetForm(stock::Direction::In, parent) {
    DBGrid1->setToolTip(QStringLiteral("双击供应商名称可以选择供应商"));
}

void TFormcprk::sheetDoubleClicked(int column) {
    if (column == DBGrid1->columnOf(QStringLiteral("gysmc")))
        DBGrid1EditButtonClick();
}

void TFormcprk::DBGrid1EditButtonClick() {
    // An empty sheet has no line to take a supplier, so the picker is not even opened.
    if (!DBGrid1->hasRecords())
        return;
    TFormgysmc picker(this);
    if (dialogs().runModal(picker) != QDialog::Accepted || picker.pickedSupplier().isEmpty())
        return;
    DBGrid1->setFieldValue(QStringLiteral("gysmc"), picker.pickedSupplier());
    postOrCancel(*DBGrid1);
}
