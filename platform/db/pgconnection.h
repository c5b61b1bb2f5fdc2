#pragma once

#include "platform/db/database.h"
#include "platform/db/pgreach.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QString>
#include <functional>
#include <optional>

struct pg_conn;
struct pg_result;

// The most a statement waits for its answer, whatever the server says of it; its length and what
// it bounds name it in the details should it pass.
struct AnswerCeiling {
    QDeadlineTimer by{QDeadlineTimer::Forever};
    int ms = 0;
    const char* of = ""; // "the commit"
};

// The life of a Database's PostgreSQL connection, in one place:
//
//   Closed --open--> Ready --begin--> InTransaction --commit, rollback--> Ready
//                    |   ^                   |
//     session lost,  |   | opened again      | the commit's answer lost
//     cut or refused v   |                   v
//                    Lost <----------------- Learning (done, not done, or must be checked)
//
// Nothing here waits on the server without end (platform/db/waits.h): connecting has its bound
// for each address; every answer is awaited on the socket, and a server silent past kQuietMs is
// asked over a second connection whether it still works on the statement; a statement inside a
// transaction and a commit have ceilings of their own. A session found gone, or cut, leaves the
// connection Lost, and whatever statement comes next (a transaction's begin included) opens a new
// session, which ends the old one should it linger.
//
// Every commit goes out with a conditional insert of a row with a random key into commit_marks in
// the same round trip: the server inserts it when the transaction wrote something. When the
// commit's answer is lost, short connections to the very server the session was on (its address
// and port, the server's identity checked) end the old session if it lingers (until it is gone
// its transaction might still commit) and look for the row: there, the commit was stored;
// missing, it was not; another server, or none within kLearnCommitMs: it must be checked. After a
// crash the server may give a lost transaction's id to another one: the row is the witness.
class PgConnection {
public:
    enum class State {
        Closed,        // never opened, or closed for good: nothing reaches a server
        Lost,          // wanted but without a session: the last one was lost, cut or refused
        Ready,         // a session, outside any transaction
        InTransaction, // a session inside the transaction begin() began
        Learning,      // a commit's answer was lost: short connections ask whether it was stored
    };

    // `sessionEnds` runs before a session is let go of, so that what was prepared on it goes.
    explicit PgConnection(std::function<void()> sessionEnds);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // A new session with these settings, in place of any before. Throws DbError(Lost) when the
    // server cannot be reached (the connection stays wanted: Lost), DbError(OldServer) when it is
    // older than the program needs (Closed).
    void open(const ConnectionSettings& settings);
    void close();

    State state() const { return state_; }
    // The session is gone (its socket closed, the server ended it) or there is none while the
    // connection is wanted; the state turns Lost.
    bool lost();
    // The session was given up for the server's silence by the statement that ran last (a new
    // session clears it).
    bool cutForSilence() const { return silentCut_; }

    // The session's own libpq connection, nullptr without one.
    pg_conn* native() const { return conn_; }

    // Sends with `send` (a PQsend… call on the session) and waits for its answer within bounds:
    // `ceiling`, or by default inside a transaction the statement's (none outside: the server
    // bounds a read). Its result (the last of several statements), or nullptr with `error` set
    // (the first that failed). A lost, silent or cut session fails with an error without SQLSTATE
    // (a lost connection, see dialect::errorKind) and leaves the connection Lost.
    pg_result* exchange(const std::function<int(pg_conn*)>& send, const QString& what, QSqlError* error,
                        const AnswerCeiling& ceiling = {});

    // Transactions; commit marks only when the schema has their table (found at the open, or
    // made since: enableCommitMarks).
    bool begin(QSqlError* error);
    // Each statement of the open transaction may wait up to `ms` for its answer, in place of
    // dbwaits::kTransactionStatementMs (work that runs longer by nature).
    void allowStatementsUpTo(int ms) { statementMs_ = ms; }
    // Throws DbError: the commit refused (the transaction is rolled back), DbError(Lost) when it
    // was not stored, DbError(Unknown) naming `subject` when that could not be learnt.
    void commit(const QString& subject);
    void rollback();
    // The schema has the table commit_marks: from now on commits leave marks. Marks older than a
    // day are cleared now (each desk's login) and after every so many commits that may have left one.
    void enableCommitMarks();

private:
    // A server process's session: a process id alone may be another session's later.
    struct Session {
        int pid = 0;
        QByteArray started;
    };
    enum class Outcome { Stored, NotStored, NotLearnt };

    void openSession();
    void dropSession();
    void cut(const QString& why, bool silent);
    // Waits for the next result on the session within its bounds and `ceiling`; false when the
    // session was cut or broke, `error` saying why.
    bool awaitAnswer(const AnswerCeiling& ceiling, const QString& what, QSqlError* error);
    pgreach::Verdict askAfterSession(QDeadlineTimer ceiling);
    bool commitOnce(qint64 mark, QSqlError* error);
    void learnCommit(qint64 mark, const QString& subject, const DbError& lost);
    Outcome lookForMark(qint64 mark, QDeadlineTimer deadline);
    std::optional<Outcome> askForMark(pg_conn* side, qint64 mark, QDeadlineTimer deadline);
    void clearOldMarks();

    std::function<void()> sessionEnds_;
    ConnectionSettings settings_;
    QByteArray options_; // the session's settings, in its startup message
    State state_ = State::Closed;
    pg_conn* conn_ = nullptr;
    Session session_;        // the last session; kept when it goes, for a lost commit and the next open
    pgreach::Place place_;   // where it was
    QByteArray server_;      // which server that was (platform/db/pgconnection.cpp, kServerIdentity)
    QString cutBecause_;     // why the session was given up, for the details
    QString lastRefusal_;    // the server's refusal of the last question about the session, if it was refused
    bool silentCut_ = false;
    bool markPrepared_ = false;
    bool marks_ = false;
    int marksLeft_ = 0; // commits before the next clearing
    int statementMs_ = 0; // the ceiling of a statement of the open transaction
};

// A PostgreSQL failure: the server's message with its SQLSTATE, or libpq's own without one.
QSqlError postgresFailure(pg_conn* connection, const QString& what, pg_result* result);

// What kind of failure a PostgreSQL error is: a unique key (23505), a conflict with another
// connection (serialization failure, deadlock, lock_timeout), a statement the server cancelled
// (57014: statement_timeout), a lost session (libpq's own failures, which have no SQLSTATE;
// connection exceptions; the server shutting down; a session ended for idling in its
// transaction), or anything else.
DbError::Kind postgresErrorKind(const QSqlError& error);
