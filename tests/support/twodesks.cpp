/*
 * The caller's thread and two desk threads meet at two barriers in every round: start lets both
 * steps go together, and end holds the caller until both are over. Each desk writes only its own
 * result, which is read after the joins, so no lock is needed.
 */
#include "tests/support/twodesks.h"

#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "shell/sharedstate.h"

#include <barrier>
#include <gtest/gtest.h>
#include <thread>

namespace twodesks {

int rounds(int ciRounds) {
    // Unset, zero or not a number all read as 0, which leaves the given count.
    const int wanted = qEnvironmentVariableIntValue("VQ_DESK_ROUNDS");
    return wanted > 0 ? wanted : ciRounds;
}

std::array<Desk, 2> race(const ConnectionSettings& settings, int roundCount, const Step& step,
                         const std::function<void(int round)>& prepare) {
    std::array<Desk, 2> desks;
    std::barrier start(3);
    std::barrier end(3);
    const SharedState state = shared;

    const auto run = [&](int index) {
        shared = state;
        Desk& desk = desks[index];
        Database db(QStringLiteral("desk%1").arg(index));
        bool opened = true;
        try {
            db.open(settings);
        } catch (const DbError& e) {
            desk.failures << QStringLiteral("open: ") + e.driverText();
            // A desk that could not connect still goes through every round, since the barriers
            // would otherwise wait for it for ever.
            opened = false;
        }
        for (int round = 0; round < roundCount; ++round) {
            start.arrive_and_wait();
            if (opened) {
                try {
                    step(db, index, round);
                    ++desk.done;
                } catch (const UserError& e) {
                    desk.refusals << e.text();
                } catch (const DbError& e) {
                    desk.failures << e.driverText();
                } catch (const std::exception& e) {
                    desk.failures << QString::fromUtf8(e.what());
                }
            }
            end.arrive_and_wait();
        }
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    for (int round = 0; round < roundCount; ++round) {
        if (prepare) {
            // An exception leaving this loop would destroy threads not yet joined and end the
            // program, so it becomes a test failure and the round still runs.
            try {
                prepare(round);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "preparing round " << round << ": " << e.what();
            }
        }
        start.arrive_and_wait();
        // Keeps the next prepare() from changing rows while a step is still at work.
        end.arrive_and_wait();
    }
    first.join();
    second.join();
    return desks;
}

} // namespace twodesks
