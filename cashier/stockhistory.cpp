#include "cashier/stockhistory.h"

#include "platform/db/query.h"

namespace stockhistory {

namespace {

struct Archive {
    const char* table;
    const char* quantity;
    const char* date;
    double sign; // of the stock change the document made
};

const Archive inArchive{"cprkbbak", "rksl", "rkrq", 1};
const Archive outArchive{"cpckbbak", "cksl", "ckrq", -1};

const Archive& archiveOf(stock::Direction direction) {
    return direction == stock::Direction::In ? inArchive : outArchive;
}

QString name(const char* n) {
    return QString::fromLatin1(n);
}

const QString normalState = QStringLiteral("正常");
const QString voidState = QStringLiteral("作废");

// What a voided or deleted line sets back: what a stock-in added goes, what a stock-out took
// returns.
stock::Change reversal(const Archive& a, const QString& xmmc, double quantity) {
    return {xmmc, -a.sign * quantity};
}

} // namespace

stock::Listing lines(stock::Direction direction, const Filter& f) {
    const Archive& a = archiveOf(direction);
    QString statement = QStringLiteral("select * from %1 where 1=1").arg(name(a.table));
    if (!f.allCategories) {
        statement += QStringLiteral(" and cplb= :cplb");
        if (!f.number.isEmpty())
            statement += QStringLiteral(" and upper(djh)= :djh");
    } else {
        statement += QStringLiteral(" and upper(djh) like :djh");
    }
    if (f.from.isValid())
        statement += QStringLiteral(" and %1>= :rq1").arg(name(a.date));
    if (f.to.isValid())
        statement += QStringLiteral(" and %1<= :rq2").arg(name(a.date));
    if (!f.code.isEmpty())
        statement += QStringLiteral(" and upper(pyjsm) like :pyjsm");
    statement += QStringLiteral(" and zt= :zt");
    const bool byCategory = direction == stock::Direction::Out && f.allCategories;
    statement +=
        byCategory ? QStringLiteral(" order by cplb, djh, iid") : QStringLiteral(" order by djh, iid");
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
                q.bind(QStringLiteral("zt"), f.voided ? voidState : normalState);
            }};
}

int voidDocument(Database& db, stock::Direction direction, const QString& djh) {
    const Archive& a = archiveOf(direction);
    Transaction t(db);
    struct Line {
        qint64 iid;
        QString xmmc;
        double quantity;
    };
    QList<Line> valid;
    {
        Query q(db,
                QStringLiteral("select iid, xmmc, %1 from %2 where djh= :djh and zt= :zt order by iid")
                    .arg(name(a.quantity), name(a.table)),
                Query::ForUpdate);
        q.bind(QStringLiteral("djh"), djh).bind(QStringLiteral("zt"), normalState).exec();
        while (q.next())
            valid.append({q.integer(QStringLiteral("iid")), q.text(QStringLiteral("xmmc")),
                          q.number(name(a.quantity))});
    }
    Query flip(db,
               QStringLiteral("update %1 set zt= :void where iid= :iid and zt= :valid").arg(name(a.table)));
    QList<stock::Change> changes;
    for (const Line& line : valid) {
        flip.bind(QStringLiteral("void"), voidState).bindInt(QStringLiteral("iid"), line.iid);
        flip.bind(QStringLiteral("valid"), normalState).exec();
        if (flip.rowsAffected() == 1)
            changes.append(reversal(a, line.xmmc, line.quantity));
    }
    stock::applyChanges(db, changes);
    t.commit();
    return static_cast<int>(changes.size());
}

Removal deleteLine(Database& db, stock::Direction direction, qint64 iid) {
    const Archive& a = archiveOf(direction);
    Transaction t(db);
    Query line(
        db,
        QStringLiteral("select xmmc, %1, zt from %2 where iid= :iid").arg(name(a.quantity), name(a.table)),
        Query::ForUpdate);
    line.bindInt(QStringLiteral("iid"), iid).exec();
    if (!line.next())
        return Removal::Gone;
    if (line.text(QStringLiteral("zt")) == voidState)
        return Removal::AlreadyVoid;
    Query remove(db, QStringLiteral("delete from %1 where iid= :iid and zt= :zt").arg(name(a.table)));
    remove.bindInt(QStringLiteral("iid"), iid).bind(QStringLiteral("zt"), normalState).exec();
    if (remove.rowsAffected() != 1)
        return Removal::Gone;
    stock::applyChanges(db, {reversal(a, line.text(QStringLiteral("xmmc")), line.number(name(a.quantity)))});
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
