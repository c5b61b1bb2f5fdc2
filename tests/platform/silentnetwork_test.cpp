#include "platform/db/waits.h"
#include "tests/platform/relaydesk.h"

#include <QElapsedTimer>
#include <QThread>

// A network that goes silent (no byte passes, nothing closes, as with a pulled cable or a
// dead switch) while a desk opens its connection, runs a statement or commits, and a desk that
// holds a lock when it goes silent: every wait ends within its bound (platform/db/waits.h), the
// desk is told in Chinese what happened, what it is told matches what the server holds, and it
// works again once the network passes bytes.
class SilentNetwork : public RelayDesk {
protected:
    // The operator is told what happened within `boundMs`, give or take a scheduler's second.
    static void expectToldWithin(const QElapsedTimer& since, int boundMs) {
        EXPECT_LT(since.elapsed(), boundMs + 2000) << "the desk waited past its bound";
    }
};

namespace {

using namespace dbwaits;

// A statement's silence is noticed after kQuietMs, and the question that follows cannot reach
// the server in its connect timeout.
constexpr int kStatementBoundMs = kQuietMs + kConnectSeconds * 1000;

} // namespace

TEST_P(SilentNetwork, AnOpenEndsWithinTheConnectTimeout) {
    relay->silence();
    QElapsedTimer took;
    took.start();
    const std::optional<DbError> e = failureOf([&] { desk.open(relay->settings()); });
    ASSERT_TRUE(e);
    expectToldWithin(took, kConnectSeconds * 1000);
    EXPECT_EQ(e->kind(), DbError::Kind::Lost);
    EXPECT_EQ(e->message(), "与数据库服务器的连接中断，本次操作没有完成。请检查网络和数据库服务器后重试！");
    relay->speak();
    insert(desk, "after");
    EXPECT_EQ(stored("after"), 1);
}

// The next operation, a transaction, opens the session again at once, and the session left
// behind on the server (it never saw the network go) is ended then.
TEST_P(SilentNetwork, AStatementEndsWithinItsBoundAndTheDeskWorksAgain) {
    desk.open(relay->settings());
    insert(desk, "before");
    const qint64 left = backendPid(desk);
    relay->silence();
    QElapsedTimer took;
    took.start();
    const std::optional<DbError> e = failureOf([&] {
        Query q(desk, "select count(*) as n from reconnect_probe");
        q.exec();
    });
    ASSERT_TRUE(e);
    expectToldWithin(took, kStatementBoundMs);
    EXPECT_EQ(e->kind(), DbError::Kind::Lost) << e->details().toStdString();
    relay->speak();
    Transaction t(desk);
    insert(desk, "after");
    t.commit();
    EXPECT_EQ(stored("after"), 1);
    Query lingering(db(), "select count(*) as n from pg_stat_activity where pid= :pid");
    lingering.bindInt("pid", left).exec();
    lingering.next();
    EXPECT_EQ(lingering.integer("n"), 0) << "the session left behind was ended";
}

// The commit went into the silence: the desk learns from the server what became of it when the
// network comes back in time, and says the outcome must be checked when it does not; never
// "done" for a transaction the server does not hold.
TEST_P(SilentNetwork, ACommitIsToldWhatTheServerHolds) {
    const struct {
        const char* network;
        int speaksAfterMs; // -1: not before the desk gave up
    } cases[] = {
        {"back in 12 s", 12000},
        {"silent on", -1},
    };
    desk.open(relay->settings());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network);
        const QString row = QString::fromLatin1(c.network);
        QElapsedTimer took;
        { // the session's first marked commit prepares what each later one sends with it
            Transaction first(desk);
            insert(desk, row + " first");
            first.commit();
        }
        const std::optional<DbError> e = failureOf([&] {
            Transaction t(desk);
            t.describe("C7", row);
            insert(desk, row);
            relay->silence();
            if (c.speaksAfterMs >= 0)
                relay->speakAfter(c.speaksAfterMs);
            took.start();
            t.commit();
        });
        expectToldWithin(took, kStatementBoundMs + kLearnCommitMs + kConnectSeconds * 1000);
        relay->speak();
        if (!e) {
            EXPECT_EQ(stored(row), 1) << "told done";
        } else if (e->kind() == DbError::Kind::Lost) {
            EXPECT_EQ(stored(row), 0) << "told not done";
        } else {
            EXPECT_EQ(e->kind(), DbError::Kind::Unknown) << e->details().toStdString();
            EXPECT_TRUE(e->message().contains("（卡号：C7，单号：" + row + "）"))
                << e->message().toStdString();
        }
        if (c.speaksAfterMs < 0) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->kind(), DbError::Kind::Unknown) << "the server could not be asked";
        }
        insert(desk, row + " after");
        EXPECT_EQ(stored(row + " after"), 1) << "the desk works again";
    }
}

// A desk goes silent holding a row lock: another desk is refused after the lock wait, with the
// program's own settings, and the server ends the silent desk's session soon after (its
// keepalives or its idle transaction), freeing the row.
TEST_P(SilentNetwork, ALockHeldByASilentDeskIsToldAndFreed) {
    insert(db(), "locked");
    desk.open(relay->settings());
    std::optional<Transaction> held(std::in_place, desk);
    Query(desk, "update reconnect_probe set t= :t where t= :was")
        .bind("t", "held")
        .bind("was", "locked")
        .exec();
    relay->silence();

    const auto update = [this] {
        Query(db(), "update reconnect_probe set t= :t where t= :was")
            .bind("t", "other")
            .bind("was", "locked")
            .exec();
    };
    QElapsedTimer took;
    took.start();
    const std::optional<DbError> refused = failureOf(update);
    ASSERT_TRUE(refused);
    expectToldWithin(took, kLockMs);
    EXPECT_EQ(refused->kind(), DbError::Kind::Conflict) << refused->details().toStdString();
    EXPECT_EQ(refused->message(), "数据正被其他收银台使用，等待超时，本次操作没有完成。请稍后重试！");

    std::optional<DbError> last;
    do {
        QThread::msleep(500);
        last = failureOf(update);
    } while (last && took.elapsed() < kIdleInTransactionMs + 10000);
    EXPECT_FALSE(last) << "the row stayed locked by a desk the server could not reach";
    EXPECT_EQ(stored("other"), 1);
    relay->speak();
    held.reset();
    EXPECT_EQ(stored("held"), 0) << "the silent desk's change was rolled back";
}

// A server older than the program needs is refused at the open with the version it needs.
TEST_P(SilentNetwork, AnOldServerIsRefusedNamingTheVersionNeeded) {
    relay->claimServerVersion("13.9");
    const std::optional<DbError> e = failureOf([&] { desk.open(relay->settings()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), DbError::Kind::OldServer);
    EXPECT_EQ(e->message(),
              "数据库服务器的版本（PostgreSQL 13.9）太旧，本程序需要 PostgreSQL 14 或更新的版本！");
    EXPECT_THROW(insert(desk, "x"), DbError)
        << "a refused server is not opened again behind the operator's back";
    EXPECT_EQ(stored("x"), 0);
}

VQ_DB_TESTS(SilentNetwork);
