#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Temporary cards (other cards: no stored value, a fixed charging item) issued for a whole
// range of card numbers at once, and their purge by issue date. A batch card has no name
// but its number, no password, discount 10, its number as chip serial, and a loss-register
// row that carries the batch date in drq: that row is what tells it from a card issued singly.

struct CardBatch {
    QString klx;
    QString cx;    // the charging item; empty = none
    QString first; // card numbers as typed: digits, both of one length
    QString last;
    QDate date; // the issue date; invalid = none given
    QString operatorName;
    QString branch; // fd
};

// The most cards one batch issues: a mistyped number must not fill the database.
inline constexpr int kMostCardsInABatch = 100000;

// The card types a batch may issue: all but the six built-in ones, in list order.
QStringList batchCardTypes(Database& db);

// The card numbers from first to last, counted as decimal text of their common length
// (leading zeros kept, as wide as the column allows). Refuses, in this order, each with its
// message: no type, no date, no first or last number, a number longer than the card number's
// column holds (textTooLongMessage), numbers of different lengths, numbers
// that are not digits, a last number below the first, more than kMostCardsInABatch cards.
// Throws UserError.
QStringList batchCardNumbers(const Database& db, const CardBatch& batch);

// Issues the batch in one transaction, after any issue running at another desk: every card
// with its loss-register row and its issue voucher, or none. Refuses a batch of a built-in
// type, and one whose numbers include a card number already issued or another card's chip
// serial, naming the first of them. Returns the cards issued. Throws UserError or DbError;
// nothing is written then.
int issueTemporaryCardBatch(Database& db, const CardBatch& batch);

// The batch-issued cards whose issue date lies from `from` to `to`, by number.
QStringList batchCards(Database& db, const QDate& from, const QDate& to);

// Deletes those cards in one transaction, with their loss-register rows and issue vouchers;
// cards issued singly on those days stay. Refuses, naming it, a card that is out on a ride
// (its deposit and fee are still to be settled). Returns the cards deleted. Throws UserError
// or DbError; nothing is deleted then.
int purgeIssuedCardsByDate(Database& db, const QDate& from, const QDate& to);
