#pragma once

#include "platform/db/database.h"

#include <QString>

// Finding a card and checking what guards it.

// The card number of the card whose number, chip serial or holder's phone is the text;
// empty when there is none. Of several, a card whose number it is wins, then one whose chip
// serial it is, then one whose holder's phone it is; within one kind, the first issued.
QString findCardNumber(Database& db, const QString& numberSerialOrPhone);

// The card's loss-register row says "Y": the card is refused.
bool isCardLost(Database& db, const QString& khkh);

// A card password as fkb.mm stores it: a salted slow hash, never the password.
QString cardPasswordHash(const QString& plain);
// What a card whose type asks for no password stores: a hash of the installation's default
// password.
QString defaultCardPasswordHash();
