#pragma once

#include "cashier/stocksheetform.h"

// "产品入库": goods received for stock-kept fee items, collected on the stock-in sheet (cprkb)
// and saved as one stock-in document. Opening it clears the stock rows of items that no longer
// exist and hold nothing.
class TFormcprk : public StockSheetForm {
    Q_OBJECT
public:
    explicit TFormcprk(QWidget* parent = nullptr);

    // DBGrid1EditButtonClick: a double-click on the line's 供应商名称 picks its supplier.
    void DBGrid1EditButtonClick();

protected:
    void sheetDoubleClicked(int column) override;
};
