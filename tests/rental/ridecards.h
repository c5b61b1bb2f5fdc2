#pragma once

#include "cards/chargingitems.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "rental/timingmode.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

// Cards, types, items and goods lines for the ride tests.
namespace ridetest {

struct Card {
    QString khkh = QStringLiteral("1001");
    QString klx = QStringLiteral("会员卡");
    QString kbz = QStringLiteral("是");
    QString sfzy = QStringLiteral("否");
    QString khmc = QStringLiteral("张三");
    QString tell = QStringLiteral("13900000001");
    QString snr;
    QString cx = QStringLiteral("单车");
    QString password = QStringLiteral("1234");
    QString bzsm;
    double ye = 100;
    double kzk = 8;
    double xhrs = 1;
    QDateTime yxrq;
    QDateTime kssj;
    QString sdf = QStringLiteral("否");
    QDateTime sdsj;
};

inline void addCard(Database& db, const Card& c) {
    Query q(db, QStringLiteral(
                    "insert into fkb(khkh,klx,kbz,sfzy,khmc,tell,snr,cx,mm,bzsm,ye,kzk,xhrs,yxrq,kssj,sdf,"
                    "sdsj) values(:khkh,:klx,:kbz,:sfzy,:khmc,:tell,:snr,:cx,:mm,:bzsm,:ye,:kzk,:xhrs,"
                    ":yxrq,:kssj,:sdf,:sdsj)"));
    q.bind(QStringLiteral("khkh"), c.khkh)
        .bind(QStringLiteral("klx"), c.klx)
        .bind(QStringLiteral("kbz"), c.kbz)
        .bind(QStringLiteral("sfzy"), c.sfzy)
        .bind(QStringLiteral("khmc"), c.khmc)
        .bind(QStringLiteral("tell"), c.tell)
        .bind(QStringLiteral("snr"), c.snr)
        .bind(QStringLiteral("cx"), c.cx)
        .bind(QStringLiteral("mm"), runWideHash(c.password))
        .bind(QStringLiteral("bzsm"), c.bzsm)
        .bindMoney(QStringLiteral("ye"), c.ye)
        .bindNumber(QStringLiteral("kzk"), c.kzk)
        .bindNumber(QStringLiteral("xhrs"), c.xhrs)
        .bindDateTime(QStringLiteral("yxrq"), c.yxrq)
        .bindDateTime(QStringLiteral("kssj"), c.kssj)
        .bind(QStringLiteral("sdf"), c.sdf)
        .bindDateTime(QStringLiteral("sdsj"), c.sdsj);
    q.exec();
}

// Count card C01 holding so many uses.
inline Card countCard(double uses) {
    Card c;
    c.khkh = QStringLiteral("C01");
    c.klx = QStringLiteral("次数卡");
    c.khmc = QStringLiteral("李四");
    c.ye = uses;
    return c;
}

// The built-in types ask for the password and earn no points; a test sets what it needs.
inline void setCardType(Database& db, const QString& klx, double jfl, bool sfymm) {
    Query q(db, QStringLiteral("update fyklxb set jfl= :jfl,sfymm= :sfymm where klx= :klx"));
    q.bindNumber(QStringLiteral("jfl"), jfl)
        .bindBool(QStringLiteral("sfymm"), sfymm)
        .bind(QStringLiteral("klx"), klx);
    q.exec();
}

// "单车": deposit 20, a ladder with 10 grace minutes, step k priced k + 4 (41 minutes: 6).
inline void addBicycle(Database& db) {
    addChargingItem(db, QStringLiteral("单车"), QStringLiteral("20"));
    addChargingItem(db, QStringLiteral("双人车"), QStringLiteral("50"));
    TimingMode m;
    m.sflb = QStringLiteral("单车");
    m.qyf = QStringLiteral("否");
    for (int k = 1; k <= 25; ++k)
        m.xs[k] = k + 4;
    m.xs[9] = 10;
    for (int k = 1; k <= 24; ++k)
        m.hxs[k] = 60 + k;
    writeTimingMode(db, m);
}

// Every price is its own column number, so a step priced from the wrong column shows:
// xs k costs k, hxs k costs 100 + k.
inline TimingMode numberedLadder(const QString& item, double grace) {
    TimingMode m;
    m.sflb = item;
    m.qyf = QStringLiteral("否");
    for (int i = 1; i <= 25; ++i)
        m.xs[i] = i;
    m.xs[9] = grace;
    for (int i = 1; i <= 24; ++i)
        m.hxs[i] = 100 + i;
    return m;
}

// An idle vehicle card (the card number is the vehicle's): holds no money, no discount.
inline Card vehicleCard(const QString& khkh = QStringLiteral("V01")) {
    Card c;
    c.khkh = khkh;
    c.klx = QStringLiteral("租车卡");
    c.kbz = QStringLiteral("否");
    c.khmc = QStringLiteral("3号车");
    c.tell.clear();
    c.ye = 0;
    c.kzk = 10;
    return c;
}

inline qint64 addGoodsLine(Database& db, const QString& khkh, double zkhje,
                           const QString& sfjz = QStringLiteral("否")) {
    Query q(db,
            QStringLiteral(
                "insert into js_spxhmxb(khkh,spmc,zkhje,sfjz,djh) values(:khkh,:spmc,:zkhje,:sfjz,:djh)"));
    q.bind(QStringLiteral("khkh"), khkh)
        .bind(QStringLiteral("spmc"), QStringLiteral("矿泉水"))
        .bindMoney(QStringLiteral("zkhje"), zkhje)
        .bind(QStringLiteral("sfjz"), sfjz)
        .bind(QStringLiteral("djh"), QStringLiteral("SP26121600100001"));
    q.exec();
    Query id(db, QStringLiteral("select max(iid) as expr1000 from js_spxhmxb"));
    id.exec();
    id.next();
    return id.integer(QStringLiteral("expr1000"));
}

// What the operator is told when `action` refuses (the text of its UserError); a text that
// says so when it refuses nothing.
inline QString toldWhy(const std::function<void()>& action) {
    try {
        action();
    } catch (const UserError& e) {
        return e.text();
    }
    return QStringLiteral("<not refused>");
}

// A trigger that fails every insert into the table, for a failure in the middle of a write.
class FailingInserts {
public:
    FailingInserts(Database& db, const QString& table) : db_(db), table_(table) {
        if (db.backend() == Backend::SQLite) {
            db.execute(QStringLiteral("create trigger vq_fail_%1 before insert on %1 begin "
                                      "select raise(abort, 'injected failure'); end")
                           .arg(table));
        } else {
            db.execute(
                QStringLiteral("create or replace function vq_fail() returns trigger language plpgsql as "
                               "$$ begin raise exception 'injected failure'; end $$"));
            db.execute(QStringLiteral("create trigger vq_fail_%1 before insert on %1 for each row "
                                      "execute function vq_fail()")
                           .arg(table));
        }
    }
    ~FailingInserts() {
        try {
            if (db_.backend() == Backend::SQLite)
                db_.execute(QStringLiteral("drop trigger vq_fail_%1").arg(table_));
            else
                db_.execute(QStringLiteral("drop trigger vq_fail_%1 on %1").arg(table_));
        } catch (const DbError& e) {
            ADD_FAILURE() << "trigger left behind: " << e.what();
        }
    }

private:
    Database& db_;
    QString table_;
};

} // namespace ridetest
