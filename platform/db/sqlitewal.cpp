#include "platform/db/sqlitewal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sqlite3.h>

namespace sqlitewal {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<long long> restartsTried{0};
std::atomic<long long> restartsFinished{0};

// A busy handler that gives up at the deadline it is given.
int waitUntil(void* deadline, int) {
    if (Clock::now() >= *static_cast<const Clock::time_point*>(deadline))
        return 0;
    sqlite3_sleep(1);
    return 1;
}

// The pages this connection wrote into the log since the last call: its commit's, as the hook
// is called after each commit.
long long pagesJustWritten(sqlite3* connection) {
    int written = 0;
    int highest = 0;
    sqlite3_db_status(connection, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 1);
    return written;
}

// Starts the log over, the writers held back meanwhile, waiting up to `waitMs` for the readers.
void restart(sqlite3* connection, const char* database, int waitMs) {
    ++restartsTried;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    sqlite3_busy_handler(connection, waitUntil, &deadline);
    if (sqlite3_wal_checkpoint_v2(connection, database, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
        SQLITE_OK)
        ++restartsFinished;
    sqlite3_busy_timeout(connection, dbwaits::kLockMs); // the wait every connection has
}

// Called by SQLite after each commit with the pages the log holds. The commit is done whatever
// happens here: what a checkpoint cannot copy now is copied after a later commit, a restart that
// cannot finish is tried at the next mark, and the answer is always SQLITE_OK (anything else
// would reach the committing statement as its error). Only the commit that passes a mark tries
// the restart, whichever desk's it is.
int afterCommit(void*, sqlite3* connection, const char* database, int pages) {
    const long long before = std::max(0LL, pages - pagesJustWritten(connection));
    if (const int waitMs = restartWaitMs(before, pages))
        restart(connection, database, waitMs);
    else if (pages >= kCheckpointPages)
        sqlite3_wal_checkpoint_v2(connection, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

} // namespace

int restartWaitMs(long long before, long long after) {
    int due = 0;
    long long mark = kRestartPages;
    for (int waitMs = kRestartWaitMs; mark <= after;) {
        if (mark > before)
            due = waitMs;
        mark += (long long)kPagesPerWaitMs * waitMs;
        waitMs = std::min(2 * waitMs, kRestartWaitMaxMs);
    }
    return due;
}

void keepBounded(sqlite3* connection) {
    sqlite3_busy_timeout(connection, dbwaits::kLockMs);
    // In place of SQLite's own checkpoint after each commit, which never waits for readers.
    sqlite3_wal_hook(connection, afterCommit, nullptr);
}

Restarts restarts() {
    return {restartsTried.load(), restartsFinished.load()};
}

} // namespace sqlitewal
