#pragma once

#include "platform/db/waits.h"

struct sqlite3;

// The write-ahead log of a SQLite file that several desks write all day. After each commit the
// log's pages are copied into the database (a checkpoint); a checkpoint copies only what no open
// read still needs. The log starts over from its beginning at a writer's begin once everything is
// copied and no read begun before the copy still runs; its file is cut back to kLogSizeLimit at
// that writer's commit. A read left open (a statement not reset) would keep the log from starting
// over at all: the program ends each statement's read with its transaction (Statement::endRead).
//
// Reads that always overlap (a desk running long lists back to back) leave no such moment: the
// log starts over only if the writers are held back until the reads running now, and those begun
// while the log is being copied, have ended - up to about twice the longest read. Holding them
// back at every commit would make each commit wait; so the restart is tried at marks of the log's
// size only: the first at kRestartPages, waiting up to kRestartWaitMs for the readers (enough for
// short reads); after it, each mark lies kPagesPerWaitMs pages further per ms the restart at the
// one before waited, and waits twice as long, up to kRestartWaitMaxMs. The marks are the same for
// every connection, so the desks together try once per mark, and the writers lose at most about
// 0.2 ms per page written (a top-up writes about ten). Reads of up to about 0.8 s back to back
// thus let the log start over by the fifth mark (19,000 pages, about 76 MB); longer reads that
// always overlap let it grow, 64 MB from mark to mark, until they leave a gap.
namespace sqlitewal {

// A checkpoint after each commit once the log holds this many pages (SQLite's own default).
constexpr int kCheckpointPages = 1000;
// The first mark at which the log is started over, readers waited for (about 16 MB of 4 KB pages).
constexpr int kRestartPages = 4000;
// The longest the restart waits for the readers at the first mark, and at any mark: well inside
// dbwaits::kLockMs, the most that the writers held back meanwhile wait.
constexpr int kRestartWaitMs = 100;
constexpr int kRestartWaitMaxMs = 1600;
// The log's growth from one mark to the next, per ms the restart at the one before waited.
constexpr int kPagesPerWaitMs = 10;
// The size the log's file is cut back to when it starts over after growing past it.
constexpr long long kLogSizeLimit = 16LL << 20;

// The longest wait of the restart due at a commit that took the log from `before` pages to
// `after`: that of the last mark passed, 0 when it passed none.
int restartWaitMs(long long before, long long after);

// Sets the connection's busy timeout and its checkpoints after each commit. WAL mode itself and
// the size limit are pragmas of the session (dialect::prepareSession).
void keepBounded(sqlite3* connection);

// The restarts this program's connections tried, and those of them that finished.
struct Restarts {
    long long tried = 0;
    long long finished = 0;
};
Restarts restarts();

} // namespace sqlitewal
