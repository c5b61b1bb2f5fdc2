/*
 * Reads a card row once into a plain struct and derives from it the texts of the dialog that a
 * swipe opens. The start fill adds the charging items and a deposit, the settlement fill adds the
 * priced ride and the unpaid goods, and the per-use fill needs the card alone. The code here only
 * selects; the settlement fill also carries the ids of the goods lines it summed, for the later
 * write.
 */
#include "rental/swipefill.h"

#include "cards/chargingitems.h"
#include "platform/db/query.h"
#include "rental/fee.h"
#include "shell/helpers.h"

std::optional<SwipedCard> readSwipedCard(Database& db, const QString& khkh) {
    Query q(db, QStringLiteral("select * from fkb where khkh= :khkh"));
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    if (!q.next())
        return std::nullopt;
    SwipedCard c;
    // The three readers hold the query by reference and read its current row, so they are usable
    // only after next() has succeeded.
    const auto text = [&q](const char* column) { return q.text(QString::fromLatin1(column)); };
    const auto number = [&q](const char* column) { return q.number(QString::fromLatin1(column)); };
    const auto dateTime = [&q](const char* column) { return q.dateTime(QString::fromLatin1(column)); };
    c.khkh = text("khkh");
    c.snr = text("snr");
    c.tell = text("tell");
    c.mm = text("mm");
    c.klx = text("klx");
    c.sfzy = text("sfzy");
    c.kbz = text("kbz");
    c.khmc = text("khmc");
    c.cx = text("cx");
    c.bzsm = text("bzsm");
    c.ye = number("ye");
    c.kzk = number("kzk");
    c.xhrs = number("xhrs");
    c.yjyj = number("yjyj");
    c.yxrq = dateTime("yxrq");
    c.kssj = dateTime("kssj");
    c.sdsj = dateTime("sdsj");
    c.sdf = text("sdf");
    c.xmz = text("xmz");
    c.sfzhz = text("sfzhz");
    c.lxdh = text("lxdh");
    c.zwmc = text("zwmc");
    return c;
}

RideStartFill rideStartFill(Database& db, const SwipedCard& card) {
    RideStartFill f;
    f.items = chargingItemNames(db);
    // indexOf gives -1 for an item missing from the list, and the deposit below depends on that.
    // With items A and B, a card on B selects 1 and shows B's deposit; a card on C gets -1 and
    // "0", without an out-of-range at().
    f.selected = static_cast<int>(f.items.indexOf(card.cx));
    f.khkh = card.khkh;
    f.khmc = card.khmc;
    f.ye = numberText(card.ye);
    f.klx = card.klx;
    f.tell = card.tell;
    f.yxrq = dateTimeText(card.yxrq);
    f.deposit = numberText(f.selected < 0 ? 0 : chargingItemDeposit(db, f.items.at(f.selected)));
    return f;
}

namespace {

struct GoodsOnAccount {
    QList<qint64> lines;
    double amount = 0;
};

// The open lines and their sum from one read, so that the amount shown and the lines paid
// are the same lines.
GoodsOnAccount goodsOnAccount(Database& db, const QString& khkh) {
    Query q(db, QStringLiteral(
                    "select iid,zkhje from js_spxhmxb where khkh= :khkh and sfjz= :sfjz order by iid"));
    q.bind(QStringLiteral("khkh"), khkh).bind(QStringLiteral("sfjz"), QStringLiteral("否"));
    q.exec();
    GoodsOnAccount goods;
    while (q.next()) {
        goods.lines << q.integer(QStringLiteral("iid"));
        goods.amount += q.number(QStringLiteral("zkhje"));
    }
    // Adding doubles leaves a residue, as 0.1 + 0.2 gives 0.30000000000000004; rounding removes it
    // before the sum enters the total.
    goods.amount = roundMoney(goods.amount); // as the database sums four-decimal amounts
    return goods;
}

// The boxes that the settlement and the per-use charge fill alike from the card.
template <typename Fill> void fillCardBoxes(Fill& f, const SwipedCard& card) {
    // Compiles for both fills because they name these members alike; a member renamed in one of
    // them breaks this template.
    f.khkh = card.khkh;
    f.khmc = card.khmc;
    f.cx = card.cx;
    f.ye = numberText(card.ye);
    f.klx = card.klx;
    f.kzk = numberText(card.kzk);
    f.kssj = timestampText(card.kssj);
}

} // namespace

RideSettleFill rideSettleFill(Database& db, const SwipedCard& card, const QDateTime& now) {
    RideSettleFill f;
    RideCard ride;
    ride.khkh = card.khkh;
    ride.cx = card.cx;
    ride.kssj = card.kssj;
    ride.sdf = card.sdf;
    ride.sdsj = card.sdsj;
    ride.kzk = card.kzk;
    ride.xhrs = card.xhrs;
    TimedFee fee = computeTimedFee(db, ride, now);
    // Without a price the fill goes back with the refusal only, and the goods are not read.
    if (!fee.ok()) {
        f.refusal = fee.refusal();
        return f;
    }
    const GoodsOnAccount goods = goodsOnAccount(db, card.khkh);
    fee.goods = goods.amount;
    // The discount touches the time fee alone, goods are added as they stand: 40 after discount
    // plus 15 of goods makes 55. The deposit held is shown separately and not subtracted here.
    fee.total = fee.discounted + fee.goods;

    fillCardBoxes(f, card);
    f.endText = fee.endText;
    f.hours = numberText(fee.hours);
    // The deposit recorded on the card, not the item's current one that the start fill looks up.
    f.deposit = numberText(card.yjyj);
    f.riders = numberText(card.xhrs);
    f.remark = card.bzsm;
    f.timeFee = numberText(fee.timeFee);
    f.discounted = numberText(fee.discounted);
    f.goods = numberText(fee.goods);
    f.total = numberText(fee.total);
    f.xmz = card.xmz;
    f.sfzhz = card.sfzhz;
    f.lxdh = card.lxdh;
    f.zwmc = card.zwmc;
    f.goodsLines = goods.lines;
    return f;
}

// Boxes not taken from the card keep the defaults of the struct, such as one use.
CountChargeFill countChargeFill(const SwipedCard& card) {
    CountChargeFill f;
    fillCardBoxes(f, card);
    return f;
}
