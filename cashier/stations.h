#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

// The stations (餐台) of the station cashier, table ftb. A station is free ("空闲"),
// occupied by an open bill ("占用") or reserved ("预订"). Every function throws DbError when
// the database fails and UserError (its text for the operator) when it refuses; nothing is
// written then.
namespace stations {

inline const QString freeState = QStringLiteral("空闲");
inline const QString occupiedState = QStringLiteral("占用");
inline const QString reservedState = QStringLiteral("预订");

// The letters a batch of station numbers may begin with: A to Z without L.
QStringList numberLetters();

// A batch of stations: numbers from..to as typed, optionally after a letter (the number then
// padded with zeros to the width typed in `from`), all of one type.
struct Batch {
    QString from;
    QString to;
    QString type;
    QString letter; // empty: digits only
};

// The most stations one batch makes.
inline constexpr int maxBatch = 10000;

// The station numbers of a batch, in ascending order. Refuses an incomplete batch, numbers
// that are not whole numbers, an end below the start, with a letter more than 4 digits, and
// more than maxBatch stations.
QStringList batchNumbers(const Batch& batch);

// Adds the stations of the batch that do not exist yet, in one transaction: a number, or the
// name it would get ("A01 大厅"), that a station has already is skipped. Returns the numbers
// added.
QStringList generate(Database& db, const Batch& batch);

// Deletes a station and renumbers the rest. An occupied or reserved station is refused: its
// open bill or its reservation would be left without it.
void deleteStation(Database& db, qint64 iid);

// Deletes every station, unless one is occupied or reserved: then none.
void clearAll(Database& db);

} // namespace stations
