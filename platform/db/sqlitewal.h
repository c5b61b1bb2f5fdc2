#pragma once

struct sqlite3;

// The write-ahead log of a SQLite file that several desks write all day. After each commit the
// log's pages are copied into the database (a checkpoint), and the log starts over from its
// beginning once every reader has left the part copied. A checkpoint copies only what no open
// read still needs, so a read left open (a statement not reset) or reads that always overlap
// would let the log grow without end: the program ends each statement's read with its
// transaction (Statement::endRead), and a log grown past kRestartPages is started over at the
// next commit, the writers held back while the readers of that moment finish (a short wait;
// tried again at the next commit when they do not).
namespace sqlitewal {

// How long a statement waits for another connection's lock before it fails as a conflict.
constexpr int kBusyTimeoutMs = 5000;
// A checkpoint after each commit once the log holds this many pages (SQLite's own default).
constexpr int kCheckpointPages = 1000;
// The log started over, readers waited for, past this many pages (about 16 MB of 4 KB pages).
constexpr int kRestartPages = 4000;
// The longest a commit waits for the readers when it starts the log over.
constexpr int kRestartWaitMs = 100;
// The size the log's file is cut back to when it starts over after growing past it.
constexpr long long kLogSizeLimit = 16LL << 20;

// Sets the connection's busy timeout and its checkpoints after each commit. WAL mode itself and
// the size limit are pragmas of the session (dialect::prepareSession).
void keepBounded(sqlite3* connection);

} // namespace sqlitewal
