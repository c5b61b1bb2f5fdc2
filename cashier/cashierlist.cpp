/*
 * Moves stations between the waiting list and the picked list and keeps the work lines of the
 * picked ones in step. Picking locks the station, copies its open lines, may add a computed
 * room-time fee line, numbers the work lines anew and takes the station off the waiting list;
 * unpicking removes the lines and lists the station as waiting again. The state lives in database
 * tables, not in memory, so each of these changes runs in one transaction. The two fee functions
 * are plain arithmetic and touch no table.
 */
#include "cashier/cashierlist.h"

#include "cashier/billlines.h"
#include "cashier/stations.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

#include <cmath>

namespace cashierlist {

namespace {

// Minutes between two times taken in whole seconds; none before the start, none without one.
double elapsedMinutes(const QDateTime& start, const QDateTime& now) {
    if (!start.isValid() || !now.isValid())
        return 0;
    const qint64 seconds = start.secsTo(now);
    // Dividing by 60.0 keeps the part of a minute: 7230 seconds give 120.5.
    return seconds > 0 ? seconds / 60.0 : 0;
}

// The answer holds only while the caller has the station's ftb row locked, as pickStation does;
// without the lock another desk could pick the station between this count and the insert.
bool pickedAlready(Database& db, const QString& fjh) {
    Query q(db, QStringLiteral("select count(*) as expr1000 from zbjzfjb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), fjh).exec();
    return q.next() && q.integer(QStringLiteral("expr1000")) > 0;
}

// Looks at the work lines, so pickStation asks only after it has copied the open lines; a fee line
// that came with them then counts too.
bool holdsFeeLine(Database& db, const QString& fjh) {
    Query q(db, QStringLiteral("select count(*) as expr1000 from ftjzmxlsb where fjh= :fjh and xmmc= :xmmc"));
    q.bind(QStringLiteral("fjh"), fjh).bind(QStringLiteral("xmmc"), roomFeeItem).exec();
    return q.next() && q.integer(QStringLiteral("expr1000")) > 0;
}

// A fee line has no open line: it takes an id below every id of the work lines and below 0,
// which no open line has, so that the checkout never takes it for one.
qint64 feeLineId(Database& db) {
    Query q(db, QStringLiteral("select min(iid) as expr1000 from ftjzmxlsb"));
    q.exec();
    const qint64 lowest = q.next() ? q.integer(QStringLiteral("expr1000")) : 0;
    // A lowest id of 57 gives -1; when a fee line with -1 is there already, the next one gets -2.
    return std::min<qint64>(lowest, 0) - 1;
}

void insertFeeLine(Database& db, const Query& station, const RoomFee& fee, const QString& operatorName,
                   const QDateTime& now) {
    billlines::BillLine l;
    l.iid = feeLineId(db);
    l.fjh = station.text(QStringLiteral("fjh"));
    l.fjmc = station.text(QStringLiteral("fjmc"));
    l.zdlsh = l.reallsh = station.text(QStringLiteral("zdlsh"));
    l.sgdh = station.text(QStringLiteral("sgdh"));
    l.rs = int(station.integer(QStringLiteral("xhrs")));
    l.djsj = station.dateTime(QStringLiteral("djsj"));
    l.djrq = station.dateTime(QStringLiteral("rq"));
    l.czy = l.jzr = operatorName;
    l.xmmc = l.xmmcbz = l.xl = roomFeeItem;
    l.pyjsm = QStringLiteral("bxfy");
    l.sl = fee.quantity;
    l.yfhdj = fee.unitPrice;
    // The line starts undiscounted, so both amounts are the fee; checkoutBill prices the work
    // lines again.
    l.xsje = l.zkhje = fee.fee;
    l.zkd = 10;
    l.zkdj = 0;
    l.fwy = station.text(QStringLiteral("fwy"));
    l.dyf = QStringLiteral("否");
    l.dw = QStringLiteral("小时");
    l.dl = QStringLiteral("其它");
    l.jzsj = now;
    l.xhsj = fee.time;
    Query q(db, billlines::insertStatement("ftjzmxlsb"));
    billlines::bind(q, l);
    // Set after billlines::bind, so that null is the last value given to hbbz before the insert
    // runs.
    q.bindNull(QStringLiteral("hbbz"));
    q.exec();
}

// Gives each line the count of lines that sort at or before it. For the lines A/-1, A/5 and B/3
// (station/iid) the hours rule numbers them 1, 2, 3; the grace rule goes by iid alone and gives
// A/-1 1, B/3 2 and A/5 3. A fee line added here has a negative id and so comes before the copied
// lines of its station.
void renumber(Database& db, FeeRule rule) {
    Query q(db, rule == FeeRule::Hours
                    ? QStringLiteral("update ftjzmxlsb set xh=(select count(*) from ftjzmxlsb b where "
                                     "b.fjh<ftjzmxlsb.fjh or (b.fjh=ftjzmxlsb.fjh and b.iid<=ftjzmxlsb.iid))")
                    : QStringLiteral("update ftjzmxlsb set xh=(select count(*) from ftjzmxlsb b where "
                                     "b.iid<=ftjzmxlsb.iid)"));
    q.exec();
}

} // namespace

RoomFee roomTimeFee(const QDateTime& start, const QDateTime& now, double baseFee, double hourlyFee) {
    const double minutes = elapsedMinutes(start, now);
    RoomFee fee;
    if (minutes <= 120) {
        fee.fee = fee.unitPrice = roundMoney(baseFee);
        fee.time = QStringLiteral("0");
        return fee;
    }
    // With a base fee of 50 and an hourly fee of 20, 250 minutes leave 130 beyond the first 120;
    // the integer division makes that 2 whole hours, so the fee is 90 and the time shown is 130.
    const qint64 beyond = qint64(std::floor(minutes - 120));
    fee.fee = fee.unitPrice = roundMoney(baseFee + roundMoney(double(beyond / 60) * hourlyFee));
    fee.time = QString::number(beyond);
    return fee;
}

RoomFee graceFee(const QDateTime& start, const QDateTime& now, double hourlyFee, int fullHourMinutes) {
    const qint64 seconds = start.isValid() && now.isValid() ? std::max<qint64>(start.secsTo(now), 0) : 0;
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    RoomFee fee;
    // With a limit of 45, 2 hours 50 minutes make 3 and 2 hours 45 minutes make 2.5, as the limit
    // itself is not above the limit. The half hour is added even when no minutes are left over, so
    // the quantity is at least 0.5.
    fee.quantity = double(hours) + (minutes % 60 > fullHourMinutes ? 1 : 0.5);
    fee.unitPrice = roundMoney(hourlyFee);
    fee.fee = roundMoney(hourlyFee * fee.quantity);
    fee.time = QStringLiteral("%1:%2:%3")
                   .arg(hours, 2, 10, QChar(u'0'))
                   .arg(minutes % 60, 2, 10, QChar(u'0'))
                   .arg(seconds % 60, 2, 10, QChar(u'0'));
    return fee;
}

void rebuildWaitingList(Database& db) {
    Transaction t(db);
    // The occupied stations stay as read while the list is made.
    Query occupied(db, QStringLiteral("select fjh from ftb where fjzt= :fjzt order by iid"),
                   Query::ForUpdate);
    occupied.bind(QStringLiteral("fjzt"), stations::occupiedState).exec();
    // Emptying and filling share the transaction, so a failure between them leaves the old list in
    // place.
    Query(db, QStringLiteral("delete from dxjzfjb")).exec();
    Query q(db, QStringLiteral("insert into dxjzfjb(fjh,fjmc) select fjh,fjmc from ftb where fjzt= :fjzt and "
                               "not exists (select 1 from zbjzfjb z where z.fjh=ftb.fjh) order by iid"));
    q.bind(QStringLiteral("fjzt"), stations::occupiedState).exec();
    t.commit();
}

void pickStation(Database& db, const QString& fjh, FeeRule rule, const QString& operatorName,
                 const QDateTime& now, int fullHourMinutes) {
    Transaction t(db);
    // The station is locked first: a desk that picks it at the same moment waits, then finds
    // it picked.
    Query station(db, QStringLiteral("select * from ftb where fjh= :fjh"), Query::ForUpdate);
    station.bind(QStringLiteral("fjh"), fjh).exec();
    // The state is read again under the lock, because the station may have been settled since the
    // waiting list was built.
    if (!station.next() || station.text(QStringLiteral("fjzt")) != stations::occupiedState)
        throw UserError(
            QStringLiteral("餐台%1已不是占用状态（可能已在其他收银台结帐），不能选择！").arg(fjh));
    if (pickedAlready(db, fjh))
        throw UserError(QStringLiteral("餐台%1已经在准备结帐台号中！").arg(fjh));

    Query picked(db, QStringLiteral("insert into zbjzfjb(fjh,fjmc) values(:fjh,:fjmc)"));
    picked.bind(QStringLiteral("fjh"), station.text(QStringLiteral("fjh")))
        .bind(QStringLiteral("fjmc"), station.text(QStringLiteral("fjmc")))
        .exec();
    // Both %1 take the same column list, so source and target columns match. The checkout later
    // finds the open lines by the iid and fjh of these copies.
    Query copy(
        db, QStringLiteral("insert into ftjzmxlsb(%1) select %1 from ftxhmxlsb where fjh= :fjh order by iid")
                .arg(billlines::columns));
    copy.bind(QStringLiteral("fjh"), fjh).exec();

    if (station.flag(QStringLiteral("sfjf")) && !holdsFeeLine(db, fjh)) {
        const QDateTime start = station.dateTime(QStringLiteral("djsj"));
        // The hours rule takes bxlfy as the base fee and bxfy as the hourly fee; the grace rule
        // has no base fee and uses bxfy alone.
        const RoomFee fee =
            rule == FeeRule::Hours
                ? roomTimeFee(start, now, station.number(QStringLiteral("bxlfy")),
                              station.number(QStringLiteral("bxfy")))
                : graceFee(start, now, station.number(QStringLiteral("bxfy")), fullHourMinutes);
        if (fee.fee > 0)
            insertFeeLine(db, station, fee, operatorName, now);
    }
    // Comes after the copy and the fee line, since both change the order; it renumbers the lines
    // of the other picked stations as well.
    renumber(db, rule);
    Query waiting(db, QStringLiteral("delete from dxjzfjb where fjh= :fjh"));
    waiting.bind(QStringLiteral("fjh"), fjh).exec();
    t.commit();
}

void unpickStation(Database& db, const QString& fjh) {
    Transaction t(db);
    Query picked(db, QStringLiteral("select fjh,fjmc from zbjzfjb where fjh= :fjh"), Query::ForUpdate);
    picked.bind(QStringLiteral("fjh"), fjh).exec();
    // A station that is not picked is no error: the call ends before any write, so repeating it
    // does not list the station twice.
    if (!picked.next())
        return;
    Query lines(db, QStringLiteral("delete from ftjzmxlsb where fjh= :fjh"));
    lines.bind(QStringLiteral("fjh"), fjh).exec();
    Query waiting(db, QStringLiteral("insert into dxjzfjb(fjh,fjmc) values(:fjh,:fjmc)"));
    waiting.bind(QStringLiteral("fjh"), picked.text(QStringLiteral("fjh")))
        .bind(QStringLiteral("fjmc"), picked.text(QStringLiteral("fjmc")))
        .exec();
    Query out(db, QStringLiteral("delete from zbjzfjb where fjh= :fjh"));
    out.bind(QStringLiteral("fjh"), fjh).exec();
    t.commit();
}

double workTotal(Database& db) {
    Query q(db, QStringLiteral("select sum(xsje) as expr1000 from ftjzmxlsb"));
    q.exec();
    return q.next() ? q.number(QStringLiteral("expr1000")) : 0;
}

bool waitingStation(Database& db, const QString& fjh, QString* fjmc) {
    Query q(db, QStringLiteral("select fjmc from dxjzfjb where fjh= :fjh order by iid"));
    q.bind(QStringLiteral("fjh"), fjh).exec();
    if (!q.next())
        return false;
    // The caller's string is changed only when the station is found.
    if (fjmc)
        *fjmc = q.text(QStringLiteral("fjmc"));
    return true;
}

} // namespace cashierlist
