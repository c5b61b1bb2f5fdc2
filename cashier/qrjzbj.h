#pragma once

#include "cashier/laterpaymentform.h"

// "签单补交": pays a signed bill of a signing unit later, by a mode that takes money (cash, bank
// card, room bill, hospitality, credit card, cheque, voucher, cash and voucher), and shows its
// receipt.
class Tformqrjzbj : public LaterPaymentDialog {
    Q_OBJECT
public:
    Tformqrjzbj(const resettle::ShownBill& bill, QWidget* parent);

protected:
    void ComboBox1Change() override;
};
