#pragma once

#include "cashier/checkout.h"

#include <optional>

class QLineEdit;

// The boxes of the dialogs that settle a station bill, the checkout and the later payments:
// typed amounts, and the member-card boxes 会员卡号, the holder, 余额 (收到 in the mode without
// stored value), 折扣后总金额 and 应找.
namespace paymentboxes {

// A typed amount; an empty box is 0. Throws UserError for a text that is not a number.
double amountOf(const QLineEdit* box);

// What the customer hands over, as the mode's 收到 box holds it: `cash` in the cash modes, `card`
// (the card panel's box) in the mode without stored value; unset when the mode takes none or the
// box is empty (paid exactly). Throws UserError for a text that is not a number.
std::optional<double> receivedIn(int mode, const QLineEdit* cash, const QLineEdit* card);

// The card typed into `number`, as the box is left: shows its holder and, but where the box
// holds what the customer hands over, its balance. Returns the card when the mode pays by card
// and the card may pay in it (noting whether it asks a password); says why when it may not, and
// clears a number that is no card's.
std::optional<checkout::CardInfo> typedCard(int mode, QLineEdit* number, QLineEdit* holder,
                                            QLineEdit* balance);

// 应找 in the mode without stored value: what the customer hands over less the total after
// discount; emptied while either is no number yet.
void showChange(int mode, QLineEdit* received, QLineEdit* total, QLineEdit* change);

} // namespace paymentboxes
