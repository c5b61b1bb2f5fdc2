#pragma once

#include "platform/db/database.h"

#include <QByteArray>
#include <QSqlError>
#include <QString>
#include <functional>

struct pg_conn;
struct pg_result;

// The life of a Database's PostgreSQL connection, in one place:
//
//   Closed --open--> Ready --begin--> InTransaction --commit, rollback--> Ready
//                    |   ^                   |
//     session lost,  |   | opened again      | the commit's answer lost
//     cut or refused v   |                   v
//                    Lost <-- not learnt -- Learning --learnt--> Ready
//
// Nothing here waits on the server without end (platform/db/waits.h): connecting has libpq's
// timeout; every answer is awaited on the socket, and a server silent past kQuietMs is asked
// over a second connection whether it still works on the statement; a session found gone, or
// cut for its silence, leaves the connection Lost, and the next statement opens a new session.
//
// A transaction that wrote something ends by inserting a row of its own with a random key into
// commit_marks in the same round trip as its COMMIT. When the answer is lost, a new session ends
// the old one if it lingers (until it is gone its transaction might still commit) and looks for
// the row: there, the commit was stored; missing, it was not. After a crash the server may give
// a lost transaction's id to another one: the row is the witness, never the id.
class PgConnection {
public:
    enum class State {
        Closed,        // never opened, or closed for good: nothing reaches a server
        Lost,          // wanted but without a session: the last one was lost, cut or refused
        Ready,         // a session, outside any transaction
        InTransaction, // a session inside the transaction begin() began
        Learning,      // a commit's answer was lost: a new session asks whether it was stored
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
    // The last session was given up for the server's silence (not yet opened again).
    bool cutForSilence() const { return silentCut_; }

    // The session's own libpq connection, nullptr without one.
    pg_conn* native() const { return conn_; }

    // Sends with `send` (a PQsend… call on the session) and waits for its answer within bounds:
    // its result (the last of several statements), or nullptr with `error` set (the first that
    // failed). A lost
    // or silent session fails with an error without SQLSTATE (a lost connection, see
    // dialect::errorKind) and leaves the connection Lost.
    pg_result* exchange(const std::function<int(pg_conn*)>& send, const QString& what, QSqlError* error);

    // Transactions; commit marks only when the schema has their table (found at the open, or
    // made since: enableCommitMarks).
    bool begin(QSqlError* error);
    // Throws DbError: the commit refused (the transaction is rolled back), DbError(Lost) when it
    // was not stored, DbError(Unknown) naming `subject` when that could not be learnt.
    void commit(bool wrote, const QString& subject);
    void rollback();
    // The schema has the table commit_marks: from now on writing transactions leave marks. Marks
    // older than a day are cleared now (each desk's login) and after every so many commits that
    // left one.
    void enableCommitMarks();

private:
    void openSession();
    void dropSession();
    bool await(pg_conn* conn, int quietMs, bool askWhenQuiet);
    bool serverStillWorks();
    void cut(const QString& why, bool silent);
    bool prepareOnce(const char* name, const char* text, int parameters, QSqlError* error);
    bool commitOnce(bool withMark, qint64 mark, QSqlError* error);
    void learnCommit(qint64 mark, const QString& subject, const DbError& lost);
    void clearOldMarks();

    std::function<void()> sessionEnds_;
    ConnectionSettings settings_;
    State state_ = State::Closed;
    pg_conn* conn_ = nullptr;
    int pid_ = 0;        // the last session's server process
    QByteArray started_; // and when it started: a process id alone may be another's later
    QString cutBecause_; // why the session was given up, for the details
    bool silentCut_ = false;
    bool beginPrepared_ = false;
    bool markPrepared_ = false;
    bool marks_ = false;
    int marksLeft_ = 0; // since the last clearing
};

// A PostgreSQL failure: the server's message with its SQLSTATE, or libpq's own without one.
QSqlError postgresFailure(pg_conn* connection, const QString& what, pg_result* result);

// What kind of failure a PostgreSQL error is: a unique key (23505), a conflict with another
// connection (serialization failure, deadlock, lock_timeout), a lost session (libpq's own
// failures, which have no SQLSTATE; connection exceptions; the server shutting down; a session
// ended for idling in its transaction), or anything else.
DbError::Kind postgresErrorKind(const QSqlError& error);
