/*
 * Opens a station for a bill and keeps the bill's open lines until the checkout. The shared state
 * is in the database: the ftb row holds a station's state and the serial of its open bill,
 * ftxhmxlsb holds the lines. openStation turns a free row into an occupied one; addLine and
 * removeLine then lock that row and compare its serial with the one on the window before they
 * write. Each of the three commits as its last database step, so a refusal thrown on the way
 * leaves nothing behind.
 */
#include "cashier/orderentry.h"

#include "cashier/stations.h"
#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/billnumbers.h"

namespace orderentry {

using billlines::BillLine;

namespace {

// Shared by every select whose row goes to readStation; a field added there needs its column here.
const QString stationColumns = QStringLiteral("fjh,fjmc,fjzt,zdlsh,fwy,sgdh,xhrs,rq,djsj");

Station readStation(const Query& q) {
    Station s;
    s.fjh = q.text(QStringLiteral("fjh"));
    s.fjmc = q.text(QStringLiteral("fjmc"));
    s.fjzt = q.text(QStringLiteral("fjzt"));
    s.zdlsh = q.text(QStringLiteral("zdlsh"));
    s.fwy = q.text(QStringLiteral("fwy"));
    s.sgdh = q.text(QStringLiteral("sgdh"));
    s.xhrs = int(q.integer(QStringLiteral("xhrs")));
    s.rq = q.dateTime(QStringLiteral("rq"));
    s.djsj = q.dateTime(QStringLiteral("djsj"));
    return s;
}

// The station, locked until the transaction ends: it must still hold the open bill shown.
Station lockShownBill(Database& db, const Station& shown) {
    // Call it inside a Transaction: the row lock is what keeps the bill in place between this
    // check and the caller's write.
    Query q(db, QStringLiteral("select %1 from ftb where fjh= :fjh").arg(stationColumns), Query::ForUpdate);
    q.bind(QStringLiteral("fjh"), shown.fjh).exec();
    if (!q.next())
        throw UserError(kBillChangedMessage);
    const Station now = readStation(q);
    // The state alone is not enough. If another desk checks the bill out and opens the station
    // again, it is occupied as before but carries a new serial, and the old window is refused. The
    // empty test is needed because two empty serials would compare equal.
    if (now.fjzt != stations::occupiedState || now.zdlsh.isEmpty() || now.zdlsh != shown.zdlsh)
        throw UserError(kBillChangedMessage);
    return now;
}

std::optional<FeeItem> feeItem(Database& db, const QString& xmmc) {
    // Items are found by name; when several rows share one, the lowest iid wins.
    Query q(db, QStringLiteral("select xmmc,pyjsm,dl,xl,dw,yhhdj from sfxmb where xmmc= :xmmc order by iid"));
    q.bind(QStringLiteral("xmmc"), xmmc).exec();
    if (!q.next())
        return std::nullopt;
    return FeeItem{q.text(QStringLiteral("xmmc")), q.text(QStringLiteral("pyjsm")),
                   q.text(QStringLiteral("dl")),   q.text(QStringLiteral("xl")),
                   q.text(QStringLiteral("dw")),   q.number(QStringLiteral("yhhdj"))};
}

// The next line number of the station's bill.
int nextLineNumber(Database& db, const QString& fjh) {
    // Takes the highest number in use and not the count of lines: after 1, 2 and 4 comes 5.
    // Removing the last line frees its number again. Two addLine calls on one station cannot draw
    // the same number, because each holds the station's row lock by then.
    Query q(db, QStringLiteral("select max(xh) as expr1000 from ftxhmxlsb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), fjh).exec();
    return q.next() ? int(q.integer(QStringLiteral("expr1000"))) + 1 : 1;
}

} // namespace

QList<Station> stations(Database& db) {
    Query q(db, QStringLiteral("select %1 from ftb order by iid").arg(stationColumns));
    q.exec();
    QList<Station> all;
    while (q.next())
        all << readStation(q);
    return all;
}

std::optional<Station> station(Database& db, const QString& fjh) {
    Query q(db, QStringLiteral("select %1 from ftb where fjh= :fjh").arg(stationColumns));
    q.bind(QStringLiteral("fjh"), fjh).exec();
    if (!q.next())
        return std::nullopt;
    return readStation(q);
}

Station openStation(Database& db, const QString& fjh, const Opening& o) {
    // Checked before the transaction starts, so a typing mistake locks no row. 1 and 999 pass; 0,
    // 1000 and text that is no whole number are refused.
    const std::optional<int> persons = wholeNumber(o.persons);
    if (!persons || *persons < 1 || *persons > 999)
        throw UserError(kPersonsMessage);

    Transaction t(db);
    // Locked first: a desk opening the same station at the same moment waits, then finds it
    // occupied.
    Query state(db, QStringLiteral("select fjzt from ftb where fjh= :fjh"), Query::ForUpdate);
    state.bind(QStringLiteral("fjh"), fjh).exec();
    if (!state.next() || state.text(QStringLiteral("fjzt")) != stations::freeState)
        throw UserError(kNotFreeMessage);
    // Drawn only after the station proved free, so a refused opening uses up no serial.
    const QString serial = nextCheckoutBillNumber(db);
    Query reg(db, QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)"));
    reg.bind(QStringLiteral("zdlsh"), serial).exec();
    // The update asks for the free state once more, and exactly one row must change. Otherwise the
    // throw below skips the commit, and the serial registered just above is dropped with it.
    Query open(
        db, QStringLiteral("update ftb set fjzt= :occupied,zdlsh= :zdlsh,sgdh= :sgdh,fwy= :fwy,xhrs= :xhrs,"
                           "rq= :rq,djsj= :djsj where fjh= :fjh and fjzt= :free"));
    open.bind(QStringLiteral("occupied"), stations::occupiedState)
        .bind(QStringLiteral("zdlsh"), serial)
        .bind(QStringLiteral("sgdh"), o.manualNumber.trimmed())
        .bind(QStringLiteral("fwy"), o.waiter)
        .bindInt(QStringLiteral("xhrs"), *persons)
        .bindDate(QStringLiteral("rq"), o.businessDate)
        .bindDateTime(QStringLiteral("djsj"), o.now)
        .bind(QStringLiteral("fjh"), fjh)
        .bind(QStringLiteral("free"), stations::freeState)
        .exec();
    if (open.rowsAffected() != 1)
        throw UserError(kNotFreeMessage);
    // Read back before the commit, while the row is still held, so the caller gets the values as
    // stored and not a later change from another desk. The update has just matched this row, which
    // is why the result is used without a test.
    const std::optional<Station> opened = station(db, fjh);
    t.commit();
    return *opened;
}

// Works on its arguments alone and touches no database. The line number xh is not set here;
// addLine fills it in once it holds the lock.
BillLine newLine(const Station& at, const FeeItem& item, double quantity, LineKind kind,
                 const QString& operatorName) {
    BillLine l;
    l.fjh = at.fjh;
    l.fjmc = at.fjmc;
    l.zdlsh = at.zdlsh;
    l.sgdh = at.sgdh;
    l.rs = at.xhrs;
    l.djsj = at.djsj;
    l.djrq = at.rq;
    l.czy = operatorName;
    l.xmmc = item.xmmc;
    l.pyjsm = item.pyjsm;
    // The sign of the quantity carries through to the amounts. For 2 at a price of 20, an ordered
    // line has xsje 40 and zkhje 40, a returned one has sl -2 and both amounts -40, and a free one
    // keeps xsje 40 but has zkhje 0.
    l.sl = kind == LineKind::Returned ? -quantity : quantity;
    l.yfhdj = l.zkdj = item.yhhdj;
    l.xsje = l.yfhdj * l.sl;
    l.zkd = 10;
    l.zkhje = kind == LineKind::Free ? 0 : l.xsje;
    l.fwy = at.fwy;
    l.dyf = QStringLiteral("否");
    l.dw = item.dw;
    // The printed name carries the mark that the checkout and the reports look for.
    l.xmmcbz = item.xmmc;
    // Only xmmcbz gets the mark; xmmc stays the bare item name.
    if (kind == LineKind::Free)
        l.xmmcbz += QStringLiteral("(赠单)");
    else if (kind == LineKind::Returned)
        l.xmmcbz += QStringLiteral("(退单)");
    l.dl = item.dl;
    l.xl = item.xl;
    l.hbbz = QStringLiteral("N");
    return l;
}

void addLine(Database& db, const Station& shown, const QString& xmmc, double quantity, LineKind kind,
             const QString& operatorName) {
    // The quantity comes in positive for every kind, since newLine sets the sign: -2 passed for a
    // returned line would turn into a sale of 2.
    if (!storableNumber(quantity) || quantity <= 0)
        throw UserError(kQuantityMessage);
    Transaction t(db);
    // The line is built from the row just locked and not from the window's copy, so a waiter or
    // guest count changed meanwhile is the one that gets stored.
    const Station at = lockShownBill(db, shown);
    const std::optional<FeeItem> item = feeItem(db, xmmc);
    if (!item)
        throw UserError(kNoItemMessage);
    BillLine line = newLine(at, *item, quantity, kind, operatorName);
    line.xh = nextLineNumber(db, at.fjh);
    Query q(db, billlines::insertOpenLineStatement());
    billlines::bind(q, line);
    q.exec();
    t.commit();
}

void removeLine(Database& db, const Station& shown, qint64 iid) {
    Transaction t(db);
    // Called for its lock and its check; the station it returns is not needed.
    lockShownBill(db, shown);
    Query picked(db, QStringLiteral("select count(*) as expr1000 from zbjzfjb where fjh= :fjh"));
    picked.bind(QStringLiteral("fjh"), shown.fjh).exec();
    if (picked.next() && picked.integer(QStringLiteral("expr1000")) > 0)
        throw UserError(kPickedMessage);
    // The station is part of the condition, so an iid that belongs to another station deletes
    // nothing and is reported as gone. The remaining lines keep their numbers.
    Query q(db, QStringLiteral("delete from ftxhmxlsb where iid= :iid and fjh= :fjh"));
    q.bindInt(QStringLiteral("iid"), iid).bind(QStringLiteral("fjh"), shown.fjh).exec();
    if (q.rowsAffected() != 1)
        throw UserError(kLineGoneMessage);
    t.commit();
}

double openAmount(Database& db, const QString& fjh) {
    // Sums the charged amount, so a free line adds 0 and a returned one takes its price off: 40
    // ordered, one free and 20 returned give 20.
    Query q(db, QStringLiteral("select sum(zkhje) as expr1000 from ftxhmxlsb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), fjh).exec();
    return q.next() ? q.number(QStringLiteral("expr1000")) : 0;
}

} // namespace orderentry
