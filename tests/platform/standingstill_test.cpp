#include "cards/topup.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/waits.h"
#include "shell/dbware.h"
#include "tests/cards/carddesk.h"
#include "tests/platform/relaydesk.h"
#include "tests/support/ownserver.h"

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

// A desk's own server process stands still in the middle of a statement (stopped, or blocked in
// the kernel by a hung disk) while the rest of the server works: the server reports the session
// working, and its statement_timeout cannot act in a process that stands still.

namespace {

using namespace dbwaits;

// Whether the session of process `pid` is in the middle of a pg_sleep.
bool sleeping(Database& admin, qint64 pid) {
    Query q(admin, "select count(*) as n from pg_stat_activity where pid= :pid and wait_event= :e");
    q.bindInt("pid", pid).bind("e", "PgSleep").exec();
    return q.next() && q.integer("n") == 1;
}

bool running(Database& admin, qint64 pid) {
    Query q(admin, "select count(*) as n from pg_stat_activity where pid= :pid");
    q.bindInt("pid", pid).exec();
    return q.next() && q.integer("n") == 1;
}

struct Card {
    double balance;
    qint64 vouchers;
};

Card card(Database& db, const QString& khkh) {
    Query ye(db, "select ye from fkb where khkh= :khkh");
    ye.bind("khkh", khkh).exec();
    Query vouchers(db, "select count(*) as n from czpzb where khkh= :khkh");
    vouchers.bind("khkh", khkh).exec();
    return {ye.next() ? ye.number("ye") : -1, vouchers.next() ? vouchers.integer("n") : -1};
}

// The settings and the operator a top-up reads, for the test's run.
class CardDeskSettings {
public:
    CardDeskSettings() : settings_(folder_.filePath(QStringLiteral("veloquant.ini"))) {
        globalSettings = &settings_;
        setUpCardDesk();
        shared.businessDate = QDate::currentDate();
    }
    ~CardDeskSettings() {
        globalSettings = nullptr;
        shared = SharedState{};
    }

private:
    QTemporaryDir folder_;
    TGlobal settings_;
};

// An operation on a desk of its own whose server process is stopped in the middle of a statement
// that takes a moment (pg_sleep), and what became of it.
struct Stopped {
    const char* operation;
    bool toldAtTheCeiling; // else it waits on until its process runs again
    std::function<void(Database&)> run;
    std::unique_ptr<Database> desk = {};
    qint64 pid = 0;
    qint64 took = 0;
    std::optional<DbError> failure = {};
    std::atomic<bool> done = false;
};

} // namespace

// Three desks' server processes are stopped at once in the middle of a statement: a top-up's
// voucher insert, a statement of its transaction; a read outside any transaction; and a step of
// schema work, which has a ceiling of its own. They run again once the top-up's ceiling has passed
// with some to spare. The top-up is told not done at its ceiling, and stores nothing when its
// process runs again; the read and the schema work wait on, as the server reports their sessions
// working, and end once their processes run.
TEST(ServerFaults, ATransactionWhoseServerProcessStandsStillIsToldAtItsCeilingAndAReadWaitsOn) {
    constexpr int kWaitsOnMs = 5000; // after the top-up was told
    OwnServer server;
    VQ_REQUIRE_OWN_SERVER(server);
    const CardDeskSettings cardDesk;
    Database admin(QStringLiteral("standing_admin"));
    admin.open(server.deskSettings());
    SchemaRunner(mainSchemaSteps()).apply(admin);
    Query(admin, "insert into fkb(khkh,khmc,klx,ye,cvalue,kbz) values(:khkh,:khmc,:klx,:ye,:ye,:kbz)")
        .bind("khkh", "C5")
        .bind("khmc", "持卡人C5")
        .bind("klx", "会员卡")
        .bindMoney("ye", 100)
        .bind("kbz", "是")
        .exec();
    // The voucher's insert takes a moment, in which its process is stopped.
    admin.execute("create function slow_voucher() returns trigger language plpgsql as "
                  "$$ begin perform pg_sleep(3); return new; end $$");
    admin.execute(
        "create trigger slow_voucher before insert on czpzb for each row execute function slow_voucher()");
    const TopUp topUp{"C5", "持卡人C5", "", "会员卡", "现金", 50, 50, {}};
    const SchemaStep slowStep = SchemaStep::run(
        QStringLiteral("tests/slow_step"), [](Database& db) { db.execute("select pg_sleep(3)"); },
        SchemaStep::Kind::Structure);

    Stopped cases[] = {
        {"a top-up", true, [&](Database& desk) { topUpCard(desk, topUp); }},
        {"a read outside a transaction", false,
         [](Database& desk) { Query(desk, "select pg_sleep(3) as s, count(*) as n from fkb").exec(); }},
        {"a step of schema work", false, [&](Database& desk) { SchemaRunner({slowStep}).apply(desk); }},
    };
    const auto all = [&](const std::function<bool(Stopped&)>& holds) {
        return std::all_of(std::begin(cases), std::end(cases), holds);
    };
    {
        std::vector<std::jthread> operations;
        for (Stopped& c : cases) {
            c.desk = std::make_unique<Database>(QString::fromLatin1(c.operation));
            c.desk->open(server.deskSettings());
            c.pid = backendPid(*c.desk);
            operations.emplace_back([&c] {
                QElapsedTimer took;
                took.start();
                c.failure = failureOf([&c] { c.run(*c.desk); });
                c.took = took.elapsed();
                c.done = true;
            });
        }
        const bool inTheMiddle =
            within(10000, [&] { return all([&](Stopped& c) { return sleeping(admin, c.pid); }); });
        EXPECT_TRUE(inTheMiddle) << "the statements did not reach their sleep";
        if (inTheMiddle)
            for (Stopped& c : cases)
                server.freezeProcess(c.pid);
        const bool told = within(kTransactionStatementMs + 5000, [&] {
            return all([](Stopped& c) { return !c.toldAtTheCeiling || c.done; });
        });
        EXPECT_TRUE(told) << "the top-up was not told";
        QThread::msleep(kWaitsOnMs);
        for (Stopped& c : cases) {
            EXPECT_TRUE(c.toldAtTheCeiling || !c.done)
                << c.operation << " was cut: " << (c.failure ? c.failure->details().toStdString() : "");
            server.thawProcess(c.pid);
        }
        EXPECT_TRUE(within(10000, [&] { return all([](Stopped& c) { return c.done.load(); }); }))
            << "an operation did not end once its process ran";
    }
    for (const Stopped& c : cases) {
        SCOPED_TRACE(c.operation);
        if (!c.toldAtTheCeiling) {
            EXPECT_FALSE(c.failure) << c.failure->details().toStdString();
            EXPECT_EQ(backendPid(*c.desk), c.pid) << "its session was given up on the way";
            continue;
        }
        ASSERT_TRUE(c.failure) << "told done after " << c.took << " ms";
        EXPECT_EQ(c.failure->kind(), DbError::Kind::Lost) << c.failure->details().toStdString();
        EXPECT_LT(c.took, kTransactionStatementMs + 2000);
        EXPECT_TRUE(c.failure->details().contains("a statement of the transaction"))
            << c.failure->details().toStdString();
    }
    Query step(admin, "select count(*) as n from schema_steps where id= :id");
    step.bind("id", slowStep.id).exec();
    EXPECT_TRUE(step.next() && step.integer("n") == 1) << "the schema step was not recorded";

    // Once its process ran on and ended, nothing of the top-up is stored; the desk works again.
    Stopped& paying = cases[0];
    EXPECT_TRUE(within(10000, [&] { return !running(admin, paying.pid); }));
    admin.execute("drop trigger slow_voucher on czpzb");
    Card c = card(admin, "C5");
    EXPECT_EQ(c.balance, 100);
    EXPECT_EQ(c.vouchers, 0);
    topUpCard(*paying.desk, topUp);
    c = card(admin, "C5");
    EXPECT_EQ(c.balance, 150);
    EXPECT_EQ(c.vouchers, 1);
}
