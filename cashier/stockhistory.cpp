/*
 * Lists the archived stock-in and stock-out lines, voids whole documents and deletes single lines.
 * One code path serves both directions, with table and column names taken from stock::documentsOf.
 * Voiding and deleting work alike: lock the lines, change them only while they are still valid,
 * then put the opposite quantity into the stock through stock::applyChanges before the same
 * commit, so archive and stock change together.
 */
#include "cashier/stockhistory.h"

#include "platform/db/query.h"

namespace stockhistory {

namespace {

QString name(const char* n) {
    return QString::fromLatin1(n);
}

// What a voided or deleted line sets back: what a stock-in added goes, what a stock-out took
// returns.
stock::Change reversal(const stock::Documents& d, const QString& xmmc, double quantity) {
    // The sign turns the entry round: undoing a stock-in of 5 gives -5, undoing a stock-out of 5
    // gives +5.
    return {xmmc, -d.sign * quantity};
}

} // namespace

stock::Listing lines(stock::Direction direction, const Filter& f) {
    const stock::Documents& d = stock::documentsOf(direction);
    QString statement = QStringLiteral("select * from %1 where 1=1").arg(name(d.archive));
    // The number filter depends on the category: within one category it must match whole and may
    // be left out, while over all categories it matches from the start.
    if (!f.allCategories) {
        statement += QStringLiteral(" and cplb= :cplb");
        if (!f.number.isEmpty())
            statement += QStringLiteral(" and upper(djh)= :djh");
    } else {
        // This condition is present even for an empty number; it is then bound as a bare %, which
        // matches every line whose djh is not null.
        statement += QStringLiteral(" and upper(djh) like :djh");
    }
    // Both ends are included and either may be missing. The bounds are bound as date and time, so
    // the time of day in f.to counts.
    if (f.from.isValid())
        statement += QStringLiteral(" and %1>= :rq1").arg(name(d.date));
    if (f.to.isValid())
        statement += QStringLiteral(" and %1<= :rq2").arg(name(d.date));
    if (!f.code.isEmpty())
        statement += QStringLiteral(" and upper(pyjsm) like :pyjsm");
    // A list shows either valid or voided lines, never the two mixed.
    statement += QStringLiteral(" and zt= :zt");
    // Only stock-out over all categories is grouped by category; within one category that key
    // would change nothing.
    const bool byCategory = direction == stock::Direction::Out && f.allCategories;
    statement +=
        byCategory ? QStringLiteral(" order by cplb, djh, iid") : QStringLiteral(" order by djh, iid");
    // The filter is copied into the function, which must test the same conditions as the statement
    // above, so that every placeholder gets a value and no other is bound.
    return {statement, [f](Query& q) {
                if (!f.allCategories) {
                    q.bind(QStringLiteral("cplb"), f.category);
                    if (!f.number.isEmpty())
                        q.bind(QStringLiteral("djh"), f.number.toUpper());
                } else {
                    q.bind(QStringLiteral("djh"), f.number.toUpper() + u'%');
                }
                if (f.from.isValid())
                    q.bindDateTime(QStringLiteral("rq1"), f.from);
                if (f.to.isValid())
                    q.bindDateTime(QStringLiteral("rq2"), f.to);
                if (!f.code.isEmpty())
                    q.bind(QStringLiteral("pyjsm"), f.code.toUpper() + u'%');
                q.bind(QStringLiteral("zt"), f.voided ? stock::voidState : stock::normalState);
            }};
}

int voidDocument(Database& db, stock::Direction direction, const QString& djh) {
    const stock::Documents& d = stock::documentsOf(direction);
    Transaction t(db);
    t.describe({}, djh);
    struct Line {
        qint64 iid;
        QString xmmc;
        double quantity;
    };
    QList<Line> valid;
    {
        // Lines already voided are not read, so voiding a document again finds nothing, returns 0
        // and leaves the stock alone.
        Query q(db,
                QStringLiteral("select iid, xmmc, %1 from %2 where djh= :djh and zt= :zt order by iid")
                    .arg(name(d.quantity), name(d.archive)),
                Query::ForUpdate);
        q.bind(QStringLiteral("djh"), djh).bind(QStringLiteral("zt"), stock::normalState).exec();
        while (q.next())
            valid.append({q.integer(QStringLiteral("iid")), q.text(QStringLiteral("xmmc")),
                          q.number(name(d.quantity))});
    }
    // The state is tested once more in the update itself, so a line changes only from valid to
    // void.
    Query flip(db,
               QStringLiteral("update %1 set zt= :void where iid= :iid and zt= :valid").arg(name(d.archive)));
    QList<stock::Change> changes;
    for (const Line& line : valid) {
        flip.bind(QStringLiteral("void"), stock::voidState).bindInt(QStringLiteral("iid"), line.iid);
        flip.bind(QStringLiteral("valid"), stock::normalState).exec();
        // Stock is set back only for a line this call really voided; otherwise one line could be
        // reversed twice.
        if (flip.rowsAffected() == 1)
            changes.append(reversal(d, line.xmmc, line.quantity));
    }
    // The changes are gathered first and applied together, because applyChanges can put only the
    // list it is given into name order.
    stock::applyChanges(db, changes);
    t.commit();
    return static_cast<int>(changes.size());
}

Removal deleteLine(Database& db, stock::Direction direction, qint64 iid) {
    const stock::Documents& d = stock::documentsOf(direction);
    Transaction t(db);
    // The lock keeps the line's state and quantity from changing between this read and the delete.
    Query line(
        db,
        QStringLiteral("select xmmc, %1, zt from %2 where iid= :iid").arg(name(d.quantity), name(d.archive)),
        Query::ForUpdate);
    line.bindInt(QStringLiteral("iid"), iid).exec();
    if (!line.next())
        return Removal::Gone;
    // Voiding has already set this line's quantity back, so deleting it here would change the
    // stock a second time.
    if (line.text(QStringLiteral("zt")) == stock::voidState)
        return Removal::AlreadyVoid;
    Query remove(db, QStringLiteral("delete from %1 where iid= :iid and zt= :zt").arg(name(d.archive)));
    remove.bindInt(QStringLiteral("iid"), iid).bind(QStringLiteral("zt"), stock::normalState).exec();
    // A line that is neither void nor in the normal state is not deleted and is also reported as
    // Gone, with the stock untouched.
    if (remove.rowsAffected() != 1)
        return Removal::Gone;
    // The name and quantity come from the row read before the delete, as the archive no longer
    // holds them.
    stock::applyChanges(db, {reversal(d, line.text(QStringLiteral("xmmc")), line.number(name(d.quantity)))});
    t.commit();
    return Removal::Deleted;
}

QString alreadyVoidMessage(stock::Direction direction) {
    return direction == stock::Direction::In ? QStringLiteral("此单据号已是作废状态！")
                                             : QStringLiteral("此条记录已是作废状态！");
}

QString voidQuestion(stock::Direction direction, const QString& djh) {
    return (direction == stock::Direction::In ? QStringLiteral("您确定要整张作废入库单号为:")
                                              : QStringLiteral("您确定要整张作废出库单号为:")) +
           djh + QStringLiteral(" 单据吗？");
}

} // namespace stockhistory
