/*
 * Reads cards from fkb and writes one corrected card back, provided nobody else changed it in
 * between. A lookup returns a CardData that the caller keeps beside an edited copy, and
 * changeCardData takes both. It checks texts, type and password without a lock, then opens a
 * transaction, takes the issue turn, locks the rows and compares them with the kept copy before
 * writing. The password check made before the transaction holds only because that comparison
 * includes mm.
 */
#include "cards/carddatachange.h"

#include "cards/cardissue.h"
#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "cards/memberphoto.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

#include <cmath>
#include <utility>

namespace {

// Used both for a card that is gone and for a wrong old password, so the operator's text does not
// tell the two apart.
const QString kNotFound = QStringLiteral("没有查询到您需要的数据");

// The text columns a change may write or that tell whether it may, with their fields.
const std::pair<const char*, QString CardData::*> kTextColumns[] = {
    {"khmc", &CardData::khmc}, {"sfzh", &CardData::sfzh}, {"addr", &CardData::addr},
    {"tell", &CardData::tell}, {"csrq", &CardData::csrq}, {"bzsm", &CardData::bzsm},
    {"cx", &CardData::cx},     {"klx", &CardData::klx},   {"kbz", &CardData::kbz},
    {"mm", &CardData::mm},
};

// Leaves the photo empty, since it is read through memberphoto and not from this row.
CardData fromRow(const Query& q) {
    CardData c;
    c.khkh = q.text("khkh");
    for (const auto& [column, field] : kTextColumns)
        c.*field = q.text(column);
    // A NULL kzk reads as 10. sameAsRead has to substitute the same value, or an untouched row
    // could look changed.
    c.kzk = q.isNull("kzk") ? 10 : q.number("kzk");
    c.cvalue = q.number("cvalue");
    c.ye = q.number("ye");
    c.bkrq = q.dateTime("bkrq");
    c.yxrq = q.dateTime("yxrq");
    return c;
}

// The balance, cvalue and the dates are left out, so a change of ye alone does not refuse the
// correction; the update does not write them either.
bool sameAsRead(const Query& row, const CardData& read) {
    for (const auto& [column, field] : kTextColumns)
        if (row.text(column) != read.*field)
            return false;
    const double kzk = row.isNull("kzk") ? 10 : row.number("kzk");
    // A difference below 1e-9 counts as rounding of the double; 9.5 against 9.8 counts as changed.
    return std::abs(kzk - read.kzk) < 1e-9;
}

// What a card holds: money, uses, a period of validity, or nothing (an other card).
enum class Holds { Money, Uses, Period, Nothing };

// The stored-value flag is tested first, so the klx of an other card does not matter. A
// stored-value type that is neither the count type nor a period type holds money.
Holds holds(bool storedValue, const QString& klx) {
    if (!storedValue)
        return Holds::Nothing;
    if (klx == cardtypes::count)
        return Holds::Uses;
    return cardtypes::isPeriod(klx) ? Holds::Period : Holds::Money;
}

} // namespace

std::optional<CardData> findCardBySerial(Database& db, const QString& snr) {
    Query q(db, "select * from fkb where snr= :snr order by iid");
    q.bind("snr", snr);
    q.exec();
    if (!q.next())
        return std::nullopt;
    CardData card = fromRow(q);
    if (card.memberCard())
        card.photo = memberphoto::read(db, card.khkh);
    return card;
}

std::optional<CardData> readCard(Database& db, const QString& khkh) {
    Query q(db, "select * from fkb where khkh=:kh3");
    q.bind("kh3", khkh);
    q.exec();
    if (!q.next())
        return std::nullopt;
    // This copy does not serve as CardChange::read for a member card with a stored photo:
    // changeCardData compares the photo too and would refuse the card as changed.
    return fromRow(q);
}

void checkTypeChange(const CardData& card, const CardTypeRow& newType) {
    const Holds before = holds(card.memberCard(), card.klx);
    const Holds after = holds(newType.sfczk, newType.klx);
    // Equal holdings are enough except for period cards, which must also keep their klx. One money
    // type to another returns here, while one period type to another goes on to the period refusal
    // below.
    if (before == after && (after != Holds::Period || card.klx == newType.klx))
        return;
    const QString from = card.klx;
    const QString to = newType.klx;
    if (after == Holds::Nothing)
        throw UserError(QStringLiteral("储值卡不能改为非储值卡类型“%1”：卡上的余额将无法再用！").arg(to));
    if (before == Holds::Nothing)
        throw UserError(QStringLiteral("非储值卡（临时卡）不能改为储值卡类型“%1”，请另发新卡！").arg(to));
    if (after == Holds::Period || before == Holds::Period)
        throw UserError(QStringLiteral("卡类型不能从“%1”改为“%2”：年卡、半年卡、季卡、月卡的有效日期"
                                       "只在发卡或充值时确定，请另发新卡！")
                            .arg(from, to));
    // Only money to uses or uses to money gets this far, because the tests above have taken the
    // other combinations.
    throw UserError(
        QStringLiteral("卡类型不能从“%1”改为“%2”：次数卡的余额是次数，其它储值卡的余额是金额，不能互换！")
            .arg(from, to));
}

PasswordAsk passwordAskedForChange(Database& db, const CardData& card, const CardTypeRow& newType) {
    if (newType.sfymm)
        return PasswordAsk::OldAndNew;
    const std::optional<CardTypeRow> present = readCardType(db, card.klx);
    // A present type that no longer exists counts as one that asks for a password, so the old
    // password is still demanded.
    return !present || present->sfymm ? PasswordAsk::Old : PasswordAsk::None;
}

CardData changeCardData(Database& db, const CardChange& change) {
    const CardData& was = change.read;
    CardData now = change.edited;
    checkTypedTexts(db, QStringLiteral("fkb"), holderTexts(now));
    const std::optional<CardTypeRow> type = readCardType(db, now.klx);
    if (!type)
        throw UserError(QStringLiteral("会员类型不能为空！"));
    checkTypeChange(was, *type);
    const PasswordAsk ask = passwordAskedForChange(db, was, *type);
    // Checked against the hash the lookup read: the transaction below proves it is still stored.
    if (ask != PasswordAsk::None && !verifyPassword(change.oldPassword, was.mm))
        throw UserError(kNotFound);
    // Seven characters pass; eight or none are refused. The new password is looked at only when
    // the new type asks for one.
    if (ask == PasswordAsk::OldAndNew && (change.newPassword.isEmpty() || change.newPassword.size() > 7))
        throw UserError(QStringLiteral("密码长度错误(不能超过7位),请重输！"));
    // mm is written on every change: unless a new password is asked for, the card ends with the
    // default one, even if it had its own before. Hashing is slow, and here it runs before any
    // lock is taken.
    const QString mm =
        ask == PasswordAsk::OldAndNew ? cardPasswordHash(change.newPassword) : defaultCardPasswordHash();

    // Taken from the card as read, because the edited kbz is not to be relied on.
    const bool member = was.memberCard();
    if (member)
        now.cx = was.cx; // its rides set it
    else
        now.photo.clear();
    const bool photoChanged = member && now.photo != was.photo;
    const bool nameChanged = now.khmc != was.khmc;

    Transaction transaction(db);
    transaction.describe(was.khkh);
    // The card types' turn, as every issue and the discount push take it: the discount copied
    // below is the type's as it stands.
    takeCardIssueTurn(db);
    // Read again under the turn, since the type may have been altered or deleted after the first
    // read. The discount and klx written below come from this row.
    const std::optional<CardTypeRow> locked = readCardType(db, now.klx);
    if (!locked)
        throw UserError(QStringLiteral("会员类型不能为空！"));
    checkTypeChange(was, *locked);

    // Locked until the commit, so the comparison below still holds when the update runs. The fkb
    // row is locked before the gsb rows, the same order a loss report uses.
    Query card(db, "select * from fkb where khkh=:hkhk6", Query::ForUpdate);
    card.bind("hkhk6", was.khkh);
    card.exec();
    if (!card.next())
        throw UserError(kNotFound);
    if (!sameAsRead(card, was) || (member && memberphoto::read(db, was.khkh) != was.photo))
        throw UserError(kCardChangedMeanwhileMessage);
    // One "Y" row among several refuses the card, and a card without rows counts as not lost.
    Query loss(db, "select * from gsb where khkh=:kh1", Query::ForUpdate);
    loss.bind("kh1", was.khkh);
    loss.exec();
    while (loss.next())
        if (loss.text("gsflag") == QLatin1StringView("Y"))
            throw UserError(QStringLiteral("此卡已挂失！"));

    Query update(db, "update fkb set khmc=:t0,sfzh=:t1,addr=:t2,tell=:t3,mm=:t5,csrq=:t6,kzk=:t7,bzsm= :t8,"
                     "klx= :t11,cx= :cx where khkh=:t10");
    update.bind("t0", now.khmc)
        .bind("t1", now.sfzh)
        .bind("t2", now.addr)
        .bind("t3", now.tell)
        .bind("t5", mm)
        .bind("t6", now.csrq)
        .bindNumber("t7", locked->zk)
        .bind("t8", now.bzsm)
        .bind("t11", locked->klx)
        .bind("cx", now.cx)
        .bind("t10", was.khkh);
    update.exec();

    if (photoChanged)
        memberphoto::store(db, was.khkh, now.photo);
    // The row with fkbz "是" is the one issueMemberCard writes; vouchers with another fkbz keep
    // their payment method.
    if (member && !change.skfs.isEmpty()) {
        Query skfs(db, "update czpzb set skfs= :skfs where khkh= :khkh and fkbz= :fkbz ");
        skfs.bind("skfs", change.skfs).bind("khkh", was.khkh).bind("fkbz", "是");
        skfs.exec();
    }
    if (nameChanged) {
        // In gsb the column sfzh holds the holder's name, not the ID number; insertCard fills it
        // the same way.
        Query gsb(db, "update gsb set sfzh= :awzh where khkh= :eek5");
        gsb.bind("awzh", now.khmc).bind("eek5", was.khkh);
        gsb.exec();
        Query bkpzh(db, "update bkpzh set khmc= :t1 where khkh= :t5");
        bkpzh.bind("t1", now.khmc).bind("t5", was.khkh);
        bkpzh.exec();
    }
    if (nameChanged || now.sfzh != was.sfzh) {
        Query issueRow(db, "update czpzb set khmc= :t0,sfzh= :t1 where khkh= :t2 and fkbz= :t3");
        issueRow.bind("t0", now.khmc).bind("t1", now.sfzh).bind("t2", was.khkh).bind("t3", "是");
        issueRow.exec();
    }
    transaction.commit();

    CardData after = was;
    for (const auto& [column, field] : kTextColumns)
        after.*field = now.*field;
    // The loop has also copied the edited klx, kbz and mm, which the update did not use, so they
    // are replaced here by the values that stand in the row.
    after.klx = locked->klx;
    after.kbz = was.kbz;
    after.mm = mm;
    after.kzk = locked->zk;
    after.photo = member ? now.photo : QByteArray();
    return after;
}
