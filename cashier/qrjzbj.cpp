#include "cashier/qrjzbj.h"

#include "cashier/paymentmodes.h"

#include <QComboBox>
#include <QLabel>

Tformqrjzbj::Tformqrjzbj(const resettle::ShownBill& bill, QWidget* parent)
    : LaterPaymentDialog(resettle::Kind::Signed, bill, parent) {
    setObjectName(QStringLiteral("Tformqrjzbj"));
    resize(460, 240);
}

// The card modes and "签单" cannot pay a signed bill: choosing them changes nothing.
void Tformqrjzbj::ComboBox1Change() {
    using namespace paymentmodes;
    const int mode = ComboBox1->currentIndex();
    if (mode == StoredValue || mode == 8 || mode == Signed)
        return;
    showReceivedAndChange(mode == Cash || mode == CashAndVoucher);
    Label6->setText(mode == CashAndVoucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额"));
}
