#include "cards/reissue.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "platform/clock.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "platform/text/typedtext.h"
#include "platform/usererror.h"
#include "shell/sharedstate.h"

namespace {

const QString duplicateNumber = QStringLiteral("卡号不能重复!");
const QString noCard = QStringLiteral("不存在此卡号！");

// Moves every row of one table from the old card number to the new one.
void renumber(Database& db, const QString& statement, const Reissue& r) {
    Query q(db, statement);
    q.bind("khkh0", r.newKhkh).bind("khkh1", r.oldKhkh);
    q.exec();
}

} // namespace

bool cardTypeAsksPassword(Database& db, const QString& khkh) {
    Query card(db, "select * from fkb where khkh= :khkh");
    card.bind("khkh", khkh);
    card.exec();
    return card.next() && typeAsksPassword(db, card.text("klx"));
}

bool reissueAsksPassword(Database& db, const QString& khkh) {
    Query card(db, "select kbz,klx from fkb where khkh= :khkh");
    card.bind("khkh", khkh);
    card.exec();
    return card.next() && card.text("kbz") == QStringLiteral("是") && typeAsksPassword(db, card.text("klx"));
}

std::optional<QString> oldCardHolder(Database& db, const QString& khkh, const QString& typedPassword,
                                     bool withPassword) {
    Query card(db, "select * from fkb where (khkh=:aewzh)");
    card.bind("aewzh", khkh);
    card.exec();
    if (!card.next())
        return std::nullopt;
    if (withPassword && !verifyPassword(typedPassword.trimmed(), card.text("mm")))
        return std::nullopt;
    return card.text("khmc");
}

void checkNewNumbers(Database& db, const QString& newKhkh, const QString& newSnr) {
    checkTypedTexts(db, QStringLiteral("fkb"),
                    {{QStringLiteral("新会员卡号"), newKhkh, QStringLiteral("khkh")},
                     {QStringLiteral("新ID卡编号"), newSnr, QStringLiteral("snr")}});
    Query number(db, "select * from fkb where khkh=:tdj1");
    number.bind("tdj1", newKhkh);
    number.exec();
    if (number.next())
        throw UserError(duplicateNumber);
    Query serial(db, "select * from fkb where snr= :tdj1");
    serial.bind("tdj1", newSnr);
    serial.exec();
    if (serial.next())
        throw UserError(QStringLiteral("新ID卡编号不能重复!"));
}

Reissued reissueCard(Database& db, const Reissue& r) {
    if (r.newSnr.isEmpty())
        throw UserError(QStringLiteral("请输入新的ID卡编号！"));
    if (r.newKhkh.isEmpty())
        throw UserError(QStringLiteral("请输入新的会员卡号！"));
    Transaction transaction(db);
    transaction.describe(r.oldKhkh + QStringLiteral(" → ") + r.newKhkh);
    // An issue or reissue at another desk is written before the check below looks.
    takeCardIssueTurn(db);

    Query card(db, "select * from fkb where khkh= :khkh", Query::ForUpdate);
    card.bind("khkh", r.oldKhkh);
    card.exec();
    if (!card.next())
        throw UserError(noCard);
    const Reissued moved{card.text("khmc"), card.number("ye"), card.number("cvalue")};
    const QString tell = card.text("tell"), sfzh = card.text("sfzh"), addr = card.text("addr");
    const QString klx = card.text("klx");
    const QDateTime bkrq = card.dateTime("bkrq");
    if (!isCardLost(db, r.oldKhkh))
        throw UserError(QStringLiteral("此卡没有挂失！"));
    checkNewNumbers(db, r.newKhkh, r.newSnr);

    // The balance and total are not written: they move with the row, as they stand.
    Query update(db, "update fkb set khkh=:hgf0,mm=:hgf1,snr= :snr where khkh=:hgf4");
    update.bind("hgf0", r.newKhkh).bind("hgf1", r.mm).bind("snr", r.newSnr).bind("hgf4", r.oldKhkh);
    try {
        update.exec();
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Duplicate)
            throw UserError(duplicateNumber);
        throw;
    }
    if (update.rowsAffected() != 1)
        throw UserError(noCard);

    renumber(db, QStringLiteral("update js_jfb set khkh= :khkh0 where khkh= :khkh1"), r);
    // Goods on account are paid by the card's next ride, which finds them by its number;
    // settled lines stay with the bill that paid them.
    Query goods(db, "update js_spxhmxb set khkh= :khkh0 where khkh= :khkh1 and sfjz= :sfjz");
    goods.bind("khkh0", r.newKhkh).bind("khkh1", r.oldKhkh).bind("sfjz", "否");
    goods.exec();
    // A photo left under the new number by no card would stand in the way of the card's own.
    Query stray(db, "delete from x_tpb  where khkh= :khkh");
    stray.bind("khkh", r.newKhkh);
    stray.exec();
    renumber(db, QStringLiteral("update x_tpb set khkh= :khkh0 where khkh= :khkh1"), r);

    Query log(
        db, "insert into gzkgs(ybh,xbh,khmc,tell,xmm,ye,hkrq,bkrq,sfzh,cvalue,bz,jsr,addr,klx) "
            "values(:hgf1,:hgf2,:hgf3,:hgf4,:hgf5,:hgf6,:hgf7,:hgf8,:hgf9,:hgf10,:hgf11,:hgf12,:hgf13,:klx)");
    log.bind("hgf1", r.oldKhkh)
        .bind("hgf2", r.newKhkh)
        .bind("hgf3", moved.khmc)
        .bind("hgf4", tell)
        .bind("hgf5", r.mm)
        .bindMoney("hgf6", moved.ye)
        .bindDateTime("hgf7", appclock::now())
        .bindDateTime("hgf8", bkrq)
        .bind("hgf9", sfzh)
        .bindMoney("hgf10", moved.cvalue)
        .bind("hgf11", "挂失")
        .bind("hgf12", shared.operatorName)
        .bind("hgf13", addr)
        .bind("klx", klx);
    log.exec();

    Query gone(db, "delete from gsb where khkh=:hgf1");
    gone.bind("hgf1", r.oldKhkh);
    gone.exec();
    // The register row carries the holder's name, as the issue writes it.
    Query normal(db, "insert into gsb(khkh,sfzh,gsflag) values(:hgf1,:hgf2,:hgf3)");
    normal.bind("hgf1", r.newKhkh).bind("hgf2", moved.khmc).bind("hgf3", "N");
    normal.exec();
    transaction.commit();
    return moved;
}
