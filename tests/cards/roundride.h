#pragma once

#include "platform/db/query.h"
#include "rental/settlement.h"

#include <QDateTime>

// The member ride of card C1 (张三, 会员卡) that a two-desk test settles in each round while
// the other desk works on the card: it starts a minute later every round, lasts an hour and
// costs 5 from the stored value.
namespace roundride {

// The card's type earns points: 10 % of what its rides cost, 0.5 a ride.
inline void earnPoints(Database& db) {
    Query rate(db, "update fyklxb set jfl= :jfl where klx= :klx");
    rate.bindNumber("jfl", 10).bind("klx", "会员卡");
    rate.exec();
}

inline QDateTime start(int round) {
    return QDateTime(QDate(2026, 12, 16), QTime(8, 0)).addSecs(60 * round);
}

// Before the round, while both desks wait: the card rides from the round's start.
inline void begin(Database& db, int round) {
    Query riding(db, "update fkb set sfzy= :y,kssj= :s where khkh= :k");
    riding.bind("y", "是").bindDateTime("s", start(round)).bind("k", "C1");
    riding.exec();
}

// The settlement at a desk; a desk that comes second is told (UserError).
inline SettlementResult settle(Database& desk, int round) {
    MemberSettlementInput ride;
    ride.khkh = "C1";
    ride.khmc = "张三";
    ride.klx = "会员卡";
    ride.sflb = "自行车";
    ride.hours = 1;
    ride.timeFee = ride.discounted = ride.total = 5;
    ride.balanceShown = 100000;
    ride.shownStart = start(round);
    ride.end = start(round).addSecs(3600);
    return settleMemberRide(desk, ride, "张三", ride.end);
}

} // namespace roundride
