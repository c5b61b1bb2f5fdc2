#include "cards/topup.h"
#include "platform/clock.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "rental/swipefill.h"
#include "shell/global.h"
#include "tests/rental/ridecards.h"
#include "tests/support/dbfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace ridetest;

// A desk killed at any moment of its work (the power cut, the program ended from the task
// list) leaves a database file that SQLite finds whole, where every card's balance is its
// start plus the top-ups minus the charges recorded: a settlement or a top-up is all there or
// not there at all.
namespace {

constexpr int kCards = 8;
constexpr double kStart = 1000;
constexpr double kTopUp = 10;
constexpr double kCharge = 7.5;
const char* const kDatabaseVariable = "VQ_KILLED_DATABASE";

QString cardNumber(int i) {
    return QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
}

// One ride of the card settled, then a top-up: the work of a desk, over and over.
void deskRound(Database& db, const QString& khkh, const QDateTime& now) {
    SwipedCard card = *readSwipedCard(db, khkh);
    if (!card.riding()) { // a killed desk may have left it riding: that ride is settled now
        MemberStartInput start;
        start.khkh = card.khkh;
        start.khmc = card.khmc;
        start.klx = card.klx;
        start.cx = card.cx;
        start.balance = card.ye;
        start.riders = 1;
        start.start = now.addSecs(-600);
        startMemberRide(db, start, QStringLiteral("收银员"), now);
        card = *readSwipedCard(db, khkh);
    }
    MemberSettlementInput in;
    in.khkh = card.khkh;
    in.khmc = card.khmc;
    in.klx = card.klx;
    in.sflb = card.cx;
    in.kzk = 10;
    in.hours = 0.2;
    in.timeFee = in.discounted = in.total = kCharge;
    in.balanceShown = card.ye;
    in.shownStart = card.kssj;
    in.end = now;
    settleMemberRide(db, in, QStringLiteral("收银员"), now);

    TopUp t;
    t.khkh = card.khkh;
    t.khmc = card.khmc;
    t.klx = card.klx;
    t.skfs = QStringLiteral("现金");
    t.amount = t.cash = kTopUp;
    topUpCard(db, t);
}

} // namespace

// The desk the test kills: run by the test below as a process of its own, on the database it
// names. It works until it is killed (or, left alone, for half a minute).
TEST(KilledDesk, DISABLED_WorksUntilKilled) {
    const QString path = qEnvironmentVariable(kDatabaseVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run by KilledSettlements only";
    QTemporaryDir home;
    TGlobal settings(QDir(home.path()).filePath(QStringLiteral("veloquant.ini")));
    globalSettings = &settings;
    shared.operatorId = QStringLiteral("001");
    shared.operatorName = QStringLiteral("收银员");
    shared.businessDate = appclock::today();
    ConnectionSettings s;
    s.sqlitePath = path;
    Database db(QStringLiteral("desk"));
    db.open(s);
    std::puts("ready");
    std::fflush(stdout);
    // Each ride one second after the last recorded one, so that no start repeats another.
    Query last(db, QStringLiteral("select count(*) as n from js_jsmxb"));
    last.exec();
    last.next();
    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(8, 0)).addSecs(last.integer(QStringLiteral("n")) * 60);
    QElapsedTimer alone;
    alone.start();
    for (int i = 0; alone.elapsed() < 30000; ++i) {
        now = now.addSecs(60);
        deskRound(db, cardNumber(i % kCards), now);
    }
    globalSettings = nullptr;
}

class KilledSettlements : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() == Backend::PostgreSQL)
            GTEST_SKIP() << "a server's own files are the server's to keep whole";
        for (int i = 0; i < kCards; ++i) {
            Card c;
            c.khkh = cardNumber(i);
            c.tell = QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'));
            c.ye = kStart;
            addCard(db(), c);
        }
        path_ = dbSettings().sqlitePath;
        // The test's own connections close: the desk's process is the only writer.
        dbhouse->adoacccon.close();
    }

    // A desk started and killed after `delay` milliseconds of its work.
    void killDeskAfter(int delay) {
        QProcess desk;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDatabaseVariable), path_);
        desk.setProcessEnvironment(env);
        desk.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=KilledDesk.DISABLED_WorksUntilKilled")});
        ASSERT_TRUE(desk.waitForStarted(10000));
        while (!desk.readAllStandardOutput().contains("ready"))
            ASSERT_TRUE(desk.waitForReadyRead(10000)) << "the desk did not start its work";
        QThread::msleep(delay);
        desk.kill(); // SIGKILL: no destructor, no rollback, nothing flushed
        ASSERT_TRUE(desk.waitForFinished(10000));
    }

    // What a desk opening the file next finds: the file whole, every ledger balanced.
    // Returns the rides and top-ups recorded so far.
    qint64 checkFile() {
        ConnectionSettings s;
        s.sqlitePath = path_;
        Database after(QStringLiteral("after"));
        after.open(s);
        Query integrity(after, QStringLiteral("pragma integrity_check"));
        integrity.exec();
        EXPECT_TRUE(integrity.next());
        EXPECT_EQ(integrity.text(QStringLiteral("integrity_check")), QStringLiteral("ok"));
        qint64 rides = 0;
        for (int i = 0; i < kCards; ++i) {
            const QString khkh = cardNumber(i);
            const auto sum = [&](const char* statement) {
                Query q(after, QString::fromUtf8(statement));
                q.bind(QStringLiteral("khkh"), khkh).exec();
                q.next();
                return std::make_pair(q.number(QStringLiteral("s")), q.integer(QStringLiteral("n")));
            };
            const auto [toppedUp, topUps] = sum("select sum(czje) as s, count(*) as n from czpzb where khkh= :khkh");
            const auto [charged, settled] =
                sum("select sum(zjer) as s, count(*) as n from js_jsmxb where khkh= :khkh");
            const auto [balance, cards] = sum("select sum(ye) as s, count(*) as n from fkb where khkh= :khkh");
            EXPECT_EQ(cards, 1);
            EXPECT_DOUBLE_EQ(balance, kStart + toppedUp - charged)
                << khkh.toStdString() << ": " << topUps << " top-ups, " << settled << " rides";
            rides += settled + topUps;
        }
        return rides;
    }

    QString path_;
};

TEST_P(KilledSettlements, LeaveTheFileWholeAndEveryBalanceAsItsLedger) {
    // The delays are random, the seed said, so that a failure can be run again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    qint64 recorded = 0;
    for (int round = 0; round < 50; ++round) {
        killDeskAfter(random.bounded(0, 40));
        if (HasFatalFailure())
            return;
        const qint64 now = checkFile();
        EXPECT_GE(now, recorded) << "round " << round;
        recorded = now;
        if (HasFailure())
            return;
    }
    EXPECT_GE(recorded, 10) << "the desks were killed before they did any work";
}

VQ_DB_TESTS(KilledSettlements);
