#include "cards/topup.h"
#include "cashier/paymentmodes.h"
#include "platform/amounts.h"
#include "tests/cards/roundride.h"
#include "tests/cashier/billfixture.h"
#include "tests/support/pgrelay.h"
#include "tests/support/twodesks.h"

#include <memory>

// A desk's money operations through a network that fails: the server ends the desk's session,
// a restart closes it, a commit's answer is lost on the way back, the server stays away. Card
// C1 (balance 500) is topped up, settles a ride and pays a station's bill; every time the desk
// works on, nothing is lost or doubled, and what the desk was told is what the server holds.
class LostConnection : public StationBillTest {
protected:
    void SetUp() override {
        StationBillTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() == Backend::SQLite)
            GTEST_SKIP() << "an embedded file has no session to lose";
        relay = std::make_unique<PgRelay>(dbSettings());
        desk.open(relay->settings());
    }

    void TearDown() override {
        desk.close();
        relay.reset();
        StationBillTest::TearDown();
    }

    // What a done operation's voucher or receipt shows.
    struct Receipt {
        QString number;
        double balance = 0; // the card's after it
    };

    // One money operation of card C1: `prepare` readies it on the test's own connection, `run`
    // does it at the desk; `table` keeps one row per operation done (reallsh, djh or czpzh as
    // `number`), and the card's balance moves by `moves`.
    struct Operation {
        std::function<void(int round)> prepare;
        std::function<Receipt(Database& desk, int round)> run;
        QString table, number;
        double moves = 0;
    };

    // What the desk was told.
    struct Told {
        Receipt receipt;                   // done
        std::optional<DbError::Kind> kind; // a database failure
        QString text;                      // what the operator reads when it failed
    };

    Told attempt(const Operation& op, int round) {
        try {
            return {op.run(desk, round), std::nullopt, {}};
        } catch (const DbError& e) {
            return {{}, e.kind(), e.message()};
        } catch (const UserError& e) { // a settlement says which step failed
            return {{}, DbError::Kind::Failed, e.text()};
        }
    }

    qint64 rows(const Operation& op, const QString& number = {}) {
        Query q(db(), QStringLiteral("select count(*) as n from %1 where khkh= :k%2")
                          .arg(op.table,
                               number.isEmpty() ? QString() : QStringLiteral(" and %1= :n").arg(op.number)));
        q.bind("k", "C1");
        if (!number.isEmpty())
            q.bind("n", number);
        q.exec();
        q.next();
        return q.integer("n");
    }

    // Each fault at its moment, then the operation; whatever it was told, the operation is
    // done again when the desk heard it was not, and the next fault follows.
    void runThroughFaults(const Operation& op) {
        enum class Outcome { Done, NotDone, Unknown };
        const struct {
            const char* fault;
            std::function<void()> arm;
            Outcome outcome;
        } faults[] = {
            {"idle session ended by the server", [&] { endSession(db(), backendPid(desk)); }, Outcome::Done},
            {"server restarted while the desk was idle",
             [&] {
                 relay->down();
                 relay->up();
             },
             Outcome::Done},
            {"session ended before the commit", [&] { relay->terminateAtNext("commit"); }, Outcome::NotDone},
            {"commit's answer lost", [&] { relay->loseNextAnswer("COMMIT"); }, Outcome::Done},
            {"commit's answer lost, server restarting", [&] { relay->loseNextAnswer("COMMIT", 3); },
             Outcome::Done},
            {"commit's answer lost, server gone", [&] { relay->loseNextAnswer("COMMIT", -1); },
             Outcome::Unknown},
        };
        double balance = this->balance("C1");
        qint64 done = rows(op);
        int round = 0;
        for (const auto& f : faults) {
            SCOPED_TRACE(f.fault);
            op.prepare(++round);
            const qint64 pid = backendPid(desk);
            f.arm();
            Told told = attempt(op, round);
            relay->up();
            EXPECT_NE(backendPid(desk), pid) << "the fault cut the desk's session";
            switch (f.outcome) {
            case Outcome::Done:
                ASSERT_FALSE(told.kind) << told.text.toStdString();
                break;
            case Outcome::NotDone:
                ASSERT_TRUE(told.kind);
                EXPECT_TRUE(told.text.contains(QStringLiteral("与数据库服务器的连接中断，本次操作没有完成")))
                    << told.text.toStdString();
                EXPECT_EQ(rows(op), done) << "nothing stored";
                EXPECT_EQ(roundMoney(this->balance("C1")), roundMoney(balance));
                told = attempt(op, round); // the desk works on: the operator does it again
                ASSERT_FALSE(told.kind) << told.text.toStdString();
                break;
            case Outcome::Unknown: {
                ASSERT_EQ(told.kind, DbError::Kind::Unknown) << told.text.toStdString();
                ASSERT_EQ(rows(op), done + 1) << "the server stored it";
                Query stored(db(), QStringLiteral("select %1 as n from %2 where khkh= :k order by iid desc")
                                       .arg(op.number, op.table));
                stored.bind("k", "C1").exec();
                stored.next();
                EXPECT_EQ(told.text,
                          "与数据库服务器的连接在保存时中断，无法确定本次操作是否已经保存（卡号：C1，单号：" +
                              stored.text("n") + "）。\n请先查询核对，核对之前不要重新操作！");
                break;
            }
            }
            balance += op.moves;
            EXPECT_EQ(rows(op), ++done) << "done once";
            EXPECT_EQ(roundMoney(this->balance("C1")), roundMoney(balance));
            if (!told.kind) {
                EXPECT_EQ(rows(op, told.receipt.number), 1) << "the number the desk was told is stored";
                EXPECT_EQ(roundMoney(told.receipt.balance), roundMoney(balance))
                    << "its receipt shows the card";
            }
        }
    }

    std::unique_ptr<PgRelay> relay;
    Database desk{QStringLiteral("desk")};
};

TEST_P(LostConnection, TopUp) {
    runThroughFaults(
        {[](int) {},
         [](Database& desk, int) {
             const TopUpDone done = topUpCard(desk, {"C1", "会员C1", "", "贵宾卡", "现金", 10.7, 10.7, {}});
             return Receipt{done.voucherNumber, done.newBalance};
         },
         "czpzb", "czpzh", 10.7});
}

TEST_P(LostConnection, RideSettlement) {
    runThroughFaults({[&](int round) { roundride::begin(db(), round); },
                      [](Database& desk, int round) {
                          const SettlementResult done = roundride::settle(desk, round);
                          return Receipt{done.djh, done.balanceAfter};
                      },
                      "js_jsmxb", "djh", -5});
}

// Station A01's bill (60 at the card's rate 8), opened again and picked before each round.
TEST_P(LostConnection, StationCheckoutByCard) {
    runThroughFaults(
        {[&](int round) {
             for (const char* table : {"ftjzmxlsb", "zbjzfjb", "ftxhmxlsb"})
                 db().execute(QStringLiteral("delete from ") + table);
             Query station(db(), "update ftb set fjzt= :z,zdlsh= :s where fjh= :f");
             station.bind("z", "占用").bind("s", QStringLiteral("KT%1").arg(round)).bind("f", "A01");
             station.exec();
             addBillOfA01();
             pick("A01");
         },
         [&](Database& desk, int) {
             checkout::Request r = request(paymentmodes::StoredValue);
             r.cardNumber = "C1";
             r.cardPassword = "1234";
             const checkout::Result done = checkout::checkoutBill(desk, r);
             return Receipt{done.billNumber, done.balanceAfter};
         },
         "ftxhhzb", "reallsh", -60});
}

// Two desks top the card up in every round while the server restarts twice: once taking a
// moment to come back, once staying away for a round. Every desk works again afterwards without
// a new login, and each top-up is stored exactly when its desk was told it was done.
TEST_P(LostConnection, TwoDesksWorkOnAfterTheServerRestarts) {
    constexpr int kRounds = 12, kSlowRestart = 4, kAway = 8;
    std::array<std::array<std::optional<DbError::Kind>, kRounds>, 2> failed;
    const auto desks = twodesks::race(
        relay->settings(), kRounds,
        [&](Database& at, int index, int round) {
            try {
                topUpCard(at, {"C1", "会员C1", "", "贵宾卡", "现金", 10, 10, {}});
            } catch (const DbError& e) {
                failed[index][round] = e.kind();
            }
        },
        [&](int round) {
            if (round == kSlowRestart)
                relay->down(1); // the first desk to come back is refused, the other gets in
            else if (round == kAway)
                relay->down();
            else
                relay->up();
        });
    int done = 0;
    for (int index = 0; index < 2; ++index)
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(QStringLiteral("desk %1, round %2").arg(index).arg(round).toStdString());
            done += failed[index][round] ? 0 : 1;
            if (failed[index][round]) {
                EXPECT_EQ(failed[index][round], DbError::Kind::Lost);
            }
            if (round == kAway) {
                EXPECT_TRUE(failed[index][round]) << "no server, no top-up";
            } else if (round != kSlowRestart) {
                EXPECT_FALSE(failed[index][round]) << "the desk works";
            }
        }
    EXPECT_EQ(done, 2 * kRounds - 3) << "one desk refused after the slow restart, both while away";
    EXPECT_EQ(desks[0].failures.size() + desks[1].failures.size(), 0);
    EXPECT_EQ(rowCount("czpzb"), done);
    EXPECT_EQ(roundMoney(balance("C1")), roundMoney(500 + 10.0 * done));
}

VQ_DB_TESTS(LostConnection);
