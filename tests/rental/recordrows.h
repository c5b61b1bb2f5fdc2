#pragma once

#include "platform/db/query.h"
#include "rental/countcharge.h"
#include "rental/settlement.h"
#include "shell/sharedstate.h"
#include "tests/rental/ridecards.h"
#include "tests/support/dbfixture.h"

#include <QDateTime>
#include <QString>
#include <functional>

// Consumption records made as the desk makes them: a member ride with its goods, a vehicle
// ride, a count-card charge; and what the record, the card and the points log hold after.
namespace recordtest {

using ridetest::countCard;
using ridetest::vehicleCard;

inline const QDateTime settledAt(QDate(2026, 12, 16), QTime(10, 0, 0));
inline const QDateTime startedAt(QDate(2026, 12, 16), QTime(9, 19, 0));

inline void rideFrom(Database& db, const QString& khkh, const QDateTime& start) {
    Query q(db, QStringLiteral("update fkb set sfzy= :s,kssj= :k where khkh= :khkh"));
    q.bind(QStringLiteral("s"), QStringLiteral("是")).bindDateTime(QStringLiteral("k"), start);
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
}

// A member ride of the card, riding from `start`: the fee after discount and the goods on
// account (one open line of that amount) make the total. Returns the record's bill number.
inline QString memberRide(Database& db, const QString& khkh, double fee, double goods = 0,
                          const QDateTime& start = startedAt, const QString& klx = QStringLiteral("会员卡")) {
    rideFrom(db, khkh, start);
    MemberSettlementInput in;
    if (goods != 0) {
        in.goodsLines = {ridetest::addGoodsLine(db, khkh, goods)};
        // Put on account from a stored-value card, as the goods bill marks it.
        Query q(db, QStringLiteral("update js_spxhmxb set sfczk= :sfczk where iid= :iid"));
        q.bind(QStringLiteral("sfczk"), QStringLiteral("是"))
            .bindInt(QStringLiteral("iid"), in.goodsLines.first());
        q.exec();
    }
    in.khkh = khkh;
    in.khmc = QStringLiteral("张三");
    in.klx = klx;
    in.sflb = QStringLiteral("单车");
    in.kzk = 8;
    in.hours = 0.7;
    in.timeFee = fee / 0.8;
    in.discounted = fee;
    in.goods = goods;
    in.total = fee + goods;
    in.balanceShown = 1e6;
    in.shownStart = start;
    in.end = settledAt;
    return settleMemberRide(db, in, QStringLiteral("管理员"), settledAt).djh;
}

// A vehicle ride of card V01 (deposit 50, paid in cash).
inline QString vehicleRide(Database& db, double total, const QDateTime& start = startedAt) {
    rideFrom(db, QStringLiteral("V01"), start);
    VehicleSettlementInput in;
    in.khkh = QStringLiteral("V01");
    in.khmc = QStringLiteral("3号车");
    in.klx = QStringLiteral("租车卡");
    in.sflb = QStringLiteral("单车");
    in.kzk = 10;
    in.hours = 0.7;
    in.timeFee = total;
    in.discounted = total;
    in.total = total;
    in.deposit = 50;
    in.paymentMethod = QStringLiteral("微信");
    in.xmz = QStringLiteral("王租车");
    in.sfzhz = QStringLiteral("110101199001011234");
    in.lxdh = QStringLiteral("13800000001");
    in.shownStart = start;
    in.end = settledAt;
    return settleVehicleRide(db, in, QStringLiteral("管理员"), settledAt).djh;
}

// Uses taken from count card C01.
inline QString countCharge(Database& db, double uses) {
    CountChargeInput in;
    in.khkh = QStringLiteral("C01");
    in.khmc = QStringLiteral("李四");
    in.klx = QStringLiteral("次数卡");
    in.cx = QStringLiteral("单车");
    in.usesLeft = 1e6;
    in.uses = uses;
    in.usesTaken = uses;
    in.end = settledAt;
    return chargeCountCard(db, in, QStringLiteral("管理员"), settledAt).djh;
}

// Card type 临时卡: no stored value, no password, `jfl` percent in points.
inline void addTemporaryType(Database& db, double jfl) {
    Query q(db,
            QStringLiteral("insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values(:klx,:jfl,10,:sfymm,:sfczk)"));
    q.bind(QStringLiteral("klx"), QStringLiteral("临时卡")).bindNumber(QStringLiteral("jfl"), jfl);
    q.bindBool(QStringLiteral("sfymm"), false).bindBool(QStringLiteral("sfczk"), false);
    q.exec();
}

// Temporary card T01: 30 on it, which it does not pay with, and a remark of its last use.
inline ridetest::Card temporaryCard() {
    ridetest::Card c;
    c.khkh = QStringLiteral("T01");
    c.klx = QStringLiteral("临时卡");
    c.kbz = QStringLiteral("否");
    c.khmc = QStringLiteral("临时");
    c.kzk = 10;
    c.ye = 30;
    c.tell = QStringLiteral("13800000009");
    c.bzsm = QStringLiteral("上次的备注");
    return c;
}

inline qint64 recordId(Database& db, const QString& djh) {
    Query q(db, QStringLiteral("select iid from js_jsmxb where djh= :djh"));
    q.bind(QStringLiteral("djh"), djh);
    q.exec();
    return q.next() ? q.integer(QStringLiteral("iid")) : -1;
}

inline QString recordText(Database& db, const QString& djh, const char* column) {
    Query q(db, QStringLiteral("select * from js_jsmxb where djh= :djh"));
    q.bind(QStringLiteral("djh"), djh);
    q.exec();
    return q.next() ? q.text(QString::fromLatin1(column)) : QStringLiteral("<no record>");
}

inline double cardNumber(Database& db, const QString& khkh, const char* column) {
    Query q(db, QStringLiteral("select * from fkb where khkh= :khkh"));
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    return q.next() ? q.number(QString::fromLatin1(column)) : -1;
}

// The first column (expr1000) of a one-row statement, with its values.
inline double scalar(Database& db, const QString& statement, const std::function<void(Query&)>& bind = {}) {
    Query q(db, statement);
    if (bind)
        bind(q);
    q.exec();
    return q.next() ? q.number(QStringLiteral("expr1000")) : -1;
}

// The points rows of a bill number in a state.
inline int pointsRows(Database& db, const QString& djh, const QString& sfzf) {
    Query q(db, QStringLiteral("select count(*) as expr1000 from js_jfb where djh= :djh and sfzf= :sfzf"));
    q.bind(QStringLiteral("djh"), djh).bind(QStringLiteral("sfzf"), sfzf);
    q.exec();
    q.next();
    return static_cast<int>(q.integer(QStringLiteral("expr1000")));
}

inline int goodsLines(Database& db, const QString& djh) {
    Query q(db, QStringLiteral("select count(*) as expr1000 from js_spxhmxb where djh= :djh"));
    q.bind(QStringLiteral("djh"), djh);
    q.exec();
    q.next();
    return static_cast<int>(q.integer(QStringLiteral("expr1000")));
}

} // namespace recordtest

// The records' database tests: the type 会员卡 earning 10 % in points and asking the card
// password, the operator 管理员 with the id 001.
class RecordsDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::setCardType(db(), QStringLiteral("会员卡"), 10, true);
        shared.operatorId = QStringLiteral("001");
        shared.operatorName = QStringLiteral("管理员");
    }
};
