#pragma once

#include "platform/db/query.h"
#include "platform/usererror.h"
#include "rental/settlement.h"
#include "tests/rental/ridecards.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

#include <algorithm>
#include <array>
#include <cstdio>

// Two desks of one operator on the same ride, card or item at the same moment, round after
// round. Afterwards the ledger holds: what moved, moved once; the desk that lost was told why
// and wrote nothing; no bill number was used twice. Each test prints its figures (rounds,
// lost, doubled, refused) for the run's notes.

namespace ridedesks {

using namespace ridetest;

inline const QDateTime now(QDate(2026, 12, 16), QTime(10, 0, 0));

// Each round rides from a start of its own, so that its record can be told from the others.
inline QDateTime startOf(int round) {
    return QDateTime(QDate(2026, 12, 15), QTime(6, 0, 0)).addSecs(60 * round);
}

struct Figures {
    int rounds = 0;
    int lost = 0;    // moves that did not happen although a desk was not told
    int doubled = 0; // moves that happened twice (or two rows where one belongs)
    int refused = 0; // desks told why they lost
    int errors = 0;  // desks that got a database error instead
    int wrong = 0;   // records whose balances were not the card's at the time
};

inline int desksRefused(const std::array<twodesks::Desk, 2>& desks) {
    return static_cast<int>(desks[0].refusals.size() + desks[1].refusals.size());
}
inline int desksDone(const std::array<twodesks::Desk, 2>& desks) {
    return desks[0].done + desks[1].done;
}

inline Figures tally(int rounds, const std::array<twodesks::Desk, 2>& desks) {
    Figures f;
    f.rounds = rounds;
    f.refused = desksRefused(desks);
    f.errors = static_cast<int>(desks[0].failures.size() + desks[1].failures.size());
    return f;
}

// The desks' counts into figures whose lost, doubled and wrong the test counted itself.
inline void tallyInto(Figures& f, int rounds, const std::array<twodesks::Desk, 2>& desks) {
    const Figures counts = tally(rounds, desks);
    f.rounds = rounds;
    f.refused = counts.refused;
    f.errors = counts.errors;
}

inline void print(const char* what, Backend backend, const Figures& f) {
    std::printf("[two desks] %-34s %-10s rounds %d  lost %d  doubled %d  refused %d  errors %d  wrong %d\n",
                what, backendName(backend).toUtf8().constData(), f.rounds, f.lost, f.doubled, f.refused,
                f.errors, f.wrong);
    std::fflush(stdout);
}

// What both kinds of settlement dialog show of the round's ride: 41 minutes, 10 to pay.
inline void rideOfRound(RideSettlementInput& in, const QString& khkh, const QString& khmc, const QString& klx,
                        int round) {
    in.khkh = khkh;
    in.khmc = khmc;
    in.klx = klx;
    in.sflb = QStringLiteral("单车");
    in.kzk = 10;
    in.hours = 0.7;
    in.timeFee = 10;
    in.discounted = 10;
    in.total = 10;
    in.shownStart = startOf(round);
    in.end = startOf(round).addSecs(41 * 60);
}

inline MemberSettlementInput memberSettlement(const QString& khkh, int round) {
    MemberSettlementInput in;
    rideOfRound(in, khkh, QStringLiteral("张三"), QStringLiteral("会员卡"), round);
    in.balanceShown = 100000; // the boxes' figure; the card's own balance is what counts
    return in;
}

inline VehicleSettlementInput vehicleSettlement(int round) {
    VehicleSettlementInput in;
    rideOfRound(in, QStringLiteral("V01"), QStringLiteral("3号车"), QStringLiteral("租车卡"), round);
    in.deposit = 50;
    in.paymentMethod = QStringLiteral("现金");
    return in;
}

} // namespace ridedesks

// The fixture of the rental two-desk tests: a member type that earns points, the operator,
// and readers of the cards and the ledger.
class RentalTwoDesks : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::setCardType(db(), QStringLiteral("会员卡"), 10, false); // a ride of 10 earns 1 point
        shared.operatorId = QStringLiteral("001");
        shared.operatorName = QStringLiteral("管理员");
    }

    double cardValue(const QString& khkh, const char* column) {
        Query q(db(), QStringLiteral("select * from fkb where khkh= :khkh"));
        q.bind(QStringLiteral("khkh"), khkh);
        q.exec();
        EXPECT_TRUE(q.next()) << khkh.toStdString();
        return q.number(QString::fromLatin1(column));
    }
    QString cardText(const QString& khkh, const char* column) {
        Query q(db(), QStringLiteral("select * from fkb where khkh= :khkh"));
        q.bind(QStringLiteral("khkh"), khkh);
        q.exec();
        EXPECT_TRUE(q.next()) << khkh.toStdString();
        return q.text(QString::fromLatin1(column));
    }
    QDateTime cardStart(const QString& khkh) {
        Query q(db(), QStringLiteral("select * from fkb where khkh= :khkh"));
        q.bind(QStringLiteral("khkh"), khkh);
        q.exec();
        EXPECT_TRUE(q.next());
        return q.dateTime(QStringLiteral("kssj"));
    }
    // The first column of a one-row statement, as a number.
    double scalar(const QString& statement) {
        Query q(db(), statement);
        q.exec();
        EXPECT_TRUE(q.next()) << statement.toStdString();
        return q.number(QStringLiteral("expr1000"));
    }

    void rideFrom(const QString& khkh, const QDateTime& start) {
        Query q(db(), QStringLiteral("update fkb set sfzy= :s,kssj= :k where khkh= :khkh"));
        q.bind(QStringLiteral("s"), QStringLiteral("是")).bindDateTime(QStringLiteral("k"), start);
        q.bind(QStringLiteral("khkh"), khkh);
        q.exec();
    }
    void idle(const QString& khkh) {
        Query q(db(), QStringLiteral("update fkb set sfzy= :s,kssj= :k where khkh= :khkh"));
        q.bind(QStringLiteral("s"), QStringLiteral("否")).bindNull(QStringLiteral("k"));
        q.bind(QStringLiteral("khkh"), khkh);
        q.exec();
    }

    // No record number used twice; the points on every card are the sum of what its points log
    // added.
    void expectLedger() {
        EXPECT_EQ(scalar(QStringLiteral("select count(*) - count(distinct djh) as expr1000 from js_jsmxb")),
                  0)
            << "a bill number used twice";
        Query q(db(), QStringLiteral("select khkh,yjf from fkb"));
        q.exec();
        while (q.next()) {
            Query log(db(), QStringLiteral("select sum(yjfzj) as expr1000 from js_jfb where khkh= :khkh"));
            log.bind(QStringLiteral("khkh"), q.text(QStringLiteral("khkh")));
            log.exec();
            log.next();
            EXPECT_EQ(roundMoney(q.number(QStringLiteral("yjf"))),
                      roundMoney(log.number(QStringLiteral("expr1000"))))
                << "points of " << q.text(QStringLiteral("khkh")).toStdString();
        }
    }

    static void expectToldWhy(const std::array<twodesks::Desk, 2>& desks, const QString& why) {
        expectToldWhy(desks, QStringList{why});
    }
    // A desk that lost was told one of these, and no desk met a database error.
    static void expectToldWhy(const std::array<twodesks::Desk, 2>& desks, const QStringList& whys) {
        for (const auto& d : desks) {
            EXPECT_TRUE(d.failures.isEmpty()) << d.failures.join(u'\n').toStdString();
            for (const QString& told : d.refusals)
                EXPECT_TRUE(whys.contains(told)) << told.toStdString();
        }
    }
};
