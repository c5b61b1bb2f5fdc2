/*
 * Moves a running ride from one card to another, or records a change on a member card that keeps
 * its ride. A typed text is resolved to a candidate card and judged; the save repeats both inside
 * a transaction, with the two card rows locked. It then copies the ride to the new card, moves the
 * unpaid goods, frees the old card and writes a log row. A UserError thrown on the way leaves
 * before the commit, so these steps belong together and must stay in one transaction.
 */
#include "rental/vehiclechange.h"

#include "cards/cardlookup.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "rental/riderow.h"

#include <optional>

namespace {

// The "no" of several flag columns: besides an idle card in sfzy, it marks goods lines not yet
// paid in sfjz and resets sdf on the freed card.
const QString kIdle = QStringLiteral("否");

// The fields judge() looks at, taken from the unlocked search or, at the save, from the locked
// row.
struct Candidate {
    QString khkh, klx, sfzy;
};

// The card whose number, or else whose chip serial, is the text; the first issued of each.
std::optional<Candidate> findReplacement(Database& db, const QString& typed) {
    if (typed.isEmpty())
        return std::nullopt; // would match every card without a chip serial
    Query q(db, QStringLiteral("select * from fkb where snr= :snr or khkh= :khkh  order by iid"));
    q.bind(QStringLiteral("snr"), typed).bind(QStringLiteral("khkh"), typed);
    q.exec();
    std::optional<Candidate> bySerial;
    while (q.next()) {
        const Candidate c{q.text(QStringLiteral("khkh")), q.text(QStringLiteral("klx")),
                          q.text(QStringLiteral("sfzy"))};
        // A number match wins at once, even over a serial match met earlier. If "1001" is the
        // serial of the card with iid 3 and the number of the card with iid 7, the loop remembers
        // the first and returns the second.
        if (c.khkh == typed)
            return c;
        if (!bySerial)
            bySerial = c;
    }
    return bySerial;
}

// The checks of the replacement, on Enter and again under the lock. A card counts as idle
// only when its flag says "否", as the swipe counts it.
ReplacementCheck judge(Database& db, const Candidate& card, const QString& oldKlx) {
    ReplacementCheck r;
    // The first failing test gives the message, so a card that is both in use and of another type
    // is reported as in use. Only the type mismatch asks for the boxes to be cleared, and khkh and
    // klx are filled only for an accepted card.
    if (card.sfzy != kIdle)
        r.refusal = kReplacementInUseMessage;
    else if (isCardLost(db, card.khkh))
        r.refusal = kReplacementLostMessage;
    else if (card.klx != oldKlx) {
        r.refusal = kReplacementOtherTypeMessage;
        r.clearBoxes = true;
    }
    if (r.refusal.isEmpty()) {
        r.khkh = card.khkh;
        r.klx = card.klx;
    }
    return r;
}

// The row pairs the card before the change with the card after it; ride start, renter and charging
// item come from the ride as it was read before the change. A member change passes the same card
// on both sides.
void logChange(Database& db, const RideRow& before, const QString& afterKhkh, const QString& afterKlx,
               const QString& remark, const QDateTime& now) {
    Query q(db,
            QStringLiteral("insert into x_hcb(hcqbh,hcqmc,hchbh,hchmc,djsj,bzsm,drq,hcsj,xmz,sfzhz,lxdh,"
                           "hcsc,jsff) values(:hcqbh,:hcqmc,:hchbh,:hchmc,:djsj,:bzsm,:drq,:hcsj,:xmz,:sfzhz,"
                           ":lxdh,:hcsc,:jsff)"));
    q.bind(QStringLiteral("hcqbh"), before.khkh)
        .bind(QStringLiteral("hcqmc"), before.klx)
        .bind(QStringLiteral("hchbh"), afterKhkh)
        .bind(QStringLiteral("hchmc"), afterKlx)
        .bindDateTime(QStringLiteral("djsj"), before.kssj)
        .bind(QStringLiteral("bzsm"), remark)
        .bindDate(QStringLiteral("drq"), now.date())
        .bindDateTime(QStringLiteral("hcsj"), now)
        .bind(QStringLiteral("xmz"), before.xmz)
        .bind(QStringLiteral("sfzhz"), before.sfzhz)
        .bind(QStringLiteral("lxdh"), before.lxdh)
        .bindNumber(QStringLiteral("hcsc"), 0)
        .bind(QStringLiteral("jsff"), before.cx);
    q.exec();
}

// The new card takes the ride with everything that prices and settles it: a card without
// the ride's vehicles would ride for free, one locked without the lock time could not be
// settled.
void takeRide(Database& db, const RideRow& old, const QString& khkh) {
    Query q(db, QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,bzsm= :bzsm,yjyj= :yjyj,sfzhz= :sfzhz,"
                               "lxdh= :lxdh,hcsc= :hcsc,xmz= :xmz,cx= :cx,sdf= :sdf,yjrq= :yjrq,sdsj= :sdsj,"
                               "xhrs= :xhrs,zwmc= :zwmc,czy= :czy,dqxhje= :dqxhje,sc= :sc "
                               "where khkh= :khkh and sfzy= :idle "));
    q.bindDateTime(QStringLiteral("kssj"), old.kssj)
        .bind(QStringLiteral("sfzy"), QStringLiteral("是"))
        .bind(QStringLiteral("bzsm"), old.bzsm)
        .bindMoney(QStringLiteral("yjyj"), old.yjyj)
        .bind(QStringLiteral("sfzhz"), old.sfzhz)
        .bind(QStringLiteral("lxdh"), old.lxdh)
        .bindNumber(QStringLiteral("hcsc"), 0)
        .bind(QStringLiteral("xmz"), old.xmz)
        .bind(QStringLiteral("cx"), old.cx)
        .bind(QStringLiteral("sdf"), old.sdf)
        .bindDateTime(QStringLiteral("yjrq"), old.yjrq)
        .bindDateTime(QStringLiteral("sdsj"), old.sdsj)
        .bindNumber(QStringLiteral("xhrs"), old.xhrs)
        .bind(QStringLiteral("zwmc"), old.zwmc)
        .bind(QStringLiteral("czy"), old.czy)
        .bindMoney(QStringLiteral("dqxhje"), old.dqxhje)
        .bindNumber(QStringLiteral("sc"), old.sc)
        .bind(QStringLiteral("khkh"), khkh)
        .bind(QStringLiteral("idle"), kIdle);
    q.exec();
    // The where clause accepts an idle card only. If no row matched, the ride has no new home, and
    // the throw stops the change before the old card is freed.
    if (q.rowsAffected() != 1)
        throw UserError(kReplacementInUseMessage);
}

// Settlement collects open goods lines by card number, so lines left on the old number would be
// missing from the bill of the ride. Lines already paid keep the number they were sold under.
void moveGoodsOnAccount(Database& db, const QString& from, const QString& to) {
    Query q(db, QStringLiteral(" update js_spxhmxb set khkh= :t0 where khkh= :t1 and sfjz= :sfjz "));
    q.bind(QStringLiteral("t0"), to).bind(QStringLiteral("t1"), from).bind(QStringLiteral("sfjz"), kIdle);
    q.exec();
}

// The old card, ready for its next renter: its charging item and payment method stay.
void freeOldCard(Database& db, const VehicleChangeInput& in) {
    // The condition appended by stillRidingFrom() limits the update to the ride the window showed,
    // so a later ride on the same card is not wiped.
    Query q(db,
            QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,bzsm= :bzsm,sdf= :sdf,sdsj= :sdsj,"
                           "yjyj= :yjyj,dqxhje= :dqxhje,sc= :sc,yjrq= :yjrq,czy= :czy,xhrs= :xhrs,xmz= :xmz,"
                           "sfzhz= :sfzhz,lxdh= :lxdh where khkh= :khkh and") +
                stillRidingFrom(in.shownStart));
    q.bindNull(QStringLiteral("kssj"))
        .bind(QStringLiteral("sfzy"), kIdle)
        .bind(QStringLiteral("bzsm"), QString())
        .bind(QStringLiteral("sdf"), kIdle)
        .bindNull(QStringLiteral("sdsj"))
        .bindMoney(QStringLiteral("yjyj"), 0)
        .bindMoney(QStringLiteral("dqxhje"), 0)
        .bindNumber(QStringLiteral("sc"), 0)
        .bindNull(QStringLiteral("yjrq"))
        .bind(QStringLiteral("czy"), QString())
        .bindNumber(QStringLiteral("xhrs"), 0)
        .bind(QStringLiteral("xmz"), QString())
        .bind(QStringLiteral("sfzhz"), QString())
        .bind(QStringLiteral("lxdh"), QString())
        .bind(QStringLiteral("khkh"), in.oldKhkh);
    // Fills the placeholders of the appended condition, so it must get the same start as
    // stillRidingFrom() above.
    bindStillRiding(q, in.shownStart);
    q.exec();
    if (q.rowsAffected() != 1)
        throw UserError(kChangeRideGoneMessage);
}

} // namespace

// Nothing is locked here, so an accepted card can be taken by another desk before the save;
// changeVehicle therefore searches and judges again instead of relying on this answer.
ReplacementCheck checkReplacementCard(Database& db, const QString& typed, const QString& oldKlx) {
    const std::optional<Candidate> card = findReplacement(db, typed);
    if (!card) {
        ReplacementCheck r;
        r.refusal = kReplacementNotFoundMessage;
        return r;
    }
    return judge(db, *card, oldKlx);
}

void recordMemberChange(Database& db, const MemberChangeInput& in, const QDateTime& now) {
    Transaction t(db);
    const std::optional<RideRow> card = lockRideRow(db, in.khkh);
    // Comparing the start, not just the card, catches a ride that was settled and followed by a
    // new one while the window was open.
    if (!card || !card->ridesFrom(in.shownStart))
        throw UserError(kChangeRideGoneMessage);
    Query q(db, QStringLiteral("update fkb set hcsc= :hcsc where khkh= :khkh "));
    q.bindNumber(QStringLiteral("hcsc"), 0).bind(QStringLiteral("khkh"), in.khkh);
    q.exec();
    // The renter is blanked in a copy that goes to the log; the card row itself is not changed by
    // this.
    RideRow member = *card;
    // A member ride has no renter.
    member.xmz.clear();
    member.sfzhz.clear();
    member.lxdh.clear();
    logChange(db, member, card->khkh, card->klx, in.remark, now);
    t.commit();
}

VehicleChangeResult changeVehicle(Database& db, const VehicleChangeInput& in, const QDateTime& now) {
    if (in.newCard.isEmpty())
        throw UserError(kReplacementEmptyMessage);
    Transaction t(db);
    // This search runs without a lock because its result is needed to know which second row to
    // lock. What it read may be outdated, so only the card number is used from it.
    const std::optional<Candidate> found = findReplacement(db, in.newCard);
    if (!found)
        throw UserError(kReplacementNotFoundMessage);
    // Both cards locked, always in the order of their numbers: two desks changing onto each
    // other's cards wait for one another instead of deadlocking.
    const QString newKhkh = found->khkh;
    t.describe(in.oldKhkh + QStringLiteral(" → ") + newKhkh);
    // With old card 1005 and new card 1002, oldFirst is false and 1002 is locked first; a desk
    // changing 1002 onto 1005 also starts with 1002. The two references below undo the swap, so
    // the later steps need not know the order.
    const bool oldFirst = in.oldKhkh < newKhkh;
    std::optional<RideRow> first = lockRideRow(db, oldFirst ? in.oldKhkh : newKhkh);
    std::optional<RideRow> second = lockRideRow(db, oldFirst ? newKhkh : in.oldKhkh);
    const std::optional<RideRow>& old = oldFirst ? first : second;
    const std::optional<RideRow>& replacement = oldFirst ? second : first;
    if (!old || !old->ridesFrom(in.shownStart))
        throw UserError(kChangeRideGoneMessage);
    if (!replacement)
        throw UserError(kReplacementNotFoundMessage);
    // Judged on the locked rows, with the old card's type read from its own row. A card typed as
    // its own replacement fails here as in use, since its sfzy is not "否".
    const ReplacementCheck check =
        judge(db, {replacement->khkh, replacement->klx, replacement->sfzy}, old->klx);
    if (!check.refusal.isEmpty())
        throw UserError(check.refusal);

    // takeRide and the log work from the old row as read under the lock, so freeing the card in
    // between does not lose the values they need.
    takeRide(db, *old, check.khkh);
    moveGoodsOnAccount(db, in.oldKhkh, check.khkh);
    freeOldCard(db, in);
    logChange(db, *old, check.khkh, check.klx, in.remark, now);
    t.commit();
    // The number of the card found, which differs from the typed text when a chip serial was
    // entered.
    return {check.khkh, check.klx};
}
