/*
 * Gives each payment mode number its text, its group and its rules. groupOf is the base of
 * isCardMode, allowsManualDiscount and failureMessage, so a new mode needs a case there or it
 * counts as None.
 */
#include "cashier/paymentmodes.h"

namespace paymentmodes {

// The position is the mode number: 0 is 现金结帐, 7 is 储值卡结帐, 12 is 非储值卡结帐. The "." entries hold
// places 1 and 8, and removing one would shift every later text.
QStringList texts() {
    return {QStringLiteral("现金结帐"),     QStringLiteral("."),          QStringLiteral("银联卡结帐"),
            QStringLiteral("转入客房帐单"), QStringLiteral("招待"),       QStringLiteral("信用卡"),
            QStringLiteral("支票"),         QStringLiteral("储值卡结帐"), QStringLiteral("."),
            QStringLiteral("赠卷"),         QStringLiteral("现金+赠卷"),  QStringLiteral("签单"),
            QStringLiteral("非储值卡结帐")};
}

QString text(int mode) {
    // value() returns an empty string for a number outside the list.
    return texts().value(mode);
}

Group groupOf(int mode) {
    switch (mode) {
    case Cash:
    case UnionPay:
    case RoomBill:
    case Hospitality:
    case CreditCard:
    case Cheque:
    case Voucher:
        return Group::CashLike;
    case StoredValue:
    case NonStoredValue:
        return Group::Card;
    case Signed:
        return Group::Signed;
    case CashAndVoucher:
        return Group::CashAndVoucher;
    default:
        return Group::None;
    }
}

bool isCardMode(int mode) {
    return groupOf(mode) == Group::Card;
}

bool allowsManualDiscount(int mode) {
    return groupOf(mode) == Group::CashLike && mode != Voucher;
}

bool takesReceived(int mode) {
    // Named one by one because these modes come from three different groups.
    return mode == Cash || mode == CashAndVoucher || mode == NonStoredValue;
}

QString failureMessage(int mode) {
    const Group g = groupOf(mode);
    return g == Group::Signed || g == Group::CashAndVoucher
               ? QStringLiteral("数据操作失败，请核对一下数据，再进行操作！")
               : QStringLiteral("消费失败，请核对一下数据后，再重新消费");
}

} // namespace paymentmodes
