#include "cashier/resettle.h"

#include "cashier/billlines.h"
#include "cashier/billrecords.h"
#include "cashier/payingcard.h"
#include "cashier/paymentmodes.h"
#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/helpers.h"

#include <cmath>

namespace resettle {

using billlines::BillLine;
using paymentmodes::Group;

namespace {

const QString paidLater = QStringLiteral("是");

QString stateOf(Kind kind) {
    return kind == Kind::Signed ? signedState : arrearsState;
}

ShownBill readSummary(const Query& q) {
    ShownBill b;
    b.reallsh = q.text(QStringLiteral("reallsh"));
    b.jzfs = q.text(QStringLiteral("jzfs"));
    b.khkh = q.text(QStringLiteral("khkh"));
    b.fjh = q.text(QStringLiteral("fjh"));
    b.fjmc = q.text(QStringLiteral("fjmc"));
    b.zdlsh = q.text(QStringLiteral("zdlsh"));
    b.djrq = q.dateTime(QStringLiteral("djrq"));
    b.xsje = q.number(QStringLiteral("xsje"));
    b.zkhje = q.number(QStringLiteral("zkhje"));
    b.sgsryhje = q.number(QStringLiteral("sgsryhje"));
    return b;
}

// The bill's summary, locked: it must still owe in the state its list showed, and not be paid
// later. What stays of it in the new summary: the stock flag.
struct Owing {
    ShownBill bill;
    std::optional<bool> stockTaken;
};

Owing lockOwingBill(Database& db, const Request& r) {
    Query q(db, QStringLiteral("select * from ftxhhzb where reallsh= :reallsh"), Query::ForUpdate);
    q.bind(QStringLiteral("reallsh"), r.bill.reallsh).exec();
    if (!q.next()) {
        // Gone, or written anew by a payment at another desk: on PostgreSQL the locking read
        // does not see the new row, a fresh read does.
        Query again(db, QStringLiteral("select jzfs from ftxhhzb where reallsh= :reallsh"));
        again.bind(QStringLiteral("reallsh"), r.bill.reallsh).exec();
        throw UserError(again.next() ? kPaidElsewhereMessage : kPutBackMessage);
    }
    Owing owing{readSummary(q), std::nullopt};
    if (!q.isNull(QStringLiteral("jkc")))
        owing.stockTaken = q.flag(QStringLiteral("jkc"));
    if (owing.bill.jzfs != stateOf(r.kind) || q.text(QStringLiteral("sfybz")) == paidLater ||
        (r.kind == Kind::Signed && owing.bill.khkh != r.bill.khkh))
        throw UserError(kPaidElsewhereMessage);
    return owing;
}

// What may be refused before the transaction.
void checkRequest(Database& db, const Request& r) {
    checkMode(r.kind, r.mode);
    const Group group = paymentmodes::groupOf(r.mode);
    if (!std::isfinite(r.amount) || r.amount < 0)
        throw UserError(checkout::kDiscountRangeMessage);
    if (!storableNumber(r.invoiceAmount) || r.invoiceAmount < 0)
        throw UserError(QStringLiteral("发票金额不能小于0！"));
    // The password's slow hash is worked out before any row is locked.
    if (roundMoney(r.amount) != 0 && group != Group::CashAndVoucher &&
        !basedata::manualDiscountPasswordMatches(db, r.discountPassword))
        throw UserError(kPasswordMessage);
    if (group == Group::Card)
        payingcard::checkPassword(db, r.cardNumber, r.cardPassword);
}

// The mark the lines of a bill paid later carry in their remark: the state it owed in, "S" when
// it is paid on the day of the bill and "F" on a later day, and the mode.
QString markOf(const Request& r, const ShownBill& bill) {
    const bool sameDay = bill.djrq.date() == r.now.date();
    return (r.kind == Kind::Signed ? QStringLiteral("签单转") : QStringLiteral("欠款结帐转")) +
           (sameDay ? QStringLiteral("S--> ") : QStringLiteral("F--> ")) + paymentmodes::text(r.mode);
}

void deleteBill(Database& db, const QString& reallsh, qsizetype lines) {
    Query summary(db, QStringLiteral("delete from ftxhhzb where reallsh= :reallsh"));
    summary.bind(QStringLiteral("reallsh"), reallsh).exec();
    Query settled(db, QStringLiteral("delete from ftxhmxb where reallsh= :reallsh"));
    settled.bind(QStringLiteral("reallsh"), reallsh).exec();
    if (summary.rowsAffected() != 1 || settled.rowsAffected() != lines)
        throw UserError(kPaidElsewhereMessage);
}

} // namespace

QStringList modeTexts(Kind kind) {
    QStringList texts = paymentmodes::texts();
    if (kind == Kind::Arrears)
        texts[1] = arrearsState;
    else
        texts.removeLast();
    return texts;
}

std::optional<ShownBill> readBill(Database& db, const QString& reallsh) {
    Query q(db, QStringLiteral("select * from ftxhhzb where reallsh= :reallsh"));
    q.bind(QStringLiteral("reallsh"), reallsh).exec();
    if (!q.next())
        return std::nullopt;
    return readSummary(q);
}

QString stationName(Database& db, const ShownBill& bill) {
    Query q(db, QStringLiteral("select fjmc from ftb where fjh= :fjh order by iid"));
    q.bind(QStringLiteral("fjh"), bill.fjh).exec();
    return q.next() ? q.text(QStringLiteral("fjmc")) : bill.fjmc;
}

QStringList arrearsNumbers(Database& db) {
    Query q(db, QStringLiteral("select reallsh from ftxhhzb where sfybz= :no and jzfs= :jzfs order by zdlsh,iid"));
    q.bind(QStringLiteral("no"), QStringLiteral("否")).bind(QStringLiteral("jzfs"), arrearsState).exec();
    QStringList numbers;
    while (q.next())
        numbers << q.text(QStringLiteral("reallsh"));
    return numbers;
}

void checkMode(Kind kind, int mode) {
    using namespace paymentmodes;
    if (kind == Kind::Signed) {
        if (mode == 1 || mode < 0)
            throw UserError(QStringLiteral("请先选择结帐方式！"));
        if (mode == StoredValue || mode == 8 || mode == Signed || mode == NonStoredValue)
            throw UserError(QStringLiteral("单位挂帐补帐不能选择这种结帐方式"));
    } else {
        if (mode < 0)
            throw UserError(QStringLiteral("请先选择结帐方式！"));
        if (mode == 1 || mode == Signed)
            throw UserError(QStringLiteral("不能选择这种结帐方式"));
        if (mode == 8)
            throw UserError(QStringLiteral("请您先选择结帐方式"));
    }
    if (groupOf(mode) == Group::None)
        throw UserError(QStringLiteral("请先选择结帐方式！"));
}

double previewTotal(Database& db, const QString& reallsh, double rate) {
    QList<BillLine> lines = billlines::settledLines(db, reallsh, false);
    billlines::price(lines, billlines::itemRules(db, lines), {rate, false});
    return billlines::totalAfterDiscount(lines);
}

Result resettleBill(Database& db, const Request& r) {
    checkRequest(db, r);
    const Group group = paymentmodes::groupOf(r.mode);
    const bool byCard = group == Group::Card;

    Result result;
    result.mode = r.mode;
    result.discountAmount = r.amount;
    Transaction t(db);
    // The card first, then the bill and its lines: every desk that pays with a card locks in
    // that order.
    std::optional<payingcard::Card> card;
    if (byCard)
        card = payingcard::lock(db, r.cardNumber, r.mode);
    const Owing owing = lockOwingBill(db, r);
    const ShownBill& bill = owing.bill;
    QList<BillLine> lines = billlines::settledLines(db, bill.reallsh, true);
    if (lines.isEmpty())
        throw UserError(kNoLinesMessage);
    const billlines::ItemRuleMap rules = billlines::itemRules(db, lines);
    const QString settledBy = billlines::inReceiptOrder(lines).first().jzr;
    // A card earns its points on the amounts the bill owed, before the card priced it again.
    const QList<BillLine> owed = lines;

    // A card pays the lines at its type's rate, as at the checkout; otherwise what the bill owes
    // is paid as it stands.
    double payable = bill.zkhje;
    result.afterDiscount = bill.zkhje;
    result.rate = 10;
    if (card) {
        billlines::price(lines, rules, {card->zk, false});
        result.afterDiscount = billlines::totalAfterDiscount(lines);
        payable = roundTo(result.afterDiscount, 2);
        result.rate = card->zk;
    }
    if (roundMoney(r.amount) > roundMoney(std::max(payable, 0.0)))
        throw UserError(checkout::kDiscountRangeMessage);
    result.net = group == Group::CashAndVoucher ? payable : payable - r.amount;
    if (paymentmodes::takesReceived(r.mode))
        checkout::checkReceived(r.received, payable - r.amount);
    result.total = billlines::totalBeforeDiscount(lines);
    result.billNumber = bill.reallsh;
    t.describe(card ? card->khkh : QString(), bill.reallsh);

    const QString mark = markOf(r, bill);
    const QDateTime day = r.now.date().startOfDay();
    for (BillLine& l : lines) {
        l.jzfs = paymentmodes::text(r.mode);
        l.bz = mark;
        l.djrq = day;
        if (card) {
            l.khkh = card->khkh;
            l.jzr = r.operatorName;
        } else if (r.kind == Kind::Arrears) {
            l.zkd = 10; // paid as it stands: its amounts stay, no rate is booked
        }
    }
    result.lines = billlines::inReceiptOrder(lines);
    // An arrears bill paid in cash is settled by whoever takes the money; a signed bill, and
    // an arrears bill paid by card, keep the cashier who settled it first.
    result.settler = r.kind == Kind::Arrears && !card ? r.operatorName : settledBy;
    result.stationName = stationName(db, bill);

    deleteBill(db, bill.reallsh, lines.size());
    billrecords::writeLines(db, lines);
    const BillLine& first = result.lines.first();
    billrecords::Summary s;
    s.fjh = bill.fjh;
    s.fjmc = result.stationName;
    s.first = first;
    s.djsj = r.now;
    s.djrq = day;
    s.xsje = result.total;
    s.zkd = result.rate;
    s.zkhje = result.net;
    s.khkh = card ? card->khkh : r.kind == Kind::Signed ? bill.khkh : first.khkh;
    // The categories of a bill paid as it stands are its amounts before discount; a card's
    // bill books them as the card priced them.
    billrecords::setCategorySums(s, lines, !card);
    s.zjje = group == Group::CashAndVoucher ? r.amount : 0;
    s.sgsryhje = group == Group::CashAndVoucher ? 0 : r.amount;
    s.fpje = r.invoiceAmount;
    s.jzfs = paymentmodes::text(r.mode);
    s.jzsj = r.now;
    s.jzr = result.settler;
    s.reallsh = bill.reallsh;
    s.stockTaken = owing.stockTaken;
    s.sfybz = paidLater;
    billrecords::insertSummary(db, s);

    if (card) {
        payingcard::charge(db, result, owed, rules, *card, r.mode, r.operatorName, r.now.date());
        checkout::Request voucher;
        voucher.operatorName = r.operatorName;
        voucher.now = r.now;
        voucher.businessDate = r.businessDate;
        voucher.branch = r.branch;
        billrecords::writeMemberVoucher(db, voucher, result, *card, first);
    }
    t.commit();
    return result;
}

stationreceipt::Receipt receiptOf(const Request& request, const Result& result,
                                  const basedata::ReceiptHeader& header) {
    checkout::Request shown;
    shown.shown.stations.append({request.bill.fjh, result.stationName, request.bill.zdlsh});
    stationreceipt::Receipt receipt =
        stationreceipt::ofCheckout(shown, result, header.companyName, header.secondLine, 1);
    receipt.settler = result.settler;
    return receipt;
}

} // namespace resettle
