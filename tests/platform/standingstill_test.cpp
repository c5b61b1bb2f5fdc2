#include "cards/topup.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/waits.h"
#include "shell/dbware.h"
#include "tests/cards/carddesk.h"
#include "tests/platform/relaydesk.h"
#include "tests/support/ownserver.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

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

} // namespace

// A top-up's voucher insert, a statement of its transaction, and a read outside any transaction
// on a desk of its own: each desk's server process is stopped in the middle of its statement,
// and let run again once the top-up's ceiling has passed with some to spare. The top-up is told
// not done at its ceiling, and stores nothing when its process runs again; the read waits on,
// as the server reports its session working, and is answered once its process runs.
TEST(ServerFaults, ATransactionWhoseServerProcessStandsStillIsToldAtItsCeilingAndAReadWaitsOn) {
    constexpr int kReadWaitsOnMs = 5000; // after the top-up was told
    OwnServer server;
    VQ_REQUIRE_OWN_SERVER(server);
    const CardDeskSettings desk;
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

    Database paying(QStringLiteral("standing_topup")), reading(QStringLiteral("standing_read"));
    paying.open(server.deskSettings());
    reading.open(server.deskSettings());
    const qint64 payingPid = backendPid(paying), readingPid = backendPid(reading);
    std::optional<DbError> payingFailure, readingFailure;
    qint64 payingTook = 0;
    std::atomic<bool> paid = false, read = false;
    {
        std::jthread pay([&] {
            QElapsedTimer took;
            took.start();
            payingFailure = failureOf([&] { topUpCard(paying, topUp); });
            payingTook = took.elapsed();
            paid = true;
        });
        std::jthread list([&] {
            readingFailure =
                failureOf([&] { Query(reading, "select pg_sleep(3) as s, count(*) as n from fkb").exec(); });
            read = true;
        });
        const bool inTheMiddle =
            within(10000, [&] { return sleeping(admin, payingPid) && sleeping(admin, readingPid); });
        EXPECT_TRUE(inTheMiddle) << "the statements did not reach their sleep";
        if (inTheMiddle) {
            server.freezeProcess(payingPid);
            server.freezeProcess(readingPid);
        }
        EXPECT_TRUE(within(kTransactionStatementMs + 5000, [&] { return paid.load(); }))
            << "the top-up was not told";
        EXPECT_FALSE(within(kReadWaitsOnMs, [&] { return read.load(); }))
            << "the read was cut: " << (readingFailure ? readingFailure->details().toStdString() : "");
        server.thawProcess(payingPid);
        server.thawProcess(readingPid);
        EXPECT_TRUE(within(5000, [&] { return read.load(); })) << "the read was not answered";
    }
    EXPECT_FALSE(readingFailure) << readingFailure->details().toStdString();
    ASSERT_TRUE(payingFailure) << "told done after " << payingTook << " ms";
    EXPECT_EQ(payingFailure->kind(), DbError::Kind::Lost) << payingFailure->details().toStdString();
    EXPECT_LT(payingTook, kTransactionStatementMs + 2000);
    EXPECT_TRUE(payingFailure->details().contains("a statement of the transaction"))
        << payingFailure->details().toStdString();

    // Once its process ran on and ended, nothing of the top-up is stored; the desk works again.
    EXPECT_TRUE(within(10000, [&] { return !running(admin, payingPid); }));
    admin.execute("drop trigger slow_voucher on czpzb");
    Card c = card(admin, "C5");
    EXPECT_EQ(c.balance, 100);
    EXPECT_EQ(c.vouchers, 0);
    topUpCard(paying, topUp);
    c = card(admin, "C5");
    EXPECT_EQ(c.balance, 150);
    EXPECT_EQ(c.vouchers, 1);
}
