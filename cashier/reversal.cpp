/*
 * Puts a settled bill back to unsettled: its stations are occupied again, its lines become open
 * lines, and stock, stored value and points are returned before the settled records are deleted. A
 * search first builds a view of the bill, and that view is later compared with the locked summary,
 * so a bill changed in between is refused. The work runs in one transaction that locks cards, then
 * the summary and lines, then the stations, and writes after that. The deletions come last because
 * earlier steps still read the vouchers, the points rows and the summary. A refusal at any step is
 * thrown before the commit.
 */
#include "cashier/reversal.h"

#include "cashier/billlines.h"
#include "cashier/stations.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace reversal {

using billlines::BillLine;

namespace {

// The text starts with " and", so it has to follow an existing where condition. Its placeholder
// names are the ones bindFilter fills under the same validity tests.
QString dateConditions(const Filter& f) {
    QString text;
    if (f.from.isValid())
        text += QStringLiteral(" and djrq>= :djrq1");
    if (f.to.isValid())
        text += QStringLiteral(" and djrq<= :djrq2");
    return text;
}

// Serves both the listing and the search, so the two select the same lines for one filter. An
// invalid date is neither in the text nor bound.
void bindFilter(Query& q, const Filter& f) {
    q.bind(QStringLiteral("reallsh"), f.reallsh);
    if (f.from.isValid())
        q.bindDateTime(QStringLiteral("djrq1"), f.from);
    if (f.to.isValid())
        q.bindDateTime(QStringLiteral("djrq2"), f.to);
}

// The cards the bill paid with: those of its member vouchers and of its points rows.
QStringList cardsOf(Database& db, const QString& reallsh) {
    // A card may appear in both tables or in several rows; the set keeps it once. Sorting gives a
    // fixed locking order, so two desks that reopen bills sharing two cards cannot each hold one
    // and wait for the other.
    QSet<QString> cards;
    Query vouchers(db, QStringLiteral("select khkh from xhpzhhz where xhpzh= :n"));
    vouchers.bind(QStringLiteral("n"), reallsh).exec();
    while (vouchers.next())
        cards.insert(vouchers.text(QStringLiteral("khkh")));
    Query points(db, QStringLiteral("select khkh from xfjfhzb where reallsh= :n"));
    points.bind(QStringLiteral("n"), reallsh).exec();
    while (points.next())
        cards.insert(points.text(QStringLiteral("khkh")));
    QStringList sorted(cards.begin(), cards.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The summary, locked, must be as it was shown: still there (or still missing), same mode,
// same payer, same later-payment flag.
void lockSummary(Database& db, const View& shown) {
    // The row stays locked until the transaction ends, so once the comparison has passed, another
    // desk cannot settle or delete this summary before the reversal is finished.
    Query q(db, QStringLiteral("select jzfs,khkh,sfybz from ftxhhzb where reallsh= :n"), Query::ForUpdate);
    q.bind(QStringLiteral("n"), shown.reallsh).exec();
    const bool found = q.next();
    if (shown.hasSummary && !found) {
        // On PostgreSQL the locking read does not see a summary that a later payment at another
        // desk wrote anew meanwhile; a fresh read tells that from a bill put back.
        Query again(db, QStringLiteral("select jzfs from ftxhhzb where reallsh= :n"));
        again.bind(QStringLiteral("n"), shown.reallsh).exec();
        throw UserError(again.next() ? kChangedMessage : kGoneMessage);
    }
    // This also covers a bill shown without a summary that has one by now. A later payment at
    // another desk shows up as well, since it rewrites the mode and sets sfybz.
    if (found != shown.hasSummary || (found && (q.text(QStringLiteral("jzfs")) != shown.jzfs ||
                                                q.text(QStringLiteral("khkh")) != shown.khkh ||
                                                q.text(QStringLiteral("sfybz")) != shown.sfybz)))
        throw UserError(kChangedMessage);
}

// Whether the bill's checkout took its items out of stock; unknown for a bill settled before
// that was kept: then as checkout does now.
bool stockWasTaken(Database& db, const QString& reallsh, bool stockMode) {
    // A null flag and a missing summary are treated alike: the caller's current stock mode
    // decides. This has to run while the summary still exists, otherwise a stored flag would be
    // lost and the mode used in its place.
    Query q(db, QStringLiteral("select jkc from ftxhhzb where reallsh= :n"));
    q.bind(QStringLiteral("n"), reallsh).exec();
    if (!q.next() || q.isNull(QStringLiteral("jkc")))
        return stockMode;
    return q.flag(QStringLiteral("jkc"));
}

// The bill's stations, each once, in the order of their numbers.
QStringList stationsOf(const QList<BillLine>& lines) {
    // Numbers that differ only in case, such as "a1" and "A1", count as one station, with the
    // first spelling kept. Where the database ignores case too, a second entry would find the
    // station already occupied and make reopenStations refuse the bill. The order is that of text,
    // so "10" comes before "2".
    QStringList numbers;
    for (const BillLine& l : lines)
        if (!numbers.contains(l.fjh, Qt::CaseInsensitive))
            numbers << l.fjh;
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The stations, locked in the order of their numbers: each must be free.
void lockStations(Database& db, const QStringList& numbers) {
    // A station that no longer exists is refused with the same message as a busy one, and so is a
    // reserved one, since the state must equal the free state exactly. One prepared query serves
    // all the numbers.
    Query q(db, QStringLiteral("select fjzt from ftb where fjh= :fjh"), Query::ForUpdate);
    for (const QString& fjh : numbers) {
        q.bind(QStringLiteral("fjh"), fjh).exec();
        if (!q.next() || q.text(QStringLiteral("fjzt")) != stations::freeState)
            throw UserError(stationBusyMessage(fjh));
    }
}

// Every station of the bill is occupied by it again, with the manual number, waiter and start
// of one of its lines; its guest count starts again from 0.
void reopenStations(Database& db, const QString& reallsh, const BillLine& one, const QStringList& numbers) {
    // The bill number becomes the station's zdlsh. The free state is tested again within the
    // update, and exactly one row must change, so a station is never taken over from another bill.
    Query q(db, QStringLiteral("update ftb set zdlsh= :zdlsh,sgdh= :sgdh,fwy= :fwy,xhrs=0,fjzt= :occupied,"
                               "djsj= :djsj where fjh= :fjh and fjzt= :free"));
    for (const QString& fjh : numbers) {
        q.bind(QStringLiteral("zdlsh"), reallsh)
            .bind(QStringLiteral("sgdh"), one.sgdh)
            .bind(QStringLiteral("fwy"), one.fwy)
            .bind(QStringLiteral("occupied"), stations::occupiedState)
            .bindDateTime(QStringLiteral("djsj"), one.djsj)
            .bind(QStringLiteral("fjh"), fjh)
            .bind(QStringLiteral("free"), stations::freeState)
            .exec();
        if (q.rowsAffected() != 1)
            throw UserError(stationBusyMessage(fjh));
    }
}

// The lines become open lines again at their prices: a line given free stays free.
void restoreOpenLines(Database& db, const QList<BillLine>& lines) {
    // Each line is copied before it is changed, so the caller's list keeps the settled values for
    // the steps that follow. A line with xsje 60 settled at zkd 8 with zkhje 48 goes back to zkd
    // 10 and zkhje 60; a free line gets zkhje 0 but still takes zkdj from yfhdj.
    Query q(db, billlines::insertOpenLineStatement());
    for (BillLine l : lines) {
        l.zkd = 10;
        l.zkhje = l.isFree() ? 0 : l.xsje;
        l.zkdj = l.yfhdj;
        billlines::bind(q, l);
        q.exec();
    }
}

// The quantity is added to the present stock rather than set, so sales made since the checkout are
// kept: 7 in stock plus a line of 2 gives 9. Items whose rules keep no stock are passed over. Rows
// are matched by item name, and an item without a row in cpkcb changes nothing.
void returnStock(Database& db, const QList<BillLine>& lines) {
    const billlines::ItemRuleMap rules = billlines::itemRules(db, lines);
    Query q(db, QStringLiteral("update cpkcb set kcsl=kcsl+ :sl where xmmc= :xmmc"));
    for (const BillLine& l : lines)
        if (billlines::rulesOf(rules, l).stockKept)
            q.bindNumber(QStringLiteral("sl"), l.sl).bind(QStringLiteral("xmmc"), l.xmmc).exec();
}

// What each card gave: the stored value its member vouchers show taken, and the points of the
// bill's points rows.
struct CardShare {
    // The sum of yye minus xye, the balances before and after each payment: 200 before and 150
    // after add 50.
    double paid = 0;
    double points = 0;
};

// Indexing the map creates a zero share on first use, so a card with points but no voucher gets 0
// money back, and one with a voucher but no points loses none. Several rows of one card add up.
QMap<QString, CardShare> cardShares(Database& db, const QString& reallsh) {
    QMap<QString, CardShare> shares;
    Query vouchers(db, QStringLiteral("select khkh,yye,xye from xhpzhhz where xhpzh= :n"));
    vouchers.bind(QStringLiteral("n"), reallsh).exec();
    while (vouchers.next())
        shares[vouchers.text(QStringLiteral("khkh"))].paid +=
            vouchers.number(QStringLiteral("yye")) - vouchers.number(QStringLiteral("xye"));
    Query points(db, QStringLiteral("select khkh,bcjf from xfjfhzb where reallsh= :n"));
    points.bind(QStringLiteral("n"), reallsh).exec();
    while (points.next())
        shares[points.text(QStringLiteral("khkh"))].points += points.number(QStringLiteral("bcjf"));
    return shares;
}

// The shares are worked out before their source rows are deleted. Balance and points are changed
// relative to their present values, so movements on the card since the checkout are kept: a
// balance of 80 with 50 paid becomes 130.
void giveBackToCards(Database& db, const QString& reallsh, const QStringList& locked) {
    const QMap<QString, CardShare> shares = cardShares(db, reallsh);
    Query q(db, QStringLiteral("update fkb set ye=%1,kdhzjf=%2 where khkh= :khkh")
                    .arg(amountSql(QStringLiteral("ye+ :ye")), amountSql(QStringLiteral("kdhzjf- :tt0"))));
    for (auto it = shares.begin(); it != shares.end(); ++it) {
        // The list of cards was read before the transaction began. A voucher or points row added
        // since may name a card that was never locked; the bill is then refused instead of
        // changing that card out of order.
        if (!locked.contains(it.key()))
            throw UserError(kChangedMessage);
        q.bindMoney(QStringLiteral("ye"), it->paid)
            .bindPoints(QStringLiteral("tt0"), it->points)
            .bind(QStringLiteral("khkh"), it.key())
            .exec();
        if (q.rowsAffected() != 1)
            throw UserError(cardGoneMessage(it.key()));
    }
    // Removing these rows belongs to giving the money back: if they stayed, they would still show
    // the payment, and a later reversal under this number would count it again.
    for (const char* statement : {"delete from xhpzhhz where xhpzh= :n", "delete from xfjfhzb where reallsh= :n"}) {
        Query d(db, QString::fromLatin1(statement));
        d.bind(QStringLiteral("n"), reallsh).exec();
    }
}

// Commission rows are found by the bill number in their zdlsh column. How many there are is not
// checked, as a bill may have none.
void deleteSettled(Database& db, const QString& reallsh, qsizetype lines) {
    Query commission(db, QStringLiteral("delete from ygtcb where zdlsh= :n"));
    commission.bind(QStringLiteral("n"), reallsh).exec();
    Query settled(db, QStringLiteral("delete from ftxhmxb where reallsh= :n"));
    settled.bind(QStringLiteral("n"), reallsh).exec();
    // The number deleted must equal the number of lines read and restored. A difference means the
    // bill's lines changed meanwhile, and going on would lose or double some of them.
    if (settled.rowsAffected() != lines)
        throw UserError(kChangedMessage);
    // No row count is required here: a bill may have been shown without a summary, and lockSummary
    // has already confirmed that it is still so.
    Query summary(db, QStringLiteral("delete from ftxhhzb where reallsh= :n"));
    summary.bind(QStringLiteral("n"), reallsh).exec();
}

} // namespace

// The filter is copied into the binding function, so the listing does not depend on the caller's
// object staying alive.
Listing linesOf(const Filter& f) {
    return {QStringLiteral("select * from ftxhmxb where reallsh= :reallsh%1 order by iid").arg(dateConditions(f)),
            [f](Query& q) { bindFilter(q, f); }};
}

// The dates limit the lines, so linesTotal sums those within the range, while the summary is then
// read by number alone. A filter that matches no line gives nullopt, even if a summary of that
// number exists.
std::optional<View> findBill(Database& db, const Filter& f) {
    Query lines(db, QStringLiteral("select reallsh,fjh,zkhje from ftxhmxb where reallsh= :reallsh%1 order by iid")
                        .arg(dateConditions(f)));
    bindFilter(lines, f);
    lines.exec();
    View v;
    bool any = false;
    while (lines.next()) {
        // The number is taken from the first line by iid instead of the typed text, and the later
        // queries use it as stored. The station shown is that line's, also for a bill over several
        // stations.
        if (!any) {
            v.reallsh = lines.text(QStringLiteral("reallsh"));
            v.fjh = lines.text(QStringLiteral("fjh"));
        }
        any = true;
        v.linesTotal += lines.number(QStringLiteral("zkhje"));
    }
    if (!any)
        return std::nullopt;
    Query s(db, QStringLiteral("select jzfs,zjje,khkh,fpje,sgsryhje,sfybz from ftxhhzb where reallsh= :n"));
    s.bind(QStringLiteral("n"), v.reallsh).exec();
    // Without a summary the view is still returned, with hasSummary left unset; reopenBill accepts
    // such a bill as long as the summary is still missing.
    if (s.next()) {
        v.hasSummary = true;
        v.jzfs = s.text(QStringLiteral("jzfs"));
        v.zjje = s.number(QStringLiteral("zjje"));
        v.khkh = s.text(QStringLiteral("khkh"));
        v.fpje = s.number(QStringLiteral("fpje"));
        v.sgsryhje = s.number(QStringLiteral("sgsryhje"));
        v.sfybz = s.text(QStringLiteral("sfybz"));
    }
    // The payer in khkh need not be a card: for a signed bill it is the signing unit. When fkb has
    // no such card, the balance is shown as 0.
    Query card(db, QStringLiteral("select ye from fkb where khkh= :khkh"));
    card.bind(QStringLiteral("khkh"), v.khkh).exec();
    v.cardBalance = card.next() ? card.number(QStringLiteral("ye")) : 0;
    return v;
}

// The view must come from findBill, since its mode, payer and flag are what the locked summary is
// compared with. The stock mode matters when the bill has no stock flag of its own.
void reopenBill(Database& db, const View& shown, bool stockMode) {
    // The cards are found first, to lock them before the bill as every payment does.
    const QStringList cards = cardsOf(db, shown.reallsh);
    Transaction t(db);
    t.describe(cards.join(QStringLiteral("、")), shown.reallsh);
    Query card(db, QStringLiteral("select khkh from fkb where khkh= :khkh"), Query::ForUpdate);
    // Each card is locked in sorted order, and one that is gone stops the reversal here, before
    // anything is written, since its money could not be returned.
    for (const QString& khkh : cards) {
        card.bind(QStringLiteral("khkh"), khkh).exec();
        if (!card.next())
            throw UserError(cardGoneMessage(khkh));
    }
    lockSummary(db, shown);
    // The lines are read after the summary is locked, and this one list then drives the stations,
    // the open lines, the stock and the count checked at deletion.
    const QList<BillLine> lines = billlines::settledLines(db, shown.reallsh, true);
    if (lines.isEmpty())
        throw UserError(kGoneMessage);
    const QStringList stationNumbers = stationsOf(lines);
    lockStations(db, stationNumbers);

    // All the stations were found free before the first is occupied. Each gets its manual number,
    // waiter and start time from the bill's first line, also when its own lines carried others.
    reopenStations(db, shown.reallsh, lines.first(), stationNumbers);
    restoreOpenLines(db, lines);
    // Has to come before deleteSettled, which removes the summary that holds the stock flag.
    if (stockWasTaken(db, shown.reallsh, stockMode))
        returnStock(db, lines);
    giveBackToCards(db, shown.reallsh, cards);
    deleteSettled(db, shown.reallsh, lines.size());
    t.commit();
}

// Used both when the stations are locked and when they are occupied, so the operator sees the same
// text and the number concerned whichever step refuses.
QString stationBusyMessage(const QString& fjh) {
    return QStringLiteral("此结帐单中的餐台号：") + fjh + QStringLiteral(" 已经在消费或预订了，请结帐后再进行此操作！");
}

QString cardGoneMessage(const QString& khkh) {
    return QStringLiteral("此结帐单的会员卡：") + khkh + QStringLiteral(" 已经不存在，不能置成未结帐！");
}

} // namespace reversal
