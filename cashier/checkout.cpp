/*
 * Settles the picked stations' bill in one transaction and serves the dialog that prepares it. The
 * dialog takes a snapshot with readShownBill and previews discounts on it in memory; the snapshot
 * comes back in the request. checkoutBill first refuses what the request alone shows to be wrong,
 * then locks the card, the stations and the work lines and compares them with the snapshot. After
 * that it deletes the open lines, prices the folded lines, numbers the bill, writes the records
 * and frees the stations. A refusal at any of these steps is thrown before the commit, so the bill
 * is settled whole or not at all.
 */
#include "cashier/checkout.h"

#include "cashier/billrecords.h"
#include "cashier/payingcard.h"
#include "cashier/paymentmodes.h"
#include "cashier/stations.h"
#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/billnumbers.h"
#include "shell/helpers.h"

#include <algorithm>
#include <cmath>

namespace checkout {

using billlines::BillLine;
using paymentmodes::Group;

namespace {

// What may be refused before the transaction, from the request alone.
void checkRequest(const Request& r) {
    const Group group = paymentmodes::groupOf(r.mode);
    if (group == Group::None)
        throw UserError(QStringLiteral("请先选择结帐方式！"));
    if (r.manualRate) {
        if (!paymentmodes::allowsManualDiscount(r.mode))
            throw UserError(QStringLiteral("此种结算方式不支持手动折扣"));
        if (!payingcard::validRate(*r.manualRate))
            throw UserError(kRateRangeMessage);
    }
    // NaN compares false with everything and would pass a plain test for below 0, hence isfinite.
    // The upper limit needs the priced bill and is tested in checkoutBill.
    if (!std::isfinite(r.discountAmount) || r.discountAmount < 0)
        throw UserError(kDiscountRangeMessage);
    if (!storableNumber(r.invoiceAmount) || r.invoiceAmount < 0)
        throw UserError(QStringLiteral("发票金额不能小于0！"));
    // Later steps take the first station and the first line without asking whether there is one.
    if (r.shown.stations.isEmpty() || r.shown.lines.isEmpty())
        throw UserError(kNoLinesMessage);
    if (group == Group::Signed && r.unitNumber.isEmpty())
        throw UserError(QStringLiteral("请先选择签单单位"));
}

// The picked stations, locked in the order of their numbers (two desks never wait for each
// other in a circle), must still be occupied by the bills shown. Returns the first station's
// open-bill serial as stored.
QString lockStations(Database& db, const Request& r) {
    // Sorts a copy, because the request's own order says which station was picked first. With 12
    // picked before 05, 05 is locked first, yet the serial returned is that of 12.
    QList<ShownStation> ordered = r.shown.stations;
    std::sort(ordered.begin(), ordered.end(),
              [](const ShownStation& a, const ShownStation& b) { return a.fjh < b.fjh; });
    QString firstSerial;
    Query q(db, QStringLiteral("select fjzt,zdlsh from ftb where fjh= :fjh"), Query::ForUpdate);
    for (const ShownStation& s : ordered) {
        q.bind(QStringLiteral("fjh"), s.fjh).exec();
        // The serial is compared as well as the state: a station settled and then occupied by new
        // guests is occupied again, but under another bill.
        if (!q.next() || q.text(QStringLiteral("fjzt")) != stations::occupiedState ||
            q.text(QStringLiteral("zdlsh")) != s.zdlsh)
            throw UserError(kSettledElsewhereMessage);
        if (s.fjh == r.shown.stations.first().fjh)
            firstSerial = q.text(QStringLiteral("zdlsh"));
    }
    return firstSerial;
}

// Sorted pairs make the comparison independent of the order in which the rows were read, and case
// folding lets station numbers that differ only in case match. Repeated pairs are kept, so the
// number of lines counts too.
QList<QPair<qint64, QString>> identities(const QList<BillLine>& lines) {
    QList<QPair<qint64, QString>> ids;
    for (const BillLine& l : lines)
        ids.append({l.iid, l.fjh.toCaseFolded()});
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The work lines, locked, must be those shown.
QList<BillLine> lockWorkLines(Database& db, const Request& r) {
    QList<BillLine> lines = billlines::workLines(db, true);
    // The identities catch lines added or removed, the total catches amounts changed under the
    // same ids. Both totals are rounded, so that tiny differences of floating-point sums do not
    // refuse a bill.
    if (identities(lines) != identities(r.shown.lines) ||
        roundMoney(billlines::totalBeforeDiscount(lines)) != roundMoney(r.shown.total))
        throw UserError(kBillChangedMessage);
    return lines;
}

// Deletes exactly the open lines that the bill settles; one that is gone was settled by
// another desk.
void deleteBilledOpenLines(Database& db, const QList<BillLine>& lines) {
    // Deleting by id, not by station, leaves alone a line ordered after the pick; freeStations
    // then finds it and keeps the station occupied.
    Query q(db, QStringLiteral("delete from ftxhmxlsb where iid= :iid and fjh= :fjh"));
    for (const BillLine& l : lines) {
        if (l.iid <= 0) // a room-time fee line has no open line
            continue;
        q.bindInt(QStringLiteral("iid"), l.iid).bind(QStringLiteral("fjh"), l.fjh).exec();
        if (q.rowsAffected() != 1)
            throw UserError(kSettledElsewhereMessage);
    }
}

// A single station's bill keeps the station's serial unless it is empty or names a settled
// bill already; otherwise the bill takes a new number, registered in zdlshb.
QString billNumber(Database& db, const Request& r, const QString& stationSerial) {
    // A bill over several stations takes a new number in any case, as no single station's serial
    // stands for it.
    if (r.shown.stations.size() == 1 && !stationSerial.isEmpty()) {
        Query used(db, QStringLiteral("select count(*) as expr1000 from ftxhhzb where reallsh= :n"));
        used.bind(QStringLiteral("n"), stationSerial).exec();
        if (used.next() && used.integer(QStringLiteral("expr1000")) == 0)
            return stationSerial;
    }
    const QString number = nextCheckoutBillNumber(db);
    Query reg(db, QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)"));
    reg.bind(QStringLiteral("zdlsh"), number).exec();
    return number;
}

struct UnitRow {
    QString entry;
    double zkd = 10;
};

UnitRow signingUnit(Database& db, const QString& dwbh) {
    Query q(db, QStringLiteral("select dwbh,dwmc,zkd from qddwb where dwbh= :dwbh order by iid"));
    q.bind(QStringLiteral("dwbh"), dwbh).exec();
    if (!q.next())
        throw UserError(QStringLiteral("请先选择签单单位"));
    // An empty rate means 10, the same reading as in unitRate, so the dialog and the checkout
    // agree.
    UnitRow unit{q.text(QStringLiteral("dwbh")) + u' ' + q.text(QStringLiteral("dwmc")),
                 q.isNull(QStringLiteral("zkd")) ? 10 : q.number(QStringLiteral("zkd"))};
    if (!payingcard::validRate(unit.zkd))
        throw UserError(QStringLiteral("此签单单位的折扣不在0到10之间，不能结帐！"));
    return unit;
}

// Drops the settled work lines and picked stations, and frees each station that no open line
// holds any more (one that got a line after it was picked stays occupied with it).
void freeStations(Database& db, const Request& r, const QList<BillLine>& settled) {
    // Needs the lines as they were read, before merge folds them, or the ids folded away would
    // stay behind as work lines. It must also run after deleteBilledOpenLines: the billed lines
    // would otherwise still count as open and keep the stations occupied.
    Query work(db, QStringLiteral("delete from ftjzmxlsb where iid= :iid and fjh= :fjh"));
    for (const BillLine& l : settled)
        work.bindInt(QStringLiteral("iid"), l.iid).bind(QStringLiteral("fjh"), l.fjh).exec();
    Query free(db, QStringLiteral("update ftb set fjzt= :free where fjh= :fjh and fjzt= :occupied and not "
                                  "exists (select 1 from ftxhmxlsb o where o.fjh=ftb.fjh)"));
    Query picked(db, QStringLiteral("delete from zbjzfjb where fjh= :fjh"));
    for (const ShownStation& s : r.shown.stations) {
        free.bind(QStringLiteral("free"), stations::freeState)
            .bind(QStringLiteral("fjh"), s.fjh)
            .bind(QStringLiteral("occupied"), stations::occupiedState)
            .exec();
        picked.bind(QStringLiteral("fjh"), s.fjh).exec();
    }
}

} // namespace

ShownBill readShownBill(Database& db) {
    ShownBill bill;
    // The left join keeps a picked station whose ftb row is gone, so it is still shown;
    // lockStations then refuses the checkout. The order by iid makes the first entry the station
    // picked first, whose serial the bill may keep.
    Query q(db, QStringLiteral("select z.fjh,z.fjmc,f.zdlsh from zbjzfjb z left join ftb f on f.fjh=z.fjh "
                               "order by z.iid"));
    q.exec();
    while (q.next())
        bill.stations.append(
            {q.text(QStringLiteral("fjh")), q.text(QStringLiteral("fjmc")), q.text(QStringLiteral("zdlsh"))});
    bill.lines = billlines::workLines(db);
    bill.rules = billlines::itemRules(db, bill.lines);
    bill.total = billlines::totalBeforeDiscount(bill.lines);
    return bill;
}

double previewTotal(const ShownBill& bill, double rate) {
    // Prices a copy, so the snapshot stays as read and can be compared at the checkout, and each
    // preview starts from the undiscounted lines.
    QList<BillLine> lines = bill.lines;
    billlines::price(lines, bill.rules, {rate, false});
    return billlines::totalAfterDiscount(lines);
}

std::optional<CardInfo> lookUpCard(Database& db, const QString& khkh) {
    const std::optional<payingcard::Card> row = payingcard::read(db, khkh, false);
    if (!row)
        return std::nullopt;
    return CardInfo{row->khkh, row->khmc, row->kbz, row->klx, row->ye, row->zk, row->sfymm};
}

QStringList unitEntries(Database& db) {
    Query q(db, QStringLiteral("select dwbh,dwmc from qddwb order by iid"));
    q.exec();
    QStringList entries;
    while (q.next())
        entries << q.text(QStringLiteral("dwbh")) + u' ' + q.text(QStringLiteral("dwmc"));
    return entries;
}

// The entry "A01 Harbour" gives "A01", and an entry without a blank is returned whole. This undoes
// unitEntries as long as dwbh itself holds no blank.
QString unitNumberOf(const QString& entry) {
    return entry.section(u' ', 0, 0);
}

// Hands the rate on without a range check; signingUnit makes that check when the bill is settled.
std::optional<double> unitRate(Database& db, const QString& dwbh) {
    Query q(db, QStringLiteral("select zkd from qddwb where dwbh= :dwbh order by iid"));
    q.bind(QStringLiteral("dwbh"), dwbh).exec();
    if (!q.next())
        return std::nullopt;
    return q.isNull(QStringLiteral("zkd")) ? 10 : q.number(QStringLiteral("zkd"));
}

QString receivedShortMessage(double received, double due) {
    return QStringLiteral("收到金额（%1）少于应收金额（%2），不能结帐！")
        .arg(numberText(roundMoney(received)), numberText(roundMoney(due)));
}

void checkReceived(const std::optional<double>& received, double due) {
    if (!received)
        return;
    // The amount is checked for being storable before it is compared, so such an amount gets its
    // own refusal and not the one for too little money.
    refuseUnstorable(*received);
    if (amountBelow(*received, due))
        throw UserError(receivedShortMessage(*received, due));
}

Result checkoutBill(Database& db, const Request& r) {
    checkRequest(r);
    const Group group = paymentmodes::groupOf(r.mode);
    // The password is checked before the transaction begins, so a wrong one is refused while no
    // station or line is locked.
    if (group == Group::Card)
        payingcard::checkPassword(db, r.cardNumber, r.cardPassword);

    Result result;
    result.mode = r.mode;
    result.discountAmount = r.discountAmount;
    Transaction t(db);
    // The card first, then the stations and their lines: every desk that pays with a card
    // locks in that order.
    std::optional<payingcard::Card> card;
    if (group == Group::Card)
        card = payingcard::lock(db, r.cardNumber, r.mode);
    const QString stationSerial = lockStations(db, r);
    const QList<BillLine> source = lockWorkLines(db, r);
    deleteBilledOpenLines(db, source);
    const billlines::ItemRuleMap rules = billlines::itemRules(db, source);

    billlines::Pricing pricing;
    // The three branches exclude each other: a typed rate, the signing unit's rate, or the card's
    // rate. In the remaining cases the pricing keeps its defaults.
    if (group == Group::CashLike && r.manualRate) {
        pricing = {*r.manualRate, true};
        result.manual = true;
    } else if (group == Group::Signed) {
        const UnitRow unit = signingUnit(db, r.unitNumber);
        pricing = {unit.zkd, true};
        result.unitEntry = unit.entry;
    } else if (card) {
        pricing = {card->zk, false};
    }
    // The folded copy is priced and written; source stays as read, for deleting the work lines at
    // the end.
    QList<BillLine> lines = billlines::merge(source);
    billlines::price(lines, rules, pricing);
    result.total = billlines::totalBeforeDiscount(lines);
    result.afterDiscount = billlines::totalAfterDiscount(lines);
    // A signing unit's rate is applied to the lines but not reported here: the result then shows
    // 10.
    result.rate = result.manual || card ? pricing.rate : 10;

    const double payable = card ? roundTo(result.afterDiscount, 2) : result.afterDiscount;
    // A payable amount below 0 counts as 0 here, so such a bill takes no discount amount at all.
    if (roundMoney(r.discountAmount) > roundMoney(std::max(payable, 0.0)))
        throw UserError(kDiscountRangeMessage);
    // In the cash-and-voucher mode the amount typed is the part paid by voucher, not a discount.
    result.net = group == Group::CashAndVoucher ? payable : payable - r.discountAmount;
    // With 100 payable and 30 typed, 70 is due in hand in either case; the net is 100 when the 30
    // is a voucher and 70 when it is a discount.
    if (paymentmodes::takesReceived(r.mode))
        checkReceived(r.received, payable - r.discountAmount);

    // The number is taken only after the amounts have passed their checks, and before the lines
    // are stamped with it.
    result.billNumber = billNumber(db, r, stationSerial);
    t.describe(card ? card->khkh : QString(), result.billNumber);
    const QDateTime day = r.now.date().startOfDay();
    for (BillLine& l : lines) {
        l.djrq = day;
        l.jzr = r.operatorName;
        l.jzfs = paymentmodes::text(r.mode);
        l.jzsj = r.now;
        l.reallsh = result.billNumber;
        if (card)
            l.khkh = card->khkh;
    }
    // Copied after the loop, so the receipt's lines carry the bill number, time and payment mode
    // too.
    result.lines = billlines::inReceiptOrder(lines);

    if (card)
        payingcard::charge(db, result, result.lines, rules, *card, r.mode, r.operatorName, r.now.date());
    billrecords::writeLines(db, lines);
    const BillLine& first = result.lines.first();
    // The payer is the card's number as stored, not as typed, or the signing unit's number; other
    // modes leave it empty.
    const QString payerKey = card ? card->khkh : group == Group::Signed ? r.unitNumber : QString();
    billrecords::writeSummary(db, r, result, first, r.shown.stations.first(), payerKey);
    billrecords::writeCommissionAndStock(db, result, rules, r.stockDecrement);
    if (card)
        billrecords::writeMemberVoucher(db, r, result, *card, first);
    freeStations(db, r, source);
    t.commit();
    return result;
}

} // namespace checkout
