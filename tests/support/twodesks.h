#pragma once

#include "platform/db/database.h"

#include <QStringList>
#include <array>
#include <functional>

// Two desks on one database, as two programs of one operator would work: each desk is a
// thread with a connection of its own to the test's database and its own copy of the shared
// state (copied from the test's). In every round both desks wait at a barrier and then run
// their step at the same moment. A step that is refused throws UserError; its text is kept
// as the desk was told it.
namespace twodesks {

struct Desk {
    int done = 0;         // steps that ran to their end
    QStringList refusals; // what the desk was told (UserError)
    QStringList failures; // anything else thrown: a database error text, never expected
};

// desk is 0 or 1; round counts from 0.
using Step = std::function<void(Database& db, int desk, int round)>;

// Rounds of the two-desk tests: VQ_DESK_ROUNDS when set (scripts/race runs many), else the
// given number, kept small for CI.
int rounds(int ciRounds = 40);

// Runs the rounds. Before each, `prepare(round)` runs on the caller's thread, while both
// desks wait (to put the rows back as the round needs them).
std::array<Desk, 2> race(const ConnectionSettings& settings, int rounds, const Step& step,
                         const std::function<void(int round)>& prepare = {});

} // namespace twodesks
