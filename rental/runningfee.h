#pragma once

#include "platform/db/database.h"
#include "rental/timingmode.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The fee a running ride has cost so far, as the card status list shows it (fkb.dqxhje, with
// its minutes in fkb.sc). It differs from the settlement's fee (fee.h) on purpose: the ladder
// takes the exact minutes of the whole ride (30 minutes 20 seconds is past the first half
// hour), the discount comes before the vehicles, no goods are added and nothing is rounded
// after the step price. A ride beyond step 49 of the ladder is priced by whole days, as the
// settlement prices it.

// The values of a card row that its running fee depends on.
struct RunningRide {
    QDateTime kssj;  // invalid: no start
    QString sdf;     // "否" = not locked; any other value = locked at sdsj
    QDateTime sdsj;  // invalid when empty or unreadable
    double kzk = 10; // discount in tenths
    double xhrs = 1; // vehicles (people)
};

struct RunningFee {
    qint64 minutes = 0; // what sc keeps: whole minutes of the ride; in the per-minute mode past
                        // the grace minutes, the minutes charged
    double fee = 0;
};

// The running fee at `now` (a locked ride at its lock time). nullopt when the ride cannot be
// priced: no start, locked without a readable lock time, or an end before the start.
std::optional<RunningFee> runningFee(const TimingMode& mode, const RunningRide& ride, const QDateTime& now);

// Prices every riding card (sfzy "是") at `now` and stores its fee and minutes, in one
// transaction, the cards in the order of their numbers. A card that cannot be priced gets
// neither (both emptied), so its row shows without a fee; the others are priced all the same.
// A card settled, cancelled or moved at another desk meanwhile is left as that desk left it.
// Throws DbError, having stored nothing.
void recomputeRunningFees(Database& db, const QDateTime& now);
