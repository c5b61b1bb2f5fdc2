/*
 * Rewrites the open lines (ftxhmxlsb) and the station rows (ftb) so that a bill ends up at another
 * station. Both moves take the same path: open a transaction, lock and compare the two stations,
 * update the lines, update the target, free the source, commit. What they write comes from the
 * rows read under the lock and not from the window's older copy, which serves only to find the
 * rows and to detect a change.
 */
#include "cashier/stationmoves.h"

#include "cashier/stations.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

namespace stationmoves {

namespace {

// A station's row as it stands, locked.
struct Row {
    // fjzt and zdlsh are compared with the listed copy; the other values are here because a move
    // writes them to the lines or to the target.
    QString fjh, fjmc, fjzt, zdlsh, sgdh, fwy;
    qint64 xhrs = 0;
    QDateTime rq, djsj;
};

// The state alone would not be enough. If a station was listed as occupied with serial A, then
// settled and occupied again with serial B, its state matches but its serial does not, and the
// move is refused. A row that is gone gets the same message.
Row lockOne(Database& db, const Listed& listed) {
    Query q(db, QStringLiteral("select fjh,fjmc,fjzt,zdlsh,sgdh,fwy,xhrs,rq,djsj from ftb where fjh= :fjh"),
            Query::ForUpdate);
    q.bind(QStringLiteral("fjh"), listed.fjh).exec();
    if (!q.next())
        throw UserError(kChangedMessage);
    Row r{q.text(QStringLiteral("fjh")),  q.text(QStringLiteral("fjmc")), q.text(QStringLiteral("fjzt")),
          q.text(QStringLiteral("zdlsh")), q.text(QStringLiteral("sgdh")), q.text(QStringLiteral("fwy")),
          q.integer(QStringLiteral("xhrs")), q.dateTime(QStringLiteral("rq")), q.dateTime(QStringLiteral("djsj"))};
    if (r.fjzt != listed.fjzt || r.zdlsh != listed.zdlsh)
        throw UserError(kChangedMessage);
    return r;
}

// Both stations, locked in the order of their numbers (two desks never wait for each other in
// a circle); each must still be as it was listed.
std::pair<Row, Row> lockBoth(Database& db, const Listed& source, const Listed& target) {
    // The comparison ignores case, so "A1" and "a1" count as one station. Without this check a
    // move onto itself would end with freeSource() clearing the station it had just filled.
    if (source.fjh.compare(target.fjh, Qt::CaseInsensitive) == 0)
        throw UserError(kSameStationMessage);
    // The order is that of text, so "10" comes before "9"; what matters is that every move uses
    // the same one. Merging 2 onto 5 and 5 onto 2 both lock 2 first. The pair returned is source
    // first in either case.
    if (source.fjh < target.fjh) {
        Row s = lockOne(db, source);
        return {s, lockOne(db, target)};
    }
    Row t = lockOne(db, target);
    return {lockOne(db, source), t};
}

// Only the state, guests, waiter and the two bill numbers are reset; rq and djsj keep their
// values. The callers still hold the old values in their Row.
void freeSource(Database& db, const Row& source) {
    Query q(db, QStringLiteral("update ftb set fjzt= :free,xhrs=0,fwy= :empty1,zdlsh= :empty2,sgdh= :empty3 "
                               "where fjh= :fjh"));
    q.bind(QStringLiteral("free"), stations::freeState)
        .bind(QStringLiteral("empty1"), QString())
        .bind(QStringLiteral("empty2"), QString())
        .bind(QStringLiteral("empty3"), QString())
        .bind(QStringLiteral("fjh"), source.fjh)
        .exec();
}

} // namespace

QList<Listed> listed(Database& db, const QString& state) {
    Query q(db, QStringLiteral("select fjh,fjmc,fjzt,zdlsh from ftb where fjzt= :fjzt order by iid"));
    q.bind(QStringLiteral("fjzt"), state).exec();
    QList<Listed> stations;
    while (q.next())
        stations.append({q.text(QStringLiteral("fjh")), q.text(QStringLiteral("fjmc")),
                         q.text(QStringLiteral("fjzt")), q.text(QStringLiteral("zdlsh"))});
    return stations;
}

std::optional<Listed> byName(const QList<Listed>& stations, const QString& fjmc) {
    for (const Listed& s : stations)
        if (s.fjmc == fjmc)
            return s;
    return std::nullopt;
}

double openTotal(Database& db, const QString& fjh) {
    Query q(db, QStringLiteral("select sum(xsje) as expr1000 from ftxhmxlsb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), fjh).exec();
    return q.next() ? q.number(QStringLiteral("expr1000")) : 0;
}

// The target's own lines are not touched, as the update selects by the source's number. With 3
// guests at the source and 4 at the target, the moved lines and the target's row both end with 3.
void mergeStations(Database& db, const Listed& source, const Listed& target) {
    Transaction t(db);
    const auto [from, onto] = lockBoth(db, source, target);
    // The lines join the target's bill as its station holds it, whether or not it has lines.
    Query lines(db, QStringLiteral("update ftxhmxlsb set reallsh= :reallsh,zdlsh= :zdlsh,sgdh= :sgdh,fjh= :to,"
                                   "fwy= :fwy,fjmc= :fjmc,rs= :rs where fjh= :from"));
    lines.bind(QStringLiteral("reallsh"), onto.zdlsh)
        .bind(QStringLiteral("zdlsh"), onto.zdlsh)
        .bind(QStringLiteral("sgdh"), onto.sgdh)
        .bind(QStringLiteral("to"), onto.fjh)
        .bind(QStringLiteral("fwy"), onto.fwy)
        .bind(QStringLiteral("fjmc"), onto.fjmc)
        .bindInt(QStringLiteral("rs"), from.xhrs)
        .bind(QStringLiteral("from"), from.fjh)
        .exec();
    Query guests(db, QStringLiteral("update ftb set xhrs= :xhrs,fjzt= :occupied where fjh= :fjh"));
    guests.bindInt(QStringLiteral("xhrs"), from.xhrs)
        .bind(QStringLiteral("occupied"), stations::occupiedState)
        .bind(QStringLiteral("fjh"), onto.fjh)
        .exec();
    freeSource(db, from);
    t.commit();
}

// The locked check proves that the target is still as listed, not that it is free; that depends on
// the caller having listed the free stations. The lines keep their serials, because the bill stays
// the same and only its place changes.
bool changeStation(Database& db, const Listed& source, const Listed& target) {
    Transaction t(db);
    const auto [from, to] = lockBoth(db, source, target);
    Query lines(db, QStringLiteral("update ftxhmxlsb set fjh= :to,fjmc= :fjmc where fjh= :from"));
    lines.bind(QStringLiteral("to"), to.fjh)
        .bind(QStringLiteral("fjmc"), to.fjmc)
        .bind(QStringLiteral("from"), from.fjh)
        .exec();
    // This affects only the return value: a station without open lines still hands over its
    // occupation.
    const bool moved = lines.rowsAffected() > 0;
    Query occupy(db, QStringLiteral("update ftb set fjzt= :occupied,fwy= :fwy,zdlsh= :zdlsh,sgdh= :sgdh,"
                                    "xhrs= :xhrs,rq= :rq,djsj= :djsj where fjh= :fjh"));
    occupy.bind(QStringLiteral("occupied"), stations::occupiedState)
        .bind(QStringLiteral("fwy"), from.fwy)
        .bind(QStringLiteral("zdlsh"), from.zdlsh)
        .bind(QStringLiteral("sgdh"), from.sgdh)
        .bindInt(QStringLiteral("xhrs"), from.xhrs);
    // A date that was not valid when read is written as null, so the target does not keep the day
    // or start of an earlier occupation. The statement runs only after both dates and the station
    // number are bound.
    if (from.rq.isValid())
        occupy.bindDateTime(QStringLiteral("rq"), from.rq);
    else
        occupy.bindNull(QStringLiteral("rq"));
    if (from.djsj.isValid())
        occupy.bindDateTime(QStringLiteral("djsj"), from.djsj);
    else
        occupy.bindNull(QStringLiteral("djsj"));
    occupy.bind(QStringLiteral("fjh"), to.fjh).exec();
    freeSource(db, from);
    t.commit();
    return moved;
}

} // namespace stationmoves
