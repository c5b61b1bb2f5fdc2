#pragma once

#include "platform/db/database.h"

#include <QString>

// Reporting a card lost and cancelling the report. A card whose loss-register row (gsb) says
// "Y" is refused by the swipe, the top-up, the card-data change, the refund and the station
// checkout, and only such a card can be reissued.

enum class LossChange {
    Changed,   // the card's register now says what was asked
    AlreadySo, // it said so already (another desk got there first): nothing changed
    NoCard,    // the card is gone (refunded or reissued meanwhile): nothing changed
};

// Sets the card's register rows to "Y". A card without a row gets one, with the holder's
// name, so that the report holds. Throws DbError.
LossChange reportCardLost(Database& db, const QString& khkh);

// Sets the card's "Y" rows back to "N"; a card without one is not lost (AlreadySo). Throws
// DbError.
LossChange cancelLossReport(Database& db, const QString& khkh);
