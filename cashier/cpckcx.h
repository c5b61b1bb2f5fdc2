#pragma once

#include "cashier/stockhistoryform.h"

// "产品出库查询": the archived stock-out documents, voided whole or by the line.
class TFormcpckcx : public StockHistoryForm {
    Q_OBJECT
public:
    explicit TFormcpckcx(QWidget* parent = nullptr) : StockHistoryForm(stock::Direction::Out, parent) {}
};
