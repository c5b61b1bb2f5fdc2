/*
 * Turns one swipe into at most one card dialog. The typed text is resolved to a card number, the
 * card row is read, and the card's type, ride state and member flag choose the branch. Each branch
 * builds its fill first and then hands it to a member dialog or to a route from the shared table,
 * so a refusal or a failed read returns before that dialog opens.
 */
#include "rental/swipe.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "cards/mmsr.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "rental/fyjs.h"
#include "rental/fyks.h"
#include "rental/swiperoutes.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/sharedstate.h"

// The table lives inside the function, so it exists from the first call on, whether a registration
// or a swipe makes it.
SwipeRoutes& swipeRoutes() {
    static SwipeRoutes routes;
    return routes;
}

namespace {

// The card password step: false when the prompt was cancelled or the password is wrong.
bool passwordAccepted(const QString& storedMm) {
    const std::optional<QString> entered = promptCardPassword();
    if (!entered)
        return false;
    if (!cardPasswordMatches(*entered, storedMm)) {
        showMessage(kWrongCardPasswordMessage);
        return false;
    }
    return true;
}

template <typename Fill>
void follow(const std::function<void(QWidget*, const Fill&)>& route, QWidget* owner, const Fill& fill) {
    // Calling an empty std::function throws std::bad_function_call, so an unset route is skipped.
    if (route)
        route(owner, fill);
}

void dispatch(QWidget* owner, const QString& typed) {
    Database& db = dbhouse->adoacccon;
    shared.lastCardSerial.clear();
    const QString khkh = findCardNumber(db, typed);
    if (khkh.isEmpty())
        return;
    const std::optional<SwipedCard> card = readSwipedCard(db, khkh);
    if (!card)
        return;
    const bool needsPassword = typeAsksPassword(db, card->klx);
    if (isCardLost(db, khkh)) {
        showMessage(kCardLostMessage);
        return;
    }

    // Tested before riding(): a count card whose sfzy is not "否" would otherwise fall through to
    // the settlement.
    if (card->klx == cardtypes::count) {
        if (needsPassword && !passwordAccepted(card->mm))
            return;
        follow(swipeRoutes().countCharge, owner, countChargeFill(*card));
        return;
    }

    if (!card->riding()) {
        // Only a start asks: a riding card is settled without the password.
        if (needsPassword && !passwordAccepted(card->mm))
            return;
        const RideStartFill fill = rideStartFill(db, *card);
        if (card->memberCard())
            runMemberStart(owner, fill);
        else
            follow(swipeRoutes().vehicleStart, owner, fill);
        return;
    }
    const RideSettleFill fill = rideSettleFill(db, *card, appclock::now());
    // A refused fill carries the refusal alone and its card boxes are empty, so it must not reach
    // a dialog.
    if (!fill.refusal.isEmpty()) {
        showMessage(fill.refusal);
        return;
    }
    if (card->memberCard())
        runMemberSettlement(owner, fill);
    else
        follow(swipeRoutes().vehicleSettlement, owner, fill);
}

} // namespace

void dispatchSwipe(QWidget* owner, const QString& typed) {
    guarded([&] { dispatch(owner, typed); });
}
