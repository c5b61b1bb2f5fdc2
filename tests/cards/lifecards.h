#pragma once

#include "cards/memberphoto.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The cards of the loss, reissue, password and refund tests, with everything that hangs on a
// card number: the loss register, the issue voucher, the issue and a top-up row in czpzb,
// points log rows, goods lines and the photo.
namespace lifecards {

struct Card {
    QString khkh = QStringLiteral("5001");
    QString khmc = QStringLiteral("王五");
    QString klx = QStringLiteral("会员卡");
    QString kbz = QStringLiteral("是");
    QString snr = QStringLiteral("S5001");
    QString sfzh;
    QString tell = QStringLiteral("13800000005");
    QString addr = QStringLiteral("东街1号");
    QString password = QStringLiteral("1234");
    QString sfzy = QStringLiteral("否");
    QString gsflag = QStringLiteral("N"); // empty: the card has no loss-register row
    double ye = 100;
    double cvalue = 300;
    double yjf = 12;
    double kzk = 9;
    QDateTime bkrq = QDateTime(QDate(2026, 1, 5), QTime(9, 30));
};

inline void add(Database& db, const Card& c) {
    Query q(db, QStringLiteral(
                    "insert into fkb(khkh,khmc,klx,kbz,snr,sfzh,tell,addr,mm,sfzy,ye,cvalue,yjf,kzk,bkrq) "
                    "values(:khkh,:khmc,:klx,:kbz,:snr,:sfzh,:tell,:addr,:mm,:sfzy,:ye,:cvalue,:yjf,:kzk,"
                    ":bkrq)"));
    q.bind(QStringLiteral("khkh"), c.khkh)
        .bind(QStringLiteral("khmc"), c.khmc)
        .bind(QStringLiteral("klx"), c.klx)
        .bind(QStringLiteral("kbz"), c.kbz)
        .bind(QStringLiteral("snr"), c.snr)
        .bind(QStringLiteral("sfzh"), c.sfzh)
        .bind(QStringLiteral("tell"), c.tell)
        .bind(QStringLiteral("addr"), c.addr)
        .bind(QStringLiteral("mm"), runWideHash(c.password))
        .bind(QStringLiteral("sfzy"), c.sfzy)
        .bindMoney(QStringLiteral("ye"), c.ye)
        .bindMoney(QStringLiteral("cvalue"), c.cvalue)
        .bindNumber(QStringLiteral("yjf"), c.yjf)
        .bindNumber(QStringLiteral("kzk"), c.kzk)
        .bindDateTime(QStringLiteral("bkrq"), c.bkrq);
    q.exec();
    if (c.gsflag.isEmpty())
        return;
    Query gsb(db, QStringLiteral("insert into gsb(khkh,sfzh,gsflag) values(:khkh,:sfzh,:gsflag)"));
    gsb.bind(QStringLiteral("khkh"), c.khkh)
        .bind(QStringLiteral("sfzh"), c.khmc)
        .bind(QStringLiteral("gsflag"), c.gsflag);
    gsb.exec();
}

inline QByteArray samplePhoto() {
    QImage image(8, 10, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return memberphoto::toJpeg(image);
}

// The issue voucher, the issue row and one top-up row of czpzb, and the photo.
inline void addIssueRecords(Database& db, const QString& khkh) {
    Query bkpzh(db, QStringLiteral("insert into bkpzh(khkh,khmc,cvalue,ye) values(:khkh,:khmc,:cv,:ye)"));
    bkpzh.bind(QStringLiteral("khkh"), khkh)
        .bind(QStringLiteral("khmc"), QStringLiteral("王五"))
        .bindMoney(QStringLiteral("cv"), 200)
        .bindMoney(QStringLiteral("ye"), 200);
    bkpzh.exec();
    for (const auto& [number, issue] :
         {std::pair{"CZ2601050010001", "是"}, std::pair{"CZ2602010010001", "否"}}) {
        Query v(db, QStringLiteral(
                        "insert into czpzb(czpzh,khkh,xsje,skfs,fkbz) values(:n,:khkh,:xsje,:skfs,:fkbz)"));
        v.bind(QStringLiteral("n"), QString::fromLatin1(number))
            .bind(QStringLiteral("khkh"), khkh)
            .bindMoney(QStringLiteral("xsje"), 100)
            .bind(QStringLiteral("skfs"), QStringLiteral("现金"))
            .bind(QStringLiteral("fkbz"), QString::fromUtf8(issue));
        v.exec();
    }
    memberphoto::store(db, khkh, samplePhoto());
}

// A points log row of the card.
inline void addPoints(Database& db, const QString& khkh, double jf) {
    Query q(db, QStringLiteral("insert into js_jfb(khkh,jf,djh) values(:khkh,:jf,:djh)"));
    q.bind(QStringLiteral("khkh"), khkh)
        .bindNumber(QStringLiteral("jf"), jf)
        .bind(QStringLiteral("djh"), QStringLiteral("XF26121600100001"));
    q.exec();
}

// A goods line of the card: on account ("否") or paid ("是").
inline void addGoods(Database& db, const QString& khkh, double zkhje, const QString& sfjz) {
    Query q(db,
            QStringLiteral("insert into js_spxhmxb(khkh,spmc,zkhje,sfjz) values(:khkh,:spmc,:zkhje,:sfjz)"));
    q.bind(QStringLiteral("khkh"), khkh)
        .bind(QStringLiteral("spmc"), QStringLiteral("矿泉水"))
        .bindMoney(QStringLiteral("zkhje"), zkhje)
        .bind(QStringLiteral("sfjz"), sfjz);
    q.exec();
}

// The rows of a table that carry the card number, in the column `khkh`.
inline qint64 rowsOf(Database& db, const QString& table, const QString& khkh) {
    Query q(db, QStringLiteral("select count(*) as expr1001 from %1 where khkh= :khkh").arg(table));
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("expr1001"));
}

// A column of the card's loss-register rows, in row order.
inline QStringList lossColumn(Database& db, const QString& khkh, const QString& statement) {
    Query q(db, statement);
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    QStringList values;
    while (q.next())
        values << q.text(QStringLiteral("v"));
    return values;
}
inline QStringList lossFlags(Database& db, const QString& khkh) {
    return lossColumn(db, khkh, QStringLiteral("select gsflag as v from gsb where khkh= :khkh order by iid"));
}
// The holder's names the rows carry (the column is called sfzh).
inline QStringList lossNames(Database& db, const QString& khkh) {
    return lossColumn(db, khkh, QStringLiteral("select sfzh as v from gsb where khkh= :khkh order by iid"));
}

// The card's row; the test fails when there is none.
inline Query cardRow(Database& db, const QString& khkh) {
    Query q(db, QStringLiteral("select * from fkb where khkh= :khkh"));
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    if (!q.next())
        ADD_FAILURE() << "no card " << khkh.toStdString();
    return q;
}

} // namespace lifecards
