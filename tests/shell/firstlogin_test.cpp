#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "shell/dbware.h"
#include "tests/support/dbfixture.h"

#include <latch>
#include <numeric>
#include <thread>

// Several desks log in at the same moment to a database without the program's tables, or
// without the newest ones (the first login after an upgrade): every desk logs in, and every
// step is applied once, by one of them.
class FirstLogins : public DbTest {};

TEST_P(FirstLogins, SeveralDesksAtOnceBringTheTablesUpToDateOnce) {
    const QList<SchemaStep> steps = mainSchemaSteps();
    const struct {
        const char* database;
        QString suffix;
        qsizetype alreadyApplied; // the first steps, applied by an earlier version
    } cases[] = {
        {"new", QStringLiteral("_first_new"), 0},
        {"of the version before", QStringLiteral("_first_upgrade"), steps.size() - 3},
    };
    constexpr int kDesks = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        const ConnectionSettings settings = testdb::settings(GetParam(), home(), c.suffix);
        {
            Database earlier(QStringLiteral("first_login_earlier")); // makes the test's schema (a server's)
            earlier.open(settings);
            if (c.alreadyApplied > 0)
                SchemaRunner(steps.mid(0, c.alreadyApplied)).apply(earlier);
        }
        std::latch together(kDesks);
        std::vector<int> applied(kDesks, 0);
        std::vector<QString> failures(kDesks);
        std::vector<std::thread> desks;
        for (int i = 0; i < kDesks; ++i)
            desks.emplace_back([&, i] {
                Database desk(QStringLiteral("first_login_%1").arg(i));
                together.arrive_and_wait();
                try {
                    desk.open(settings);
                    applied[i] = SchemaRunner(steps).apply(desk);
                } catch (const DbError& e) {
                    failures[i] = e.driverText();
                }
            });
        for (std::thread& t : desks)
            t.join();
        for (int i = 0; i < kDesks; ++i)
            EXPECT_TRUE(failures[i].isEmpty()) << "desk " << i << ": " << failures[i].toStdString();
        EXPECT_EQ(std::accumulate(applied.begin(), applied.end(), 0), steps.size() - c.alreadyApplied)
            << "each step applied once";
    }
}

VQ_DB_TESTS(FirstLogins);
