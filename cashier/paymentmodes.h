#pragma once

#include <QString>
#include <QStringList>

// The payment modes of a station checkout, by their index in the checkout's list. The entry's
// text is what the bill stores as its mode (jzfs). Entries 1 and 8 are placeholders ".".
namespace paymentmodes {

enum Mode : int {
    Cash = 0,
    UnionPay = 2, // the one cash-like mode booked as bank card
    RoomBill = 3,
    Hospitality = 4,
    CreditCard = 5,
    Cheque = 6,
    StoredValue = 7, // member card, balance debited
    Voucher = 9,
    CashAndVoucher = 10,
    Signed = 11,         // charged to a signing unit, paid later
    NonStoredValue = 12, // member card without stored value: discount and points, paid in cash
};

enum class Group { None, CashLike, Card, Signed, CashAndVoucher };

QStringList texts(); // the 13 entries in order
QString text(int mode);
Group groupOf(int mode); // None for the placeholders and anything out of range
bool isCardMode(int mode);
// The modes in which the cashier may give a manual discount: the cash-like ones but 9.
bool allowsManualDiscount(int mode);
// The modes with a 收到 box for what the customer hands over: cash, cash and voucher, and the
// member card without stored value.
bool takesReceived(int mode);
// What the operator reads when the checkout's transaction fails in the mode.
QString failureMessage(int mode);

} // namespace paymentmodes
