#pragma once

#include "rental/swipefill.h"

#include <functional>

class QWidget;

// Where the swipe sends the cards that the member dialogs do not take. The dispatcher has
// found the card, refused a lost one, asked the password where needed and filled the values;
// a route creates its dialog with `owner` (the main window) as owner, sets the boxes from the
// fill, runs it modally through dialogs().runModal and destroys it. The dialog does every
// write itself.
//
// The vehicle-card start and settlement (lsks.h, lsjs.h) and the per-use charge (cssy.h) set
// their route when the rental windows are registered (registerRentalWindows, at the main
// window's construction). Until then a route is empty and that swipe opens nothing.
struct SwipeRoutes {
    // An idle card that is not a member card: TFormlsks, filled from the start fill
    // (Edit1, Edit8, Edit7, edit2, Edit6 riders, elsyj and Edit3 deposit, ComboBox1 "现金").
    std::function<void(QWidget* owner, const RideStartFill& fill)> vehicleStart;
    // A riding card that is not a member card: TFormlsjs, filled from the settle fill
    // (the member settlement's boxes but Edit6, and Edit23, Edit25, Edit24, ComboBox1).
    std::function<void(QWidget* owner, const RideSettleFill& fill)> vehicleSettlement;
    // A count card, riding or not: TFormcssy, filled from the count-charge fill.
    std::function<void(QWidget* owner, const CountChargeFill& fill)> countCharge;
};

SwipeRoutes& swipeRoutes();
