/*
 * Takes points off a card in exchange for something, gives them back on reversal, and builds the
 * queries that list and total the exchanges. exchange and reverse each change the card's balance
 * in fkb and the row in jfdhmxb within one transaction, so neither change is kept without the
 * other. A UserError thrown on the way leaves before the commit. The bz column ties the parts
 * together: exchange writes normal, reverse turns it into voided, and select filters by it.
 */
#include "cards/pointsexchange.h"

#include "cards/cardlookup.h"
#include "cards/queryconditions.h"
#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

namespace pointsexchange {

std::optional<ExchangeCard> findCard(Database& db, const QString& numberOrSerial) {
    // Most cards have an empty chip serial: an empty box must not find the first of them.
    if (numberOrSerial.isEmpty())
        return std::nullopt;
    // One text is compared with both columns, and the order decides between two hits: if "1001" is
    // the number of card A and the serial of card B, A ranks 0, B ranks 1 and only A is read. iid
    // settles a tie within a rank.
    Query q(db, QStringLiteral("select * from fkb where khkh= :khkh  or snr= :snr "
                               "order by case when khkh= :kh then 0 else 1 end, iid"));
    q.bind(QStringLiteral("khkh"), numberOrSerial)
        .bind(QStringLiteral("snr"), numberOrSerial)
        .bind(QStringLiteral("kh"), numberOrSerial);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return ExchangeCard{q.text(QStringLiteral("khkh")), q.text(QStringLiteral("khmc")),
                        q.text(QStringLiteral("tell")), q.text(QStringLiteral("addr")),
                        q.number(QStringLiteral("yjf"))};
}

void checkPoints(double points) {
    refuseUnstorable(points);
    if (!positiveAmount(points))
        throw UserError(QStringLiteral("准备兑换积分必须大于0！"));
}

double exchange(Database& db, const Exchange& e, const QString& czy, const QDate& day) {
    // Checked before the transaction opens, so a bad amount never locks a card row.
    checkPoints(e.points);

    Transaction t(db);
    t.describe(e.khkh);
    // The card's row stays as read until the commit: the points left that the log keeps are
    // the card's own, whatever another desk does.
    Query card(db, QStringLiteral("select yjf from fkb where khkh= :khkh"), Query::ForUpdate);
    card.bind(QStringLiteral("khkh"), e.khkh);
    card.exec();
    if (!card.next())
        throw UserError(QStringLiteral("没有查询到卡号！"));
    // Asked after the row is locked and before any write, so a lost card is turned away with its
    // points untouched.
    if (isCardLost(db, e.khkh))
        throw UserError(QStringLiteral("此卡已挂失，不能兑换积分！"));
    const double available = roundMoney(card.number(QStringLiteral("yjf")));
    const QString tooMany = QStringLiteral("准备兑换积分大于可兑积分，不允许兑换！（卡上现有积分：%1）");
    // With 50 points on the card, a request for 80 is refused here and the message names the 50; a
    // request for 30 goes on to the debit.
    if (amountBelow(available, e.points))
        throw UserError(tooMany.arg(numberText(available)));

    // Subtracts in SQL from the stored value instead of writing back a computed one, and repeats
    // the balance test in the where clause. The two-argument arg fills both markers in one pass,
    // so the inserted SQL is not searched for markers again.
    Query debit(db, QStringLiteral("update fkb set yjf=%1 where khkh= :khkh and %2>= :t1")
                        .arg(amountSql(QStringLiteral("yjf- :t0")), amountSql(QStringLiteral("yjf"))));
    debit.bindPoints(QStringLiteral("t0"), e.points)
        .bind(QStringLiteral("khkh"), e.khkh)
        .bindPoints(QStringLiteral("t1"), e.points);
    debit.exec();
    // Anything but exactly one changed row is refused: none means that the balance test failed,
    // more than one that several rows share the number.
    if (debit.rowsAffected() != 1)
        throw UserError(tooMany.arg(numberText(available)));
    // Read back inside the same transaction, so the log and the caller get what the column holds
    // after the update. Taking 30 from 50 logs bcdhjf 30 and yjf 20.
    Query left(db, QStringLiteral("select yjf from fkb where khkh= :khkh"));
    left.bind(QStringLiteral("khkh"), e.khkh);
    left.exec();
    left.next();
    const double pointsLeft = left.number(QStringLiteral("yjf"));

    Query log(db, QStringLiteral("insert into jfdhmxb(khkh,khmc,addr,tell,bcdhjf,yjf,rq,czy,bz,sm)"
                                 " values(:khkh,:khmc,:addr,:tell,:bcdhjf,:yjf,:rq,:czy,:bz,:sm )"));
    // Name, address and phone are logged as the caller passed them; they are not read again from
    // the card.
    log.bind(QStringLiteral("khkh"), e.khkh)
        .bind(QStringLiteral("khmc"), e.khmc)
        .bind(QStringLiteral("addr"), e.addr)
        .bind(QStringLiteral("tell"), e.tell)
        .bindPoints(QStringLiteral("bcdhjf"), e.points)
        .bindPoints(QStringLiteral("yjf"), pointsLeft)
        .bindDate(QStringLiteral("rq"), day)
        .bind(QStringLiteral("czy"), czy)
        .bind(QStringLiteral("bz"), normal)
        .bind(QStringLiteral("sm"), e.remark);
    log.exec();
    t.commit();
    return pointsLeft;
}

void reverse(Database& db, qint64 iid) {
    Transaction t(db);
    Query row(db, QStringLiteral("select * from jfdhmxb where iid= :iid"), Query::ForUpdate);
    row.bindInt(QStringLiteral("iid"), iid);
    row.exec();
    // A row that does not exist gets the same message as one already reversed.
    if (!row.next() || row.text(QStringLiteral("bz")) != normal)
        throw UserError(QStringLiteral("这条兑换记录已经冲正，不能再冲正！"));
    const QString khkh = row.text(QStringLiteral("khkh"));
    // The amount comes from the log row, not from the caller, so exactly what was taken is given
    // back: a logged 30 brings a card now at 20 to 50.
    const double points = row.number(QStringLiteral("bcdhjf"));
    t.describe(khkh);

    // A compare-and-set: of two desks reversing the row, one finds it reversed already.
    Query mark(db, QStringLiteral("update jfdhmxb set bz= :bz where iid= :iid and bz= :was"));
    mark.bind(QStringLiteral("bz"), voided)
        .bindInt(QStringLiteral("iid"), iid)
        .bind(QStringLiteral("was"), normal);
    mark.exec();
    if (mark.rowsAffected() != 1)
        throw UserError(QStringLiteral("这条兑换记录已经冲正，不能再冲正！"));
    Query credit(db, QStringLiteral(" update fkb set yjf=%1 where khkh= :khkh")
                         .arg(amountSql(QStringLiteral("yjf+ :t0"))));
    credit.bindPoints(QStringLiteral("t0"), points).bind(QStringLiteral("khkh"), khkh);
    credit.exec();
    // The row is already marked at this point; throwing before the commit drops the mark too, so
    // an exchange is not voided without its points being returned.
    if (credit.rowsAffected() != 1)
        throw UserError(
            QStringLiteral("卡号为%1的卡已不存在（已补卡或退卡），积分无处退回，不能冲正！").arg(khkh));
    t.commit();
}

Select select(const Filter& filter) {
    if (filter.from.isEmpty() || filter.to.isEmpty())
        throw UserError(QStringLiteral("日期不能为空！"));
    // Dates are parsed here and not in the binder, so a text that is no date is refused before a
    // query is run.
    const QDate from = typedDay(filter.from);
    const QDate to = typedDay(filter.to);
    QString where = QStringLiteral(" where rq>= :rq0 and rq<= :rq1 ");
    // Decides both whether the text contains :khkh and whether the binder fills it; the two must
    // agree.
    const bool byCard = !filter.khkh.isEmpty();
    if (byCard)
        where += QStringLiteral(" and khkh= :khkh");
    where += QStringLiteral(" and bz= :bz ");
    Select s;
    s.list = QStringLiteral("select * from jfdhmxb") + where + QStringLiteral(" order by iid");
    s.total = QStringLiteral("select sum(bcdhjf) as expr1001 from jfdhmxb") + where;
    // Captures copies, because the binder is called after this function has returned and filter
    // may be gone by then. The same binder fits list and total, since both end in the same
    // conditions.
    s.bind = [filter, from, to, byCard](Query& q) {
        q.bindDate(QStringLiteral("rq0"), from).bindDate(QStringLiteral("rq1"), to);
        if (byCard)
            q.bind(QStringLiteral("khkh"), filter.khkh);
        q.bind(QStringLiteral("bz"), filter.voidedRows ? voided : normal);
    };
    return s;
}

} // namespace pointsexchange
