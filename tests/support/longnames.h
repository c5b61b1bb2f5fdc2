#pragma once

#include <QString>

class Database;

// Names as long as their columns hold (Database::textLength), for the tests that keep every
// window on the screen with them. The names are of wide Chinese characters, each ending in 尾
// so that a cut end shows in a picture.
namespace longnames {

// A name of `length` characters.
QString text(int length);
// The longest name the column of the main database holds.
QString of(Database& db, const QString& table, const QString& column);

// One row at full length in every list of names the windows offer: a card type without a
// stored value (its cards name a charging item, as a 临时卡's do), a charging item with its
// timing mode, an operator, a waiter, a signing unit, a free station, a fee item with its
// categories and stock row, the station cashier's pick lists, a package, a lendable item and
// a goods item. Throws DbError.
void add(Database& db);

} // namespace longnames
