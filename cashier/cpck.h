#pragma once

#include "cashier/stocksheetform.h"

// "产品出库": goods taken out of stock for stock-kept fee items, collected on the stock-out
// sheet (cpckb) and saved as one stock-out document. Nothing compares a quantity with the stock
// on hand: a stock-out larger than the stock leaves it negative.
class TFormcpck : public StockSheetForm {
    Q_OBJECT
public:
    explicit TFormcpck(QWidget* parent = nullptr) : StockSheetForm(stock::Direction::Out, parent) {}
};
