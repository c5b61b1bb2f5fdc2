/*
 * Opens plain libpq connections to a private PostgreSQL server, directly or through a relay, and
 * checks what still gets through once one of them is made to fail. Queries are sent without
 * blocking and awaited with a time limit, so a missing answer becomes a result the tests can
 * assert. The suite shares one server, while the admin connection is made anew for each test and
 * goes around the relay, which lets it report what the server sees of a cut-off session.
 */
#include "tests/support/ownserver.h"
#include "tests/support/pgrelay.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>
#include <poll.h>
#include <string>

// The test's own server and the relay fail as the tests of lost connections need: a frozen
// server takes no connection until thawed, a quiet relay passes the start-up only, a cut commit
// round leaves the server waiting for the rest. Seen through libpq itself, apart from the
// program's connection.

namespace {

// PQfinish is also due for a connection that failed, because libpq still hands out an object
// holding the error text.
struct Finish {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Connection = std::unique_ptr<PGconn, Finish>;

// Returns the connection even when it failed, so callers check PQstatus first.
Connection connectTo(const ConnectionSettings& s, int timeoutSeconds = 10) {
    const QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 connect_timeout=%5")
                             .arg(s.host)
                             .arg(s.port)
                             .arg(s.databaseName, s.user)
                             .arg(timeoutSeconds);
    return Connection(PQconnectdb(info.toUtf8().constData()));
}

// Whether the answer of what was sent has come within `ms`.
bool answered(PGconn* c, int ms) {
    QElapsedTimer since;
    since.start();
    for (;;) {
        // PQisBusy does not read the socket itself, so input has to be consumed before each look.
        // A lost connection counts as no answer.
        if (!PQconsumeInput(c))
            return false;
        if (!PQisBusy(c))
            return true;
        // With `ms` at 0 this gives one look at what has already arrived, without waiting.
        const qint64 left = ms - since.elapsed();
        if (left <= 0)
            return false;
        pollfd socket{PQsocket(c), POLLIN, 0};
        poll(&socket, 1, int(left));
    }
}

// The first value of the answer that has come, its error text when it failed.
std::string firstValue(PGconn* c) {
    std::string value;
    // Reads until null, because libpq takes no new command before the last result is fetched. A
    // command without rows, such as begin, leaves the value empty, so "" means success where no
    // row is expected.
    while (PGresult* r = PQgetResult(c)) {
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            value = PQgetvalue(r, 0, 0);
        else if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            value = PQresultErrorMessage(r);
        PQclear(r);
    }
    return value;
}

std::string valueOf(PGconn* c, const char* statement) {
    PQsendQuery(c, statement);
    return answered(c, 10000) ? firstValue(c) : "(no answer)";
}

// What pg_stat_activity says of a session: "state|wait_event|holds a transaction id (t or f)|query".
std::string activity(PGconn* admin, int pid) {
    // concat_ws skips nulls, so a session that waits for nothing loses that field instead of
    // showing it empty. A session that is gone has no row and gives "".
    const QByteArray ask = "select concat_ws('|', state, wait_event, backend_xid is not null, query) "
                           "from pg_stat_activity where pid = " +
                           QByteArray::number(pid);
    return valueOf(admin, ask.constData());
}

} // namespace

class OwnServerAndRelay : public testing::Test {
protected:
    static void SetUpTestSuite() {
        OwnServer::Options options;
        options.address = QStringLiteral("127.0.0.2");
        // An unusual value, read back as 1234ms in the first test to show that the options reach
        // the server.
        options.settings = {QStringLiteral("lock_timeout=1234")};
        server = std::make_unique<OwnServer>(options);
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        VQ_REQUIRE_OWN_SERVER(*server);
        admin = connectTo(server->settings());
        ASSERT_EQ(PQstatus(admin.get()), CONNECTION_OK) << PQerrorMessage(admin.get());
    }

    static inline std::unique_ptr<OwnServer> server;
    Connection admin;
};

TEST_F(OwnServerAndRelay, AFrozenServerTakesNoConnectionUntilThawed) {
    const Connection desk = connectTo(server->deskSettings());
    ASSERT_EQ(PQstatus(desk.get()), CONNECTION_OK) << PQerrorMessage(desk.get());
    EXPECT_EQ(valueOf(desk.get(),
                      "select concat_ws('|', current_user, current_database(), rolsuper, "
                      "current_setting('lock_timeout')) from pg_roles where rolname = current_user"),
              "vqdesk|iddb|f|1234ms");
    // A refusal would come back as error text instead of "".
    EXPECT_EQ(valueOf(desk.get(), "create table desk_owned (i integer)"), "") << "the role owns its database";

    server->freeze();
    PQsendQuery(desk.get(), "select 'asked while frozen'");
    // Two seconds instead of ten keep the expected failure short.
    const Connection refused = connectTo(server->deskSettings(), 2);
    EXPECT_NE(PQstatus(refused.get()), CONNECTION_OK);
    EXPECT_FALSE(answered(desk.get(), 0)) << "an open session is frozen too";
    server->thaw();
    ASSERT_TRUE(answered(desk.get(), 10000));
    EXPECT_EQ(firstValue(desk.get()), "asked while frozen");
    const Connection after = connectTo(server->deskSettings());
    EXPECT_EQ(PQstatus(after.get()), CONNECTION_OK) << PQerrorMessage(after.get());
}

TEST_F(OwnServerAndRelay, AQuietRelayPassesTheStartUpOnly) {
    PgRelay relay(server->settings(), QStringLiteral("127.0.0.2"));
    ASSERT_EQ(relay.settings().host, "127.0.0.2");
    const Connection before = connectTo(relay.settings());
    ASSERT_EQ(PQstatus(before.get()), CONNECTION_OK) << PQerrorMessage(before.get());

    // Switched on only after `before` is connected, since that session has to keep passing.
    relay.quietAfterHandshake();
    Connection quiet = connectTo(relay.settings());
    ASSERT_EQ(PQstatus(quiet.get()), CONNECTION_OK) << PQerrorMessage(quiet.get());
    // Taken now, because the handle is gone by the time the server is asked about this session
    // again.
    const int pid = PQbackendPID(quiet.get());
    PQsendQuery(quiet.get(), "select 'through'");
    EXPECT_EQ(valueOf(before.get(), "select 'before'"), "before") << "a connection made before passes";
    EXPECT_FALSE(answered(quiet.get(), 300));
    EXPECT_EQ(activity(admin.get(), pid), "idle|ClientRead|f|") << "the query never reached the server";
    quiet.reset();
    // A round trip through the relay after the close, before the server is asked. Had the close
    // passed, the session's row would vanish and activity would give "".
    EXPECT_EQ(valueOf(before.get(), "select 'still'"), "still");
    EXPECT_EQ(activity(admin.get(), pid), "idle|ClientRead|f|") << "the desk's close did not pass";

    relay.speak();
    const Connection after = connectTo(relay.settings());
    EXPECT_EQ(valueOf(after.get(), "select 'after'"), "after");
}

TEST_F(OwnServerAndRelay, ACutCommitRoundLeavesTheServerWaitingForItsEnd) {
    valueOf(admin.get(), "create table cut_probe (t text)");
    PgRelay relay(server->settings());
    const Connection desk = connectTo(relay.settings());
    ASSERT_EQ(PQstatus(desk.get()), CONNECTION_OK) << PQerrorMessage(desk.get());
    const int pid = PQbackendPID(desk.get());
    // The begin is answered in full before the cut is armed, so the cut falls on the round that
    // carries the commit.
    EXPECT_EQ(valueOf(desk.get(), "begin"), "");

    relay.cutNextCommitRound();
    // The insert and the commit in one round, as the desk sends a commit with its mark.
    ASSERT_TRUE(PQenterPipelineMode(desk.get()));
    // Pipeline mode refuses PQsendQuery, hence the parameter form even without parameters.
    ASSERT_TRUE(PQsendQueryParams(desk.get(), "insert into cut_probe values ('cut')", 0, nullptr, nullptr,
                                  nullptr, nullptr, 0));
    ASSERT_TRUE(PQsendQueryParams(desk.get(), "commit", 0, nullptr, nullptr, nullptr, nullptr, 0));
    ASSERT_TRUE(PQpipelineSync(desk.get()));

    QElapsedTimer since;
    since.start();
    std::string seen = activity(admin.get(), pid);
    // The insert runs on the server in its own time, so its state is polled every 20 ms for up to
    // ten seconds. The wanted prefix means the insert has taken a transaction id and the server,
    // still active, waits for more from the client.
    while (!seen.starts_with("active|ClientRead|t|") && since.elapsed() < 10000) {
        QThread::msleep(20);
        seen = activity(admin.get(), pid);
    }
    EXPECT_EQ(seen, "active|ClientRead|t|insert into cut_probe values ('cut')");
    // The admin session sees committed rows only, so the insert held in the open transaction does
    // not count.
    EXPECT_EQ(valueOf(admin.get(), "select count(*) from cut_probe"), "0") << "the commit never arrived";
    EXPECT_FALSE(answered(desk.get(), 300));
}
