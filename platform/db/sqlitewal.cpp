#include "platform/db/sqlitewal.h"

#include <sqlite3.h>

namespace sqlitewal {

namespace {

// A busy handler that gives up after about kRestartWaitMs; SQLite counts its earlier calls.
int waitBriefly(void*, int calls) {
    if (calls >= kRestartWaitMs)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

// Called by SQLite after each commit with the pages the log holds. The commit is done whatever
// happens here: a checkpoint that cannot finish now is tried again at a later commit, and the
// answer is always SQLITE_OK (anything else would reach the committing statement as its error).
int afterCommit(void*, sqlite3* connection, const char* database, int pages) {
    if (pages >= kRestartPages) {
        // Readers that always overlap leave the log no moment to start over by itself: the
        // checkpoint holds the writers back and waits a moment for the readers of now; readers
        // that begin meanwhile read the database, not the log.
        sqlite3_busy_handler(connection, waitBriefly, nullptr);
        sqlite3_wal_checkpoint_v2(connection, database, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        sqlite3_busy_timeout(connection, kBusyTimeoutMs); // the wait every connection has
    } else if (pages >= kCheckpointPages) {
        sqlite3_wal_checkpoint_v2(connection, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return SQLITE_OK;
}

} // namespace

void keepBounded(sqlite3* connection) {
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    // In place of SQLite's own checkpoint after each commit, which never waits for readers.
    sqlite3_wal_hook(connection, afterCommit, nullptr);
}

} // namespace sqlitewal
