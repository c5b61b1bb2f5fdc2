/*
 * Checks a new card and writes all its rows: fkb, gsb and bkpzh for both kinds, plus the czpzb
 * voucher and the photo for a member card. The two issue functions own the transaction and commit
 * it. Inside it, insertCard takes the issue turn, repeats the checks, writes the common rows and
 * returns the issue time, which the member voucher then reuses. The operator, the business date
 * and strfd come from global state, which must be filled before an issue.
 */
#include "cards/cardissue.h"

#include "cards/cardtypes.h"
#include "cards/memberphoto.h"
#include "platform/amounts.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/billnumbers.h"
#include "shell/global.h"
#include "shell/sharedstate.h"

namespace {

QString duplicateNumberMessage(CardKind kind) {
    return kind == CardKind::Member ? QStringLiteral("客户卡号不能重复！")
                                    : QStringLiteral("会员卡号不能重复！");
}

// The card row with its loss-register row and its issue voucher, at the time of the issue
// (returned). A vehicle card holds no money and no validity, whatever the boxes said.
QDateTime insertCard(Database& db, const NewCard& typed, CardKind kind) {
    // An issue at another desk is written before the checks below look.
    takeCardIssueTurn(db);
    checkNewCard(db, typed, kind);
    NewCard c = typed;
    if (kind == CardKind::Other) {
        c.cash = 0;
        c.balance = 0;
        c.validUntil = {};
    }
    // Comes after the amounts of an other card are set to 0, so a negative figure left in its
    // boxes does not refuse it.
    checkNewCardAmounts(c);
    // The clock is read once, so fkb, bkpzh and the czpzb voucher carry the same issue time.
    const QDateTime now = appclock::now();
    Query card(
        db,
        "insert into fkb(khkh,khmc,sfzh,addr,tell,bkrq,cvalue,mm,ye,dbkrq,jsr,csrq,kzk,fd,kbz,bzsm,klx,cx,"
        "snr,czy,yxrq) values(:khkh1,:khmc1,:sfzh1,:addr1,:tell1,:bkrq1,:cvalue1,:mm1,:ye1,:tj3,:tj4,:xsrq,"
        ":kzk,:fd,:kbz,:bzsm,:klx,:cx,:snr,:czy,:yxrq)");
    card.bind("khkh1", c.khkh)
        .bind("khmc1", c.khmc)
        .bind("sfzh1", c.sfzh)
        .bind("addr1", c.addr)
        .bind("tell1", c.tell)
        .bindDateTime("bkrq1", now)
        .bindMoney("cvalue1", c.cash)
        .bind("mm1", c.mm)
        .bindMoney("ye1", c.balance)
        .bindDate("tj3", shared.businessDate)
        .bind("tj4", shared.operatorName)
        .bind("xsrq", c.csrq)
        .bindNumber("kzk", c.kzk)
        .bind("fd", globalSettings->strfd)
        .bind("kbz", kind == CardKind::Member ? "是" : "否")
        .bind("bzsm", c.bzsm)
        .bind("klx", c.klx)
        .bind("cx", c.cx)
        .bind("snr", c.snr)
        .bind("czy", shared.operatorName)
        .bindDateTime("yxrq", c.validUntil); // NULL when there is none
    try {
        card.exec();
    } catch (const DbError& e) {
        // The card number's key: a card written by a way that does not take the turn above.
        if (e.kind() == DbError::Kind::Duplicate)
            throw UserError(duplicateNumberMessage(kind));
        // Other database errors go on to the caller unchanged, and the caller's transaction stays
        // uncommitted.
        throw;
    }

    // Each new card starts with an "N" row, which a later loss report switches to "Y". The sfzh
    // column takes the holder's name here.
    Query gsb(db, "insert into gsb(khkh,sfzh,gsflag) values(:khkh2,:sfzh2,:gsflag2)");
    gsb.bind("khkh2", c.khkh).bind("sfzh2", c.khmc).bind("gsflag2", "N");
    gsb.exec();
    Query bkpzh(db,
                "insert into bkpzh(khkh,bkrq,khmc,jbr,cvalue,ye) values(:kh,:bkrq1,:mc1,:jbr1,:cv1,:tj99)");
    bkpzh.bind("kh", c.khkh)
        .bindDateTime("bkrq1", now)
        .bind("mc1", c.khmc)
        .bind("jbr1", shared.operatorName)
        .bindMoney("cv1", c.cash)
        .bindMoney("tj99", c.balance);
    bkpzh.exec();
    return now;
}

} // namespace

QDate proposedValidUntil(const QString& klx, const QDate& today) {
    const int months = cardtypes::periodMonths(klx);
    // With one month, 31 January 2024 gives 29 February and, less a day, 28 February; with twelve,
    // 15 March 2024 gives 14 March 2025. Zero months means no period type and gives an invalid
    // date.
    return months > 0 ? today.addMonths(months).addDays(-1) : QDate();
}

void checkNewCard(Database& db, const NewCard& card, CardKind kind) {
    if (card.khkh.isEmpty())
        throw UserError(kEmptyCardNumberMessage);
    checkTypedTexts(db, QStringLiteral("fkb"),
                    QList<TypedText>{{QStringLiteral("卡号"), card.khkh, QStringLiteral("khkh")},
                                     {QStringLiteral("ID卡编号"), card.snr, QStringLiteral("snr")}} +
                        holderTexts(card));
    Query same(db, "select * from fkb where khkh=:qlm1");
    same.bind("qlm1", card.khkh);
    same.exec();
    if (same.next())
        throw UserError(duplicateNumberMessage(kind));
    // Any number of cards may be without a chip serial, so the empty text is not looked up as a
    // duplicate.
    if (!card.snr.isEmpty()) {
        Query chip(db, "select * from fkb where snr= :snr order by iid");
        chip.bind("snr", card.snr);
        chip.exec();
        if (chip.next())
            throw UserError(QStringLiteral("ID卡编号%1已经是卡号为%2的卡在用，不能重复！")
                                .arg(card.snr, chip.text("khkh")));
    }
    // An other card is let through without a date, because insertCard clears its validity anyway.
    if (kind == CardKind::Member && cardtypes::isPeriod(card.klx) && !card.validUntil.isValid())
        throw UserError(QStringLiteral("%1的有效日期至不能为空！").arg(card.klx));
}

void checkNewCardAmounts(const NewCard& card) {
    // Both amounts go through this before either sign is tested: the comparisons with 0 below
    // would let infinity and NaN pass.
    for (const double amount : {card.cash, card.balance})
        refuseUnstorable(amount);
    if (card.cash < 0)
        throw UserError(QStringLiteral("收现不能小于零！"));
    if (card.balance < 0)
        throw UserError(QStringLiteral("可消费金额不能小于零！"));
}

QDateTime issueMemberCard(Database& db, const NewCard& c) {
    Transaction transaction(db);
    const QDateTime now = insertCard(db, c, CardKind::Member);
    // Taken after insertCard, so the issue turn is already held, and a card refused there leaves
    // the shared number as it was.
    shared.topUpVoucherNumber = nextTopUpVoucherNumber(db);
    transaction.describe(c.khkh, shared.topUpVoucherNumber);
    Query voucher(
        db,
        "insert into czpzb(czpzh,khkh,khmc,sfzh,yye,xye,czrq,czje,jsr,dczrq,xsje,fkbz,fd,czy,skfs,yxrq,klx) "
        "values(:r0,:r1,:r2,:r3,:r4,:r5,:r6,:r7,:r8,:r9,:r10,:r11,:fd,:czy,:skfs,:yxrq,:klx)");
    // The balance goes into yye, xye and czje alike and the cash into xsje: 100 received for a
    // balance of 120 writes 120 three times and 100 once.
    voucher.bind("r0", shared.topUpVoucherNumber)
        .bind("r1", c.khkh)
        .bind("r2", c.khmc)
        .bind("r3", c.sfzh)
        .bindMoney("r4", c.balance)
        .bindMoney("r5", c.balance)
        .bindDateTime("r6", now)
        .bindMoney("r7", c.balance)
        .bind("r8", shared.operatorName)
        .bindDate("r9", shared.businessDate)
        .bindMoney("r10", c.cash)
        .bind("r11", "是")
        .bind("fd", globalSettings->strfd)
        .bind("czy", shared.operatorName)
        .bind("skfs", c.skfs)
        .bindDateTime("yxrq", c.validUntil)
        .bind("klx", c.klx);
    voucher.exec();

    // Stored before the commit, so a failure here leaves the card unissued as well.
    memberphoto::store(db, c.khkh, c.photo);
    transaction.commit();
    return now;
}

QDateTime issueOtherCard(Database& db, const NewCard& c) {
    Transaction transaction(db);
    // No voucher number is drawn for an other card, so the transaction can be described before the
    // insert.
    transaction.describe(c.khkh);
    const QDateTime now = insertCard(db, c, CardKind::Other);
    transaction.commit();
    return now;
}
