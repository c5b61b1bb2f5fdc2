#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <optional>

// Moving an open bill between stations: merging an occupied station's open lines onto another
// occupied station (合并餐台), and moving an occupied station's bill and occupation to a free one
// (换餐台). Each runs in one transaction that reads both stations again, locked, and refuses
// when either is no longer as its list showed it. Refusals throw UserError (nothing written),
// failures of the database DbError.
namespace stationmoves {

// A station as the window listed it.
struct Listed {
    QString fjh, fjmc, fjzt, zdlsh;
};

// The stations in the state, in iid order.
QList<Listed> listed(Database& db, const QString& state);
// The first station listed under the name; nullopt when none is.
std::optional<Listed> byName(const QList<Listed>& stations, const QString& fjmc);

// The sum of the station's open lines before discount.
double openTotal(Database& db, const QString& fjh);

// The source's open lines join the target's bill (its serial, manual number and waiter) with
// the source's guest count, which becomes the target's; the target stays occupied and the
// source is free.
void mergeStations(Database& db, const Listed& source, const Listed& target);

// The source's open lines and its occupation (waiter, serial, manual number, guests, day and
// start) go to the free target, which becomes occupied; the source is free. True when open
// lines were moved.
bool changeStation(Database& db, const Listed& source, const Listed& target);

inline const QString kSameStationMessage = QStringLiteral("两个餐台号相同不能合并！");
inline const QString kChangedMessage =
    QStringLiteral("餐台的状态已经变动（可能在其他收银台），请重新打开此窗口！");

} // namespace stationmoves
