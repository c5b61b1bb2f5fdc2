#pragma once

#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pgrelay.h"

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

// The DbError that `action` throws, or nullopt when it returns.
inline std::optional<DbError> failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& e) {
        return e;
    }
    return std::nullopt;
}

// Asks `done` every 50 ms for up to `milliseconds`: whether it said so by then.
inline bool within(int milliseconds, const std::function<bool()>& done) {
    QElapsedTimer since;
    since.start();
    for (;; QThread::msleep(50)) {
        if (done())
            return true;
        if (since.elapsed() >= milliseconds)
            return false;
    }
}

// A desk that reaches the test's PostgreSQL server through a relay that fails as a network and
// a server do (tests/support/pgrelay.h), and a table to write into.
class RelayDesk : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() == Backend::SQLite)
            GTEST_SKIP() << "an embedded file has no session to lose";
        db().execute(dialect::translateDdl(
            "create table if not exists reconnect_probe (iid IDENTITY, t TEXT(20))", db().backend()));
        db().execute("delete from reconnect_probe");
        relay = std::make_unique<PgRelay>(dbSettings());
    }

    void TearDown() override {
        desk.close();
        relay.reset();
        DbTest::TearDown();
    }

    void insert(Database& on, const QString& t) {
        Query(on, "insert into reconnect_probe (t) values (:t)").bind("t", t).exec();
    }

    qint64 stored(const QString& t) {
        Query q(db(), "select count(*) as n from reconnect_probe where t= :t");
        q.bind("t", t).exec();
        q.next();
        return q.integer("n");
    }

    std::unique_ptr<PgRelay> relay;
    Database desk{QStringLiteral("desk")};
};
