#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>

// Reissue of a lost card: the card's own row moves to a new card number and chip serial with
// a new password, and with it its balance, total paid in, points, type, discount, holder,
// ride, points log, goods still on account and photo. The reissue log gzkgs keeps the old
// and the new number; the loss register gets a normal row under the new number.

// Whether the card's reissue checks its old password and asks a new one: a stored-value card
// whose type asks for a password. Any other card gets the default card password.
bool reissueAsksPassword(Database& db, const QString& khkh);

// Whether the type of the card asks for a password (shared.hasPasswordFlag); false when the
// card or its type is not found.
bool cardTypeAsksPassword(Database& db, const QString& khkh);

// The card to reissue, by its number; when `withPassword`, only if the typed password
// (trimmed) is the card's. Empty otherwise.
std::optional<QString> oldCardHolder(Database& db, const QString& khkh, const QString& typedPassword,
                                     bool withPassword);

// Refuses a new card number or chip serial longer than its column holds (textTooLongMessage) or
// that a card carries already ("卡号不能重复!", "新ID卡编号不能重复!"). Throws UserError.
void checkNewNumbers(Database& db, const QString& newKhkh, const QString& newSnr);

struct Reissue {
    QString oldKhkh;
    QString newKhkh;
    QString newSnr;
    QString mm; // the new password's hash
};

// What the card carried to its new number, read under the reissue's lock.
struct Reissued {
    QString khmc;
    double ye = 0;
    double cvalue = 0;
};

// The reissue in one transaction, after any issue or reissue running at another desk (so
// that a number or serial it takes is seen). The old card is locked and renumbered only
// when it is still there and still reported lost; its balance and total move as they stand
// then, whatever another desk credited or charged before. Refused (UserError, nothing
// written): an empty new number or serial, the old card gone ("不存在此卡号！"), no longer lost
// ("此卡没有挂失！"), the new number or serial in use. Throws DbError for anything else; nothing is written
// then.
Reissued reissueCard(Database& db, const Reissue& reissue);
