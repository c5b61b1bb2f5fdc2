#pragma once

// How long a desk waits on its database, in one place: every wait ends within these bounds and
// the operator is told what happened (the README names them too).
namespace dbwaits {

// Another desk holds what a statement needs: SQLite's busy wait and PostgreSQL's lock_timeout
// alike; then DbError(Conflict).
constexpr int kLockMs = 5000;

// PostgreSQL: one attempt to connect, for each address of the server (libpq's connect_timeout);
// looking up the server's host names, all together.
constexpr int kConnectSeconds = 5;

// PostgreSQL: no byte from the server for this long while a statement waits for its answer.
// A second, short connection to the same server then asks whether it still works on the
// statement; when it says it does not, or cannot be reached within kConnectSeconds, the
// connection counts as lost. A server that refuses the question (too many clients, starting up)
// lives, and is asked again after the next quiet spell, up to kRefusedMs. An answer that came
// while the question was out is taken. A read outside a transaction (a list, a report) that the
// server works on runs to its end however long, unless every question is refused (kRefusedMs):
// a server process that stands still (stopped, or blocked in the kernel by a hung disk) counts as
// working, and the desk waits as long as it stands still. A statement inside a transaction has
// a ceiling (kTransactionStatementMs).
constexpr int kQuietMs = 10000;

// PostgreSQL: what the short connection of the question above may wait for its answer.
constexpr int kQuestionMs = 5000;

// PostgreSQL: how long a statement may go without a byte from the server while every question
// about it is refused: a refusal proves that the server lives, not that it works on the
// statement (the desk's own session may be the one stuck). Well beyond the longest list of a
// year's data on a loaded server; then the session is given up as silent, and the operator reads
// 与数据库服务器的连接中断…: on a full server a longer report is cut so, and runs on at the server,
// its connection taken, until it ends.
constexpr int kRefusedMs = 60000;

// PostgreSQL: the most a statement inside a transaction (every money operation, every save) may
// wait for its answer, whatever the server says of it: a server process that stands still counts
// as working, and its own statement_timeout cannot act. Then the session is given up, and the
// operator reads 与数据库服务器的连接中断，本次操作没有完成… (its transaction never committed). Well
// beyond the lock waits a statement meets (kLockMs each) and the longest statement inside a
// transaction over a year's data (about 1 s: the system initialisation, bench_initialisation);
// work that waits longer by nature has its own (kSchemaStatementMs).
constexpr int kTransactionStatementMs = 30000;

// PostgreSQL: the most a commit may take, whatever the server says of it (a synchronous standby
// gone away keeps it waiting), every question about it within however slow the server's new
// connections are; then the session is ended and the outcome learnt as when the commit's answer
// is lost.
constexpr int kCommitMs = 30000;

// PostgreSQL: how long the desk keeps trying to learn whether a commit whose answer was lost was
// stored (a restarting server answers after a few seconds), every connection and question of it
// within; then the outcome must be checked.
constexpr int kLearnCommitMs = 10000;

// PostgreSQL: how long the server may take to end a session the desk left behind (cut for its
// silence, or holding a commit whose answer was lost), so that its locks and its transaction go
// before the desk goes on.
constexpr int kEndSessionMs = 2000;

// PostgreSQL: how long a desk at its login waits for the schema's lock while another desk applies
// a step of the schema (the first login after an upgrade, or of a new database).
constexpr int kSchemaWorkMs = 60000;

// PostgreSQL: the ceiling of each statement of schema work, in place of kTransactionStatementMs:
// the wait for the schema's lock takes up to kSchemaWorkMs at the server.
constexpr int kSchemaStatementMs = kSchemaWorkMs + kTransactionStatementMs;

// TCP keepalives on both ends of a PostgreSQL connection: the first probe after 5 s of silence,
// one every 2 s, dead after 3 unanswered (about 11 s); and data left unacknowledged for 15 s.
// The server ends a session whose desk went away (a pulled cable, a dead computer) as soon, and
// frees its locks.
constexpr int kKeepaliveIdleSeconds = 5;
constexpr int kKeepaliveIntervalSeconds = 2;
constexpr int kKeepaliveCount = 3;
constexpr int kTcpUserTimeoutMs = 15000;

// PostgreSQL: a session idle inside a transaction this long is ended by the server, its locks
// freed. No transaction of the program waits for the operator.
constexpr int kIdleInTransactionMs = 20000;

} // namespace dbwaits
