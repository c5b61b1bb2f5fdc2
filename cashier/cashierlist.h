#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

// The cashier list: the occupied stations waiting to be picked (dxjzfjb), the stations picked
// for the next checkout (zbjzfjb) and the work lines of the picked stations (ftjzmxlsb) with
// the room-time fee of the stations that charge for time. These are single tables of the
// database, the same for every desk: the list is meant to be worked at one desk at a time.
// Every function throws DbError when the database fails and UserError (its text for the
// operator) when it refuses; nothing is written then.
namespace cashierlist {

// The item name that marks a room-time fee line.
inline const QString roomFeeItem = QStringLiteral("包厢费用");

// A room-time fee and how its line shows it.
struct RoomFee {
    double fee = 0;
    double quantity = 1;  // sl
    double unitPrice = 0; // yfhdj
    QString time;         // xhsj
};

// The fee of a pick: the base fee covers the first 120 minutes; each whole hour after them
// adds the hourly fee (a started hour is free). Times are taken in whole seconds; a station
// without a start time has used none.
RoomFee roomTimeFee(const QDateTime& start, const QDateTime& now, double baseFee, double hourlyFee);

// The fee of the grace pick: the hours used, each whole hour charged, and the rest charged as
// a whole hour when it is more than `fullHourMinutes`, else as half an hour. Whole days count.
RoomFee graceFee(const QDateTime& start, const QDateTime& now, double hourlyFee, int fullHourMinutes);

// Empties the waiting list and lists every occupied station that is not picked, once.
void rebuildWaitingList(Database& db);

enum class FeeRule { Hours, Grace };

// Picks a station for the checkout, in one transaction: it must still be occupied and not yet
// picked; its open lines are copied whole into the work lines, a station that charges for time
// gets its room-time fee line (unless its lines hold one; none when the fee is 0), and the work
// lines are numbered again (by station and id; the grace pick by id). The station leaves the
// waiting list.
void pickStation(Database& db, const QString& fjh, FeeRule rule, const QString& operatorName,
                 const QDateTime& now, int fullHourMinutes = 45);

// Puts a picked station back on the waiting list and drops its work lines, fee line included.
void unpickStation(Database& db, const QString& fjh);

// The sum of the work lines' amounts before discount.
double workTotal(Database& db);

// Whether the waiting list holds the station number; its name when it does.
bool waitingStation(Database& db, const QString& fjh, QString* fjmc = nullptr);

} // namespace cashierlist
