#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <optional>

class Query;

// A card's ride as the operations on a shown ride read it (the vehicle change, the lock, the
// unlock and the cancel of the card status list): the card row locked until the transaction
// ends, so that the ride cannot end or move at another desk meanwhile.
struct RideRow {
    QString khkh, khmc, klx, kbz, cx, snr, bzsm;
    QString sfzy; // "是" = riding
    QString sdf;  // "否" = not locked
    QString czy;  // the operator who started the ride
    QString xmz, sfzhz, lxdh, zwmc;
    double kzk = 0, ye = 0, yjyj = 0, xhrs = 0, dqxhje = 0, sc = 0;
    QDateTime kssj, sdsj, yjrq; // invalid when empty

    bool riding() const { return sfzy == QStringLiteral("是"); }
    // The ride shown is still the card's: it rides, from the same start (compared in whole
    // seconds as written; a ride shown without a start still has none).
    bool ridesFrom(const QDateTime& shownStart) const;
};

// Reads and locks the card (select ... for update inside the caller's transaction); nullopt
// when there is no such card.
std::optional<RideRow> lockRideRow(Database& db, const QString& khkh);

// The condition of a write that acts on the ride shown only: "sfzy= :riding and kssj= :shown"
// (or "kssj is null" for a ride shown without a start), to follow a "where khkh= :khkh and".
// bindStillRiding binds its values.
QString stillRidingFrom(const QDateTime& shownStart);
void bindStillRiding(Query& q, const QDateTime& shownStart);
