#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

// Crediting money, or uses of a count card, to a stored-value card, with its voucher row in
// czpzb (fkbz keeps its default "否": a top-up, not an issue).

// The stored-value cards whose chip serial or number begins with the text; bind "sswe" and
// "khkh" to the text followed by "%", and "kbz" to "是".
inline const QString topUpCardLookup =
    QStringLiteral("select * from fkb where (snr like :sswe or khkh like :khkh ) and kbz= :kbz");

struct TopUp {
    QString khkh;
    QString khmc;  // as shown
    QString phone; // as shown; the voucher keeps it in sfzh
    QString klx;   // as shown
    QString skfs;
    double amount = 0;    // credited: money, or uses of a count card
    double cash = 0;      // received; the card's total paid in grows by it
    QDateTime validUntil; // invalid = none
};

struct TopUpDone {
    QString voucherNumber;
    double oldBalance = 0; // stored before the top-up
    double newBalance = 0; // old balance + amount; a period card keeps 0 all the same
};

// The top-up window's refusal of a card reported lost.
inline const QString kTopUpCardLostMessage = QStringLiteral("此卡已挂失!");

// Refuses, before anything is written, an amount or cash that no column can hold, an amount of
// 0 or less at its places (platform/amounts.h), cash below 0 and a period card without a
// valid-until date (it would never expire). Throws UserError.
void checkTopUp(const TopUp& topUp);

// The top-up in one transaction: checks it, locks the card's row and reads its stored balance,
// refuses a card reported lost (kTopUpCardLostMessage), draws the voucher number (left in
// shared.topUpVoucherNumber too), writes the voucher row with the balance before and after,
// and credits the card relative to what it holds: balance + amount (0 for a period card),
// total paid in + cash, the valid-until date as given, and the desk's branch code. Another
// desk working on the card meanwhile waits for it, or it for the other. Throws UserError
// (refused, card gone or lost, or no voucher number left) or DbError; nothing is written then.
TopUpDone topUpCard(Database& db, const TopUp& topUp);
