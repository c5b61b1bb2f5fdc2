#include "rental/recordvoid.h"

#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/helpers.h"

#include <QDateTime>
#include <QList>

namespace {

using yesno::no;
using yesno::yes;

// The columns of a record that voiding reads. Its card numbers never change.
struct Record {
    qint64 iid = 0;
    QString djh, khkh, jzkh, kbz, sfzf, zfscsp;
    double zjer = 0;
    QDateTime rq, kssj;
};

Record readRecord(Database& db, qint64 iid, Query::Locking locking) {
    Query q(db, QStringLiteral("select * from js_jsmxb where iid= :iid "), locking);
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
    if (!q.next())
        throw UserError(kRecordGoneMessage);
    Record r;
    r.iid = iid;
    r.djh = q.text(QStringLiteral("djh"));
    r.khkh = q.text(QStringLiteral("khkh"));
    r.jzkh = q.text(QStringLiteral("jzkh")).trimmed();
    r.kbz = q.text(QStringLiteral("kbz"));
    r.sfzf = q.text(QStringLiteral("sfzf"));
    r.zfscsp = q.text(QStringLiteral("zfscsp"));
    r.zjer = q.number(QStringLiteral("zjer"));
    r.rq = q.dateTime(QStringLiteral("rq"));
    r.kssj = q.dateTime(QStringLiteral("kssj"));
    return r;
}

// The card whose stored value paid: the member card that paid for another card's ride, else
// the record's own card when it paid from its stored value; empty when it was paid at the desk.
QString payingCard(const Record& r) {
    if (!r.jzkh.isEmpty())
        return r.jzkh;
    return r.kbz == yes ? r.khkh : QString();
}

// What the record took from that stored value: a ride settlement debits its total rounded to
// two decimals; a count-card charge or a manual consumption takes its amount as it is.
double takenFromCard(const Record& r) {
    return r.kssj.isValid() ? roundTo(r.zjer, 2) : r.zjer;
}

// The points rows the record booked (or, when undoing, those its void marked), locked.
struct PointsRows {
    QStringList cards; // the card numbers they carry
    double booked = 0; // what they added to the card's counter
    int count = 0;
};

PointsRows lockPointsRows(Database& db, const Record& r, const QString& sfzf) {
    Query q(db, QStringLiteral("select * from js_jfb where djh= :djh and sfzf= :sfzf order by iid"),
            Query::ForUpdate);
    q.bind(QStringLiteral("djh"), r.djh).bind(QStringLiteral("sfzf"), sfzf);
    q.exec();
    PointsRows rows;
    while (q.next()) {
        ++rows.count;
        const QString khkh = q.text(QStringLiteral("khkh"));
        if (!rows.cards.contains(khkh))
            rows.cards << khkh;
        // The row keeps what it added. One booked before it kept that: a ride settlement raised
        // the counter by the row's points rounded to two decimals; the row of a deleted goods
        // bill (it has a remark) and a manual consumption by them as they are.
        const double jf = q.number(QStringLiteral("jf"));
        if (!q.isNull(QStringLiteral("yjfzj")))
            rows.booked += q.number(QStringLiteral("yjfzj"));
        else
            rows.booked += r.kssj.isValid() && q.text(QStringLiteral("bzsm")).isEmpty() ? roundTo(jf, 2) : jf;
    }
    return rows;
}

// Locks the card rows the record may change, in one order: a desk voiding or settling them
// at the same time waits.
void lockCards(Database& db, const Record& r) {
    QStringList cards{r.khkh};
    if (!r.jzkh.isEmpty() && r.jzkh != r.khkh)
        cards << r.jzkh;
    cards.sort();
    for (const QString& khkh : cards) {
        Query q(db, QStringLiteral("select khkh from fkb where khkh= :khkh "), Query::ForUpdate);
        q.bind(QStringLiteral("khkh"), khkh);
        q.exec();
    }
}

// Whether the card under this number is still the one the record was made with: there, not
// issued after the record, and not refunded since (a refund deletes the card; its number may
// be issued again). A reissue moves the card to a new number, so the old one is gone.
bool sameCardSince(Database& db, const QString& khkh, const QDateTime& recorded) {
    Query card(db, QStringLiteral("select bkrq from fkb where khkh= :khkh "));
    card.bind(QStringLiteral("khkh"), khkh);
    card.exec();
    if (!card.next())
        return false;
    if (!recorded.isValid())
        return true;
    const QDateTime issued = card.dateTime(QStringLiteral("bkrq"));
    if (issued.isValid() && issued > recorded)
        return false;
    Query refund(db, QStringLiteral("select count(*) as expr1000 from tkb where khkh= :khkh and rq>= :rq"));
    refund.bind(QStringLiteral("khkh"), khkh).bindDateTime(QStringLiteral("rq"), recorded);
    refund.exec();
    return !refund.next() || refund.integer(QStringLiteral("expr1000")) == 0;
}

enum class Direction { Void, Undo };

// Changes the record's state from the one read, or fails.
void setState(Database& db, const Record& r, Direction d) {
    Query q(db, QStringLiteral("update js_jsmxb set sfzf= :sfzf where iid= :iid and sfzf= :was "));
    q.bind(QStringLiteral("sfzf"), d == Direction::Void ? yes : no)
        .bindInt(QStringLiteral("iid"), r.iid)
        .bind(QStringLiteral("was"), r.sfzf);
    q.exec();
    if (q.rowsAffected() != 1)
        throw UserError(d == Direction::Void ? kAlreadyVoidedMessage : kNotVoidedMessage);
}

void moveMoney(Database& db, const QString& khkh, double amount, Direction d) {
    Query q(db, d == Direction::Void
                    ? QStringLiteral("update fkb set ye=%1 where khkh= :khkh  ")
                          .arg(amountSql(QStringLiteral("ye+ :t0")))
                    : QStringLiteral("update fkb set ye=%1 where khkh= :khkh and %2>= :t1 ")
                          .arg(amountSql(QStringLiteral("ye- :t0")), amountSql(QStringLiteral("ye"))));
    q.bindMoney(QStringLiteral("t0"), amount).bind(QStringLiteral("khkh"), khkh);
    if (d == Direction::Undo)
        q.bindMoney(QStringLiteral("t1"), amount);
    q.exec();
    if (q.rowsAffected() != 1)
        throw UserError(d == Direction::Void ? kVoidCardGoneMessage.arg(khkh) : kUnvoidBalanceMessage);
}

void movePoints(Database& db, const Record& r, const PointsRows& rows, Direction d) {
    Query flags(db, QStringLiteral("update js_jfb set sfzf= :sfzf  where djh= :djh and sfzf= :was "));
    flags.bind(QStringLiteral("sfzf"), d == Direction::Void ? yes : no)
        .bind(QStringLiteral("djh"), r.djh)
        .bind(QStringLiteral("was"), d == Direction::Void ? no : yes);
    flags.exec();
    if (flags.rowsAffected() != rows.count)
        throw UserError(d == Direction::Void ? kAlreadyVoidedMessage : kNotVoidedMessage);
    Query card(db, QStringLiteral("update fkb set yjf=%1 where khkh= :khkh  ")
                       .arg(amountSql(QStringLiteral("yjf+ :t1"))));
    card.bindPoints(QStringLiteral("t1"), d == Direction::Void ? -rows.booked : rows.booked)
        .bind(QStringLiteral("khkh"), r.khkh);
    card.exec();
    if (card.rowsAffected() != 1)
        throw UserError((d == Direction::Void ? kVoidCardGoneMessage : kUnvoidCardGoneMessage).arg(r.khkh));
}

int deleteGoodsLines(Database& db, const Record& r) {
    Query lines(db, QStringLiteral("delete from  js_spxhmxb   where djh= :djh  "));
    lines.bind(QStringLiteral("djh"), r.djh);
    lines.exec();
    const int deleted = lines.rowsAffected();
    if (deleted > 0) {
        Query mark(db, QStringLiteral("update js_jsmxb set zfscsp= :zfscsp where iid= :iid"));
        mark.bind(QStringLiteral("zfscsp"), yes).bindInt(QStringLiteral("iid"), r.iid);
        mark.exec();
    }
    return deleted;
}

VoidOutcome change(Database& db, qint64 iid, Direction d) {
    Transaction t(db);
    lockCards(db, readRecord(db, iid, Query::Plain));
    const Record r = readRecord(db, iid, Query::ForUpdate);
    t.describe(r.khkh, r.djh);
    if (d == Direction::Void && r.sfzf != no)
        throw UserError(kAlreadyVoidedMessage);
    if (d == Direction::Undo && r.sfzf != yes)
        throw UserError(kNotVoidedMessage);
    if (d == Direction::Undo && r.zfscsp == yes)
        throw UserError(kUnvoidGoodsGoneMessage);

    VoidOutcome out;
    const QString payer = payingCard(r);
    const double money = payer.isEmpty() ? 0 : takenFromCard(r);
    const PointsRows points = lockPointsRows(db, r, d == Direction::Void ? no : yes);
    // Every card the change touches must still be the card of the record: money or points
    // given back to a refunded card, or to another card under its number, would be lost. Points
    // rows under another number were moved by a reissue.
    const QString& gone = d == Direction::Void ? kVoidCardGoneMessage : kUnvoidCardGoneMessage;
    if (money != 0 && !sameCardSince(db, payer, r.rq))
        throw UserError(gone.arg(payer));
    if (points.count > 0 && (points.cards != QStringList{r.khkh} || !sameCardSince(db, r.khkh, r.rq)))
        throw UserError(gone.arg(r.khkh));

    setState(db, r, d);
    if (money != 0) {
        moveMoney(db, payer, money, d);
        out.card = payer;
        out.money = money;
    }
    if (points.count > 0) {
        movePoints(db, r, points, d);
        out.points = points.booked;
    }
    if (d == Direction::Void)
        out.goodsLines = deleteGoodsLines(db, r);
    t.commit();
    return out;
}

} // namespace

VoidOutcome voidConsumption(Database& db, qint64 iid) {
    return change(db, iid, Direction::Void);
}

VoidOutcome unvoidConsumption(Database& db, qint64 iid) {
    return change(db, iid, Direction::Undo);
}
