#pragma once

#include "cashier/stockhistoryform.h"

// "产品入库查询": the archived stock-in documents, voided whole or by the line.
class TFormcprkcx : public StockHistoryForm {
    Q_OBJECT
public:
    explicit TFormcprkcx(QWidget* parent = nullptr) : StockHistoryForm(stock::Direction::In, parent) {}
};
