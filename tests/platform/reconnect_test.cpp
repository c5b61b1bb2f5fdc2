#include "platform/db/query.h"
#include "platform/db/waits.h"
#include "tests/platform/relaydesk.h"

#include <QElapsedTimer>

// A desk whose server goes away and comes back, whose session the server ends, and whose
// commit's answer is lost on the way: the desk works again by itself, a write is stored once
// or not at all, and the desk is told what the server holds.
class Reconnect : public RelayDesk {};

TEST_P(Reconnect, AnOpenThatFailedIsTriedAgainUntilTheServerAnswers) {
    relay->down();
    ASSERT_TRUE(failureOf([&] { desk.open(relay->settings()); }));
    for (int i = 0; i < 3; ++i) {
        const std::optional<DbError> e = failureOf([&] { insert(desk, "while down"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), DbError::Kind::Lost);
        EXPECT_EQ(e->message(),
                  "与数据库服务器的连接中断，本次操作没有完成。请检查网络和数据库服务器后重试！");
        EXPECT_FALSE(e->details().isEmpty()) << "the driver's words are kept for the details";
    }
    EXPECT_GE(relay->refused(), 4) << "every statement tried the server again";
    relay->up();
    insert(desk, "after");
    Transaction t(desk);
    insert(desk, "in a transaction");
    t.commit();
    EXPECT_EQ(stored("while down"), 0);
    EXPECT_EQ(stored("after"), 1);
    EXPECT_EQ(stored("in a transaction"), 1);
}

TEST_P(Reconnect, AServerRestartedBetweenStatementsLeavesTheDeskWorking) {
    desk.open(relay->settings());
    insert(desk, "before");
    relay->down();
    EXPECT_EQ(failureOf([&] { insert(desk, "while down"); })->kind(), DbError::Kind::Lost);
    EXPECT_EQ(failureOf([&] { Transaction t(desk); })->kind(), DbError::Kind::Lost);
    relay->up();
    insert(desk, "after");
    EXPECT_EQ(stored("before"), 1);
    EXPECT_EQ(stored("while down"), 0);
    EXPECT_EQ(stored("after"), 1);
}

// The server ended the idle desk's session: the write finds it ended before it goes out, and
// runs once on the session opened again.
TEST_P(Reconnect, AWriteAfterTheSessionEndedRunsOnce) {
    desk.open(relay->settings());
    insert(desk, "first");
    endSession(db(), backendPid(desk));
    insert(desk, "second");
    EXPECT_EQ(stored("second"), 1);
}

// A write outside a transaction is one of its own: when its answer is lost it was not stored,
// and when its commit's answer is lost the server is asked; the desk is told which, and a
// compare-and-set still reads the rows it changed.
TEST_P(Reconnect, AWriteAloneIsToldWhatTheServerHolds) {
    const struct {
        const char* lost;
        bool stored;
    } cases[] = {{"UPDATE", false}, {"COMMIT", true}};
    desk.open(relay->settings());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lost);
        const QString row = QString::fromLatin1(c.lost);
        insert(db(), row);
        relay->loseNextAnswer(c.lost);
        Query update(desk, "update reconnect_probe set t= :t where t= :was");
        update.bind("t", row + " changed").bind("was", row);
        const std::optional<DbError> e = failureOf([&] { update.exec(); });
        EXPECT_EQ(stored(row + " changed"), c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_FALSE(e) << e->details().toStdString();
            EXPECT_EQ(update.rowsAffected(), 1);
        } else {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->kind(), DbError::Kind::Lost);
        }
        insert(desk, row + " next");
        EXPECT_EQ(stored(row + " next"), 1);
    }
}

TEST_P(Reconnect, ATransactionWhoseSessionEndedFailsAsAWhole) {
    desk.open(relay->settings());
    const qint64 pid = backendPid(desk);
    {
        Transaction t(desk);
        insert(desk, "first half");
        endSession(db(), pid);
        const std::optional<DbError> e = failureOf([&] { insert(desk, "second half"); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), DbError::Kind::Lost);
    }
    EXPECT_EQ(stored("first half"), 0);
    Transaction t(desk);
    insert(desk, "next");
    t.commit();
    EXPECT_EQ(stored("next"), 1);
}

// The faults at a commit, and what the desk is told: the commit returns when the server stored
// the transaction, DbError(Lost) when it did not, and DbError(Unknown) naming the subject when
// the server could not be asked.
TEST_P(Reconnect, ACommitCutOffIsSettledByAskingTheServer) {
    const struct {
        const char* fault;
        std::function<void(PgRelay&)> arm;
        bool stored;
        std::optional<DbError::Kind> told; // nullopt: the commit returned
    } cases[] = {
        {"answer lost", [](PgRelay& r) { r.loseNextAnswer("COMMIT"); }, true, std::nullopt},
        {"answer lost, server back after three tries", [](PgRelay& r) { r.loseNextAnswer("COMMIT", 3); },
         true, std::nullopt},
        {"answer lost, server back after 7 s",
         [](PgRelay& r) {
             r.loseNextAnswer("COMMIT", -1);
             r.upAfter(7000);
         },
         true, std::nullopt},
        {"answer lost, server gone", [](PgRelay& r) { r.loseNextAnswer("COMMIT", -1); }, true,
         DbError::Kind::Unknown},
        {"answer lost, then every connection quiet after its start-up",
         [](PgRelay& r) {
             r.loseNextAnswer("COMMIT");
             r.quietAfterHandshake();
         },
         true, DbError::Kind::Unknown},
        {"session ended before the commit", [](PgRelay& r) { r.terminateAtNext("commit"); }, false,
         DbError::Kind::Lost},
        {"commit never arrived, old session lingering", [](PgRelay& r) { r.strandNextCommit(); }, false,
         DbError::Kind::Lost},
    };
    desk.open(relay->settings());
    int n = 0;
    QList<qint64> sessions; // the desk's, one a case
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const QString row = QStringLiteral("row %1").arg(++n);
        sessions << backendPid(desk);
        std::optional<Query> read;
        c.arm(*relay);
        QElapsedTimer took;
        took.start();
        const std::optional<DbError> e = failureOf([&] {
            Transaction t(desk);
            t.describe("C1", row);
            insert(desk, row);
            read.emplace(desk, "select t from reconnect_probe where t= :t");
            read->bind("t", row).exec();
            t.commit();
        });
        EXPECT_LT(took.elapsed(), dbwaits::kLearnCommitMs + 2000) << "learnt within its bound";
        EXPECT_EQ(stored(row), c.stored ? 1 : 0);
        ASSERT_EQ(e ? std::optional(e->kind()) : std::nullopt, c.told)
            << (e ? e->details().toStdString() : "");
        if (!e) {
            ASSERT_TRUE(read->next()) << "what was read inside the transaction stays readable";
            EXPECT_EQ(read->text("t"), row);
        } else if (e->kind() == DbError::Kind::Unknown) {
            EXPECT_EQ(e->message(),
                      "与数据库服务器的连接在保存时中断，无法确定本次操作是否已经保存（卡号：C1，单号：" +
                          row + "）。\n请先查询核对，核对之前不要重新操作！");
            EXPECT_EQ(e->message("充值失败，请核对一下数据后，再重新充值"), e->message())
                << "an unknown outcome is never called a failure";
        }
        read.reset();
        relay->up();
        relay->speak();
        insert(desk, row + " after");
        EXPECT_EQ(stored(row + " after"), 1) << "the desk works again";
    }
    for (const qint64 pid : sessions) {
        Query lingering(db(), "select count(*) as n from pg_stat_activity where pid= :pid");
        lingering.bindInt("pid", pid).exec();
        lingering.next();
        EXPECT_EQ(lingering.integer("n"), 0) << "a session left holding a transaction was ended";
    }
}

// Whether a transaction wrote is the server's to say: one whose only write is a function called
// from a select leaves its mark too, and a lost commit of it is learnt, not taken for done.
TEST_P(Reconnect, ATransactionThatWroteThroughASelectIsLearntToo) {
    db().execute("create or replace function probe_write(v varchar) returns integer language sql as "
                 "'insert into reconnect_probe (t) values (v) returning 1'");
    const struct {
        const char* fault;
        std::function<void(PgRelay&)> arm;
        bool stored;
        std::optional<DbError::Kind> told;
    } cases[] = {
        {"answer lost", [](PgRelay& r) { r.loseNextAnswer("COMMIT"); }, true, std::nullopt},
        {"commit never arrived", [](PgRelay& r) { r.strandNextCommit(); }, false, DbError::Kind::Lost},
    };
    desk.open(relay->settings());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const QString row = QString::fromLatin1(c.fault);
        c.arm(*relay);
        const std::optional<DbError> e = failureOf([&] {
            Transaction t(desk);
            Query(desk, "select probe_write(:t) as n").bind("t", row).exec();
            t.commit();
        });
        EXPECT_EQ(stored(row), c.stored ? 1 : 0);
        EXPECT_EQ(e ? std::optional(e->kind()) : std::nullopt, c.told) << (e ? e->details().toStdString() : "");
    }
}

// The server box takes host names, looked up within the connect bound, and several entries.
TEST_P(Reconnect, TheServerBoxTakesNamesAndSeveralEntries) {
    const struct {
        const char* box;
        bool opens;
    } cases[] = {
        {"localhost", true},
        {"no-such-host.invalid,127.0.0.1", true},
        {"no-such-host.invalid", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const QString row = QStringLiteral("box %1").arg(++n);
        ConnectionSettings s = relay->settings();
        s.host = QString::fromLatin1(c.box);
        QElapsedTimer took;
        took.start();
        const std::optional<DbError> e = failureOf([&] {
            desk.open(s);
            insert(desk, row);
        });
        EXPECT_LT(took.elapsed(), dbwaits::kConnectSeconds * 1000 + 2000);
        EXPECT_EQ(stored(row), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_FALSE(e) << e->details().toStdString();
        } else {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->kind(), DbError::Kind::Lost);
            EXPECT_TRUE(e->details().contains("no-such-host.invalid")) << e->details().toStdString();
        }
        desk.close();
    }
}

VQ_DB_TESTS(Reconnect);
