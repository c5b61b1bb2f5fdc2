/*
 * Reads and fills the boxes of the settlement dialogs, where the payment mode decides which box
 * counts. amountOf and receivedIn let the UserError of a bad number reach the caller, while
 * showChange catches it. typedCard also leaves the card's password rule in shared.
 */
#include "cashier/paymentboxes.h"

#include "cashier/payingcard.h"
#include "cashier/paymentmodes.h"
#include "platform/amounts.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/sharedstate.h"

#include <QLineEdit>

namespace paymentboxes {

double amountOf(const QLineEdit* box) {
    return box->text().trimmed().isEmpty() ? 0 : numberFromText(box->text());
}

std::optional<double> receivedIn(int mode, const QLineEdit* cash, const QLineEdit* card) {
    if (!paymentmodes::takesReceived(mode))
        return std::nullopt;
    // A missing box counts as an empty one, so a dialog may pass null for a box it lacks.
    const QLineEdit* box = mode == paymentmodes::NonStoredValue ? card : cash;
    if (!box || box->text().trimmed().isEmpty())
        return std::nullopt;
    return numberFromText(box->text());
}

std::optional<checkout::CardInfo> typedCard(int mode, QLineEdit* number, QLineEdit* holder,
                                            QLineEdit* balance) {
    using namespace paymentmodes;
    if (number->text().isEmpty())
        return std::nullopt;
    std::optional<checkout::CardInfo> card;
    // When the lookup itself fails the number stays in its box; only a number that belongs to no
    // card is cleared.
    if (!guarded([&] { card = checkout::lookUpCard(dbhouse->adoacccon, number->text()); }))
        return std::nullopt;
    if (!card) {
        showMessage(QStringLiteral("不存在此会员卡号！"));
        number->clear();
        return std::nullopt;
    }
    holder->setText(card->khmc);
    if (mode != NonStoredValue) // there the box holds what the customer hands over
        balance->setText(numberText(card->ye));
    // In the other modes the holder and balance are still shown, but no card is returned to pay
    // with.
    if (!isCardMode(mode))
        return std::nullopt;
    if (const QString why = payingcard::kindRefusal(mode, card->kbz); !why.isEmpty()) {
        showMessage(why);
        return std::nullopt;
    }
    shared.hasPasswordFlag = card->sfymm ? QStringLiteral("是") : QStringLiteral("否");
    return card;
}

void showChange(int mode, QLineEdit* received, QLineEdit* total, QLineEdit* change) {
    if (mode != paymentmodes::NonStoredValue || received->text().isEmpty() || total->text().isEmpty())
        return;
    // Runs on half-typed text too, so a bad number empties the box without a message. 100 received
    // on a total of 88 shows 12; too little received shows a negative amount.
    try {
        change->setText(moneyText(amountOf(received) - amountOf(total)));
    } catch (const UserError&) {
        change->clear();
    }
}

} // namespace paymentboxes
