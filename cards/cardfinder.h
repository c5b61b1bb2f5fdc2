#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>

// Finding the card a life-cycle window (loss report, reissue, refund) works on, from what the
// operator typed or swiped into its card box.

struct FoundCard {
    QString khkh;
    QString khmc;
    QString klx;
    double ye = 0;
};

// What may be typed besides the card number.
enum class CardAlsoBy {
    IdNumber,   // the holder's resident-ID number
    ChipSerial, // the chip serial, as a reader types it
};

// The card whose number is the text, else the first issued whose other key is it. A blank
// text finds nothing: most cards have no ID number or chip serial, and the first of them
// would be taken for the one meant.
std::optional<FoundCard> findCard(Database& db, const QString& typed, CardAlsoBy alsoBy);

// The holder's name of the card with exactly this number; empty when there is no such card.
std::optional<QString> holderOf(Database& db, const QString& khkh);
