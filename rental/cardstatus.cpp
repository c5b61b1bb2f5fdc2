/*
 * Builds the query for the card list in fkb and carries out what the operator does to a listed
 * ride: lock, unlock or cancel. The writes share one pattern. A refusal function first judges the
 * row as the list showed it, then the update repeats that state in its where clause, and a count
 * other than one changed row means the card has moved on since. The caller therefore passes the
 * row it displayed, not a freshly read one, or the check loses its point. Cancelling also writes a
 * log row, so it alone opens a transaction here.
 */
#include "rental/cardstatus.h"

#include "platform/db/query.h"
#include "platform/text/typedtext.h"
#include "platform/usererror.h"
#include "rental/fee.h"
#include "rental/riderow.h"
#include "shell/helpers.h"

namespace cardstatus {

namespace {

const QString kAll = QStringLiteral("所有");
const QString kRiding = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

} // namespace

// The statement and the binder test the same three conditions, so each placeholder in the text
// gets a value; a new condition must be added in both places. With klx and paymentMethod at 所有 and
// riding at Idle, only "and sfzy= :sfzy" is appended, and the binder sets the three search texts
// and sfzy to 否. The brackets around the or terms keep the later and conditions applying to the
// whole search.
ListSelect select(const Filter& f) {
    QString statement =
        QStringLiteral("select * from fkb where (khkh like :khkh or khmc like :khmc or tell like :tell ) ");
    if (f.klx != kAll)
        statement += QStringLiteral(" and klx= :klx ");
    if (f.paymentMethod != kAll)
        statement += QStringLiteral(" and zwmc= :zwmc ");
    if (f.riding != Filter::Riding::All)
        statement += QStringLiteral(" and sfzy= :sfzy ");
    statement += QStringLiteral(" order by kssj,khkh ");
    // The filter is captured by value because the binder runs after this function has returned. A
    // search for 138 is bound as 138%, so it matches from the start of the column.
    return {statement, [f](Query& q) {
                const QString prefix = f.search + u'%';
                q.bind(QStringLiteral("khkh"), prefix)
                    .bind(QStringLiteral("khmc"), prefix)
                    .bind(QStringLiteral("tell"), prefix);
                if (f.klx != kAll)
                    q.bind(QStringLiteral("klx"), f.klx);
                if (f.paymentMethod != kAll)
                    q.bind(QStringLiteral("zwmc"), f.paymentMethod);
                if (f.riding != Filter::Riding::All)
                    q.bind(QStringLiteral("sfzy"), f.riding == Filter::Riding::Riding ? kRiding : kNo);
            }};
}

QString lockRefusal(const ListedRide& ride) {
    // Only a running ride can be locked: a card without a ride has nothing to end.
    return ride.sfzy == kRiding ? QString() : kNotRidingLockMessage;
}

// The refusal is tested again here, so a caller that skipped lockRefusal still cannot lock an idle
// card. With a start of 10:00:00, a lock at 09:59:00 is refused and one at 10:00:00 passes.
// Without a valid start the time check is skipped.
void lockRide(Database& db, const ListedRide& ride, const QDateTime& lockTime) {
    const QString refused = lockRefusal(ride);
    if (!refused.isEmpty())
        throw UserError(refused);
    // A lock before the start would end the ride before it began: it could not be settled.
    if (ride.kssj.isValid() && writtenSecondsBetween(ride.kssj, lockTime) < 0)
        throw UserError(kLockBeforeStartMessage);
    // The where clause names the card and the start shown, so a ride started later on the same
    // card is not locked by mistake. Its placeholders are filled by bindStillRiding, which must go
    // with stillRidingFrom.
    Query q(db, QStringLiteral("update fkb set sdsj= :sdsj,sdf= :sdf where khkh= :khkh and") +
                    stillRidingFrom(ride.kssj));
    q.bindDateTime(QStringLiteral("sdsj"), lockTime)
        .bind(QStringLiteral("sdf"), QStringLiteral("是"))
        .bind(QStringLiteral("khkh"), ride.khkh);
    bindStillRiding(q, ride.kssj);
    q.exec();
    if (q.rowsAffected() != 1)
        throw UserError(kRideChangedMessage);
}

// Tests the lock mark and not the ride, so an idle card that still carries a lock passes.
QString unlockRefusal(const ListedRide& ride) {
    return ride.sdf == kNo ? kNotLockedMessage : QString();
}

void unlockRide(Database& db, const ListedRide& ride) {
    const QString refused = unlockRefusal(ride);
    if (!refused.isEmpty())
        throw UserError(refused);
    // A card shown idle may still carry a lock; it is removed while the card stays idle.
    const bool riding = ride.sfzy == kRiding;
    // The condition depends on the state shown: a riding card must still be on the same ride, an
    // idle one must still not be riding. The bind below has to take the same branch, since the two
    // texts use different placeholders.
    Query q(db, QStringLiteral("update fkb set sdsj= :sdsj,sdf= :sdf where khkh= :khkh and") +
                    (riding ? stillRidingFrom(ride.kssj) : QStringLiteral(" sfzy<> :riding ")));
    q.bindNull(QStringLiteral("sdsj"))
        .bind(QStringLiteral("sdf"), kNo)
        .bind(QStringLiteral("khkh"), ride.khkh);
    if (riding)
        bindStillRiding(q, ride.kssj);
    else
        q.bind(QStringLiteral("riding"), kRiding);
    q.exec();
    if (q.rowsAffected() != 1)
        throw UserError(kRideChangedMessage);
}

QString cancelRefusal(const ListedRide& ride) {
    return ride.sfzy == kRiding ? QString() : kNotRidingCancelMessage;
}

namespace {

// Writes the card as read under the row lock, not as listed, so the log holds the values that
// endCancelledRide is about to clear. It must run before that call and in the same transaction.
void logCancel(Database& db, const RideRow& card, const QString& reason, const QString& operatorName,
               const QDateTime& now) {
    Query q(db,
            QStringLiteral("insert into x_qxb(khkh,khmc,klx,kzk,kbz,cx,ye,kssj,snr,bzsm,drq,qxsj,czy)"
                           " values(:khkh,:khmc,:klx,:kzk,:kbz,:cx,:ye,:kssj,:snr,:bzsm,:drq,:qxsj,:czy) "));
    q.bind(QStringLiteral("khkh"), card.khkh)
        .bind(QStringLiteral("khmc"), card.khmc)
        .bind(QStringLiteral("klx"), card.klx)
        .bindNumber(QStringLiteral("kzk"), card.kzk)
        .bind(QStringLiteral("kbz"), card.kbz)
        .bind(QStringLiteral("cx"), card.cx)
        .bindMoney(QStringLiteral("ye"), card.ye)
        .bind(QStringLiteral("kssj"), dateTimeText(card.kssj))
        .bind(QStringLiteral("snr"), card.snr)
        .bind(QStringLiteral("bzsm"), reason)
        .bindDate(QStringLiteral("drq"), now.date())
        .bind(QStringLiteral("qxsj"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .bind(QStringLiteral("czy"), operatorName);
    q.exec();
}

// Idle, without start, running fee or deposit, and without a lock: a lock left behind would
// end the card's next ride at a time before it began.
void endCancelledRide(Database& db, const ListedRide& ride) {
    Query q(db, QStringLiteral("update fkb set sfzy= :sfzy,kssj= :kssj,sc= :sc,yjyj= :yjyj,dqxhje= :dqxhje,"
                               "sdf= :sdf,sdsj= :sdsj where khkh= :khkh and") +
                    stillRidingFrom(ride.kssj));
    q.bind(QStringLiteral("sfzy"), kNo)
        .bindNull(QStringLiteral("kssj"))
        .bindNumber(QStringLiteral("sc"), 0)
        .bindMoney(QStringLiteral("yjyj"), 0)
        .bindMoney(QStringLiteral("dqxhje"), 0)
        .bind(QStringLiteral("sdf"), kNo)
        .bindNull(QStringLiteral("sdsj"))
        .bind(QStringLiteral("khkh"), ride.khkh);
    bindStillRiding(q, ride.kssj);
    q.exec();
    if (q.rowsAffected() != 1)
        throw UserError(kRideChangedMessage);
}

} // namespace

void cancelRideStart(Database& db, const ListedRide& ride, const QString& reason, const QString& operatorName,
                     const QDateTime& now) {
    const QString refused = cancelRefusal(ride);
    if (!refused.isEmpty())
        throw UserError(refused);
    // The reason is checked against its column before the transaction begins, so unsuitable text
    // is turned down without a row being locked.
    checkTypedTexts(db, QStringLiteral("x_qxb"),
                    {{QStringLiteral("取消原因"), reason, QStringLiteral("bzsm")}});
    Transaction t(db);
    t.describe(ride.khkh);
    // The card is locked and compared with the start shown before the log is written. If the card
    // is gone or on another ride, the throw leaves before the commit.
    const std::optional<RideRow> card = lockRideRow(db, ride.khkh);
    if (!card || !card->ridesFrom(ride.kssj))
        throw UserError(kRideChangedMessage);
    logCancel(db, *card, reason, operatorName, now);
    endCancelledRide(db, ride);
    t.commit();
}

QByteArray renterPhoto(Database& db, const QString& sfzh) {
    if (sfzh.isEmpty())
        return {}; // a member ride has no renter
    // Sorting by iid downwards puts the latest row first, and only that row is read.
    Query q(db, QStringLiteral("select * from x_xhtpb where sfzh= :sfzh order by iid desc"));
    q.bind(QStringLiteral("sfzh"), sfzh);
    q.exec();
    return q.next() ? q.bytes(QStringLiteral("tp")) : QByteArray();
}

} // namespace cardstatus
