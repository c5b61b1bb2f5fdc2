#pragma once

#include "platform/db/query.h"

// The card rows of the card-type tests: a card of a type with its own discount, and the
// discount read back (-1 when there is no such card).
inline void addCardOfType(Database& db, const QString& khkh, const QString& klx, double kzk) {
    Query q(db, "insert into fkb(khkh,klx,kzk) values(:khkh,:klx,:kzk)");
    q.bind("khkh", khkh).bind("klx", klx).bindNumber("kzk", kzk);
    q.exec();
}

inline double cardDiscount(Database& db, const QString& khkh) {
    Query q(db, "select kzk from fkb where khkh= :khkh");
    q.bind("khkh", khkh);
    q.exec();
    return q.next() ? q.number("kzk") : -1;
}
