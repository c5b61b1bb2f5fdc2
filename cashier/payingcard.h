#pragma once

#include "cashier/billrecords.h"
#include "platform/db/database.h"

#include <optional>

// The member card that pays a station bill, at the checkout and at the later payment of an
// arrears bill: looked up, its password checked, locked and debited by the same rules.
// Refusals throw UserError (nothing written), failures of the database DbError.
namespace payingcard {

struct Card : billrecords::PayingCard {
    QString mm; // the password's hash
    bool sfymm = false;
};

// The card with its type's discount, points rate and password rule; nullopt when there is no
// such card. `locked`: its row stays locked until the transaction ends.
std::optional<Card> read(Database& db, const QString& khkh, bool locked);

// Before the transaction: the card exists and, when its type asks for one, the password
// matches. Its slow hash is not worked out while the bill's rows are locked.
void checkPassword(Database& db, const QString& khkh, const QString& password);

// The paying card, locked: it must exist, not be lost, be of the mode's kind (stored value
// for the stored-value mode, none for the other card mode), and a count card, whose balance
// counts uses, pays no money.
Card lock(Database& db, const QString& khkh, int mode);

// The card pays the result's net amount in the card mode: the stored value is debited (the
// result keeps the balances before and after) and the points of the `earning` lines are booked.
void charge(Database& db, checkout::Result& result, const QList<billlines::BillLine>& earning,
            const billlines::ItemRuleMap& rules, const Card& card, int mode, const QString& operatorName,
            const QDate& day);

// Debits the stored value with the one amount charged, relative to the balance stored, and
// only while the balance covers it.
void debit(Database& db, const QString& khkh, double amount);

bool validRate(double rate); // above 0 and at most 10

// Why a card of that kind (kbz) cannot pay in the card mode; empty when it can.
QString kindRefusal(int mode, const QString& kbz);

} // namespace payingcard
