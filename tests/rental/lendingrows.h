#pragma once

#include "platform/db/query.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>

// Lendable items and loans for the lending tests, written and read as the tables hold them.
namespace lendtest {

inline qint64 addItem(Database& db, const QString& wpbh, const QString& wpmc, const QString& dw, double sl) {
    Query q(db, QStringLiteral("insert into x_wpb(wpbh,wpmc,dw,sl,bz) values(:wpbh,:wpmc,:dw,:sl,:bz)"));
    q.bind(QStringLiteral("wpbh"), wpbh)
        .bind(QStringLiteral("wpmc"), wpmc)
        .bind(QStringLiteral("dw"), dw)
        .bindMoney(QStringLiteral("sl"), sl)
        .bind(QStringLiteral("bz"), QStringLiteral("否"));
    q.exec();
    Query id(db, QStringLiteral("select max(iid) as expr1000 from x_wpb"));
    id.exec();
    id.next();
    return id.integer(QStringLiteral("expr1000"));
}

// The stock of the item with this name; -999 when there is none.
inline double stock(Database& db, const QString& wpmc) {
    Query q(db, QStringLiteral("select * from x_wpb where wpmc= :wpmc"));
    q.bind(QStringLiteral("wpmc"), wpmc);
    q.exec();
    return q.next() ? q.number(QStringLiteral("sl")) : -999;
}

inline void setStock(Database& db, const QString& wpmc, double sl) {
    Query q(db, QStringLiteral("update x_wpb set sl= :sl where wpmc= :wpmc"));
    q.bindMoney(QStringLiteral("sl"), sl).bind(QStringLiteral("wpmc"), wpmc);
    q.exec();
}

// A loan written as lending writes it, lent on the given day, of the item with that name (its
// code taken from the item when there is one); returns its iid.
inline qint64 addLoan(Database& db, const QString& khkh, const QString& wpmc, double sl, const QDate& drq,
                      const QString& idbh = {}, const QString& bz = QStringLiteral("否")) {
    QString wpbh;
    Query item(db, QStringLiteral("select * from x_wpb where wpmc= :wpmc"));
    item.bind(QStringLiteral("wpmc"), wpmc);
    item.exec();
    if (item.next())
        wpbh = item.text(QStringLiteral("wpbh"));
    Query q(db, QStringLiteral("insert into x_wpjmxb(khkh,khmc,wpbh,wpmc,dw,sl,jcsj,drq,bz,czy,idbh) "
                               "values(:khkh,:khmc,:wpbh,:wpmc,:dw,:sl,:jcsj,:drq,:bz,:czy,:idbh)"));
    q.bind(QStringLiteral("khkh"), khkh)
        .bind(QStringLiteral("khmc"), QStringLiteral("张三"))
        .bind(QStringLiteral("wpbh"), wpbh)
        .bind(QStringLiteral("wpmc"), wpmc)
        .bind(QStringLiteral("dw"), QStringLiteral("个"))
        .bindMoney(QStringLiteral("sl"), sl)
        .bindDateTime(QStringLiteral("jcsj"), QDateTime(drq, QTime(9, 0)))
        .bindDate(QStringLiteral("drq"), drq)
        .bind(QStringLiteral("bz"), bz)
        .bind(QStringLiteral("czy"), QStringLiteral("管理员"))
        .bind(QStringLiteral("idbh"), idbh);
    q.exec();
    Query id(db, QStringLiteral("select max(iid) as expr1000 from x_wpjmxb"));
    id.exec();
    id.next();
    return id.integer(QStringLiteral("expr1000"));
}

struct LoanRow {
    qint64 iid = 0;
    QString khkh, wpmc, bz, idbh, czy;
    double sl = 0;
    QDateTime jcsj, ghsj;
    QDate drq;
};

inline QList<LoanRow> loans(Database& db) {
    QList<LoanRow> rows;
    Query q(db, QStringLiteral("select * from x_wpjmxb order by iid"));
    q.exec();
    while (q.next())
        rows.append({q.integer(QStringLiteral("iid")), q.text(QStringLiteral("khkh")),
                     q.text(QStringLiteral("wpmc")), q.text(QStringLiteral("bz")),
                     q.text(QStringLiteral("idbh")), q.text(QStringLiteral("czy")),
                     q.number(QStringLiteral("sl")), q.dateTime(QStringLiteral("jcsj")),
                     q.dateTime(QStringLiteral("ghsj")), q.date(QStringLiteral("drq"))});
    return rows;
}

// Renames the items' table for the scope, so that a statement on it fails part-way.
class ItemsGone {
public:
    explicit ItemsGone(Database& db) : db_(db) {
        db_.execute(QStringLiteral("alter table x_wpb rename to x_wpb_away"));
    }
    ~ItemsGone() {
        try {
            db_.execute(QStringLiteral("alter table x_wpb_away rename to x_wpb"));
        } catch (const DbError& e) {
            ADD_FAILURE() << "table left renamed: " << e.what();
        }
    }

private:
    Database& db_;
};

} // namespace lendtest
