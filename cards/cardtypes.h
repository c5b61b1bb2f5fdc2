#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <optional>

// The card types that carry rules of their own, matched everywhere as exact text. Every
// other type behaves as its fyklxb row says.
namespace cardtypes {
inline const QString count = QStringLiteral("次数卡");    // the balance counts uses
inline const QString year = QStringLiteral("年卡");       // period cards: valid for 12, 6, 3
inline const QString halfYear = QStringLiteral("半年卡"); // or 1 months; no stored balance
inline const QString quarter = QStringLiteral("季卡");
inline const QString month = QStringLiteral("月卡");
inline const QString member = QStringLiteral("会员卡"); // the ordinary member type

// The six, in the order a new database lists them.
QStringList builtIn();
// Months of validity of a period type; 0 for any other type.
int periodMonths(const QString& klx);
inline bool isPeriod(const QString& klx) {
    return periodMonths(klx) > 0;
}

// The seed rows of a new database: the six built-in types, stored-value and asking for
// the card password, no discount and no points.
void seedBuiltInTypes(Database& db);
} // namespace cardtypes

// A card type's row: what a card copies from it or is told by it.
struct CardTypeRow {
    QString klx;
    double zk = 10;     // an empty discount is no discount
    double jfl = 0;     // points rate in percent; empty is none
    bool sfymm = false; // the card asks for its password
    bool sfczk = false; // stored-value (member) card
};
// The type of that name; nullopt when there is none. Of two rows of one name (the name is
// unique only by the grid's save check) the first in list order counts. Throws DbError.
std::optional<CardTypeRow> readCardType(Database& db, const QString& klx);
// Whether the type asks for the card password; a type without a row asks none.
bool typeAsksPassword(Database& db, const QString& klx);

// The turn of every writer of card numbers and chip serials (issue, batch issue, reissue,
// card-data change): the card types' rows, locked in one order (klx, iid) until the
// transaction ends. On PostgreSQL a second desk waits here until the first commits, so that
// its checks see the first one's cards (a chip serial has no key of its own); on SQLite the
// transaction holds the write lock already. Must run inside a transaction. Throws DbError.
void takeCardIssueTurn(Database& db);

// Copies every type's discount into the issued cards of that type, all or nothing. A type
// whose discount is empty counts as no discount (10). Cards of a type that no longer exists
// keep their discount. The types are locked while the push runs. Throws DbError; nothing is
// changed then.
void pushTypeDiscounts(Database& db);
