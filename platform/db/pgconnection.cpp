#include "platform/db/pgconnection.h"

#include "platform/clock.h"
#include "platform/db/waits.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>
#include <vector>

namespace {

// The pauses before each try to learn a lost commit's outcome, in milliseconds, within
// dbwaits::kLearnCommitMs: a restarted server answers after a few seconds.
constexpr int kLearnPauses[] = {0, 250, 500, 1000, 1500, 2000};

// How long the server may take to end a lingering session.
constexpr int kTerminateWaitMs = 2000;

// Commit marks are needed for seconds after their commit; they are cleared after a day, by every
// desk at its login and after every so many marks it left.
constexpr int kClearMarksEvery = 1000;

QByteArray number(long long n) {
    return QByteArray::number(n);
}

// What every session is set to from its start, in its startup message (no round trip): dates as
// the statements read them; the waits of platform/db/waits.h on the server's side; the cost of
// starting a parallel plan's workers, which takes the server a tenth of a second and more (at
// the default the planner splits a month's sums over workers that cost more than they save; a
// year's reads still go parallel); the schema a test works in; and libpq's PGOPTIONS.
QByteArray sessionOptions(const QString& schema) {
    using namespace dbwaits;
    // Given here, options replace libpq's PGOPTIONS: those come first, and the program's own win.
    QByteArray options = qgetenv("PGOPTIONS");
    options += " -c DateStyle=ISO -c parallel_setup_cost=10000 -c lock_timeout=" + number(kLockMs) +
               " -c idle_in_transaction_session_timeout=" + number(kIdleInTransactionMs) +
               " -c tcp_keepalives_idle=" + number(kKeepaliveIdleSeconds) +
               " -c tcp_keepalives_interval=" + number(kKeepaliveIntervalSeconds) +
               " -c tcp_keepalives_count=" + number(kKeepaliveCount) +
               " -c tcp_user_timeout=" + number(kTcpUserTimeoutMs);
    if (!schema.isEmpty()) // public holds the citext extension, which the database has once for all schemas
        options += " -c search_path=" + schema.toUtf8() + ",public";
    return options;
}

// Connects within dbwaits::kConnectSeconds for each address of the server, with the desk's TCP
// keepalives and user timeout. Never nullptr.
PGconn* connectTo(const ConnectionSettings& s, const QByteArray& options) {
    using namespace dbwaits;
    const QByteArray host = s.host.toUtf8(), port = s.port > 0 ? number(s.port) : QByteArray(),
                     dbname = s.databaseName.toUtf8(), user = s.user.toUtf8(),
                     timeout = number(kConnectSeconds), idle = number(kKeepaliveIdleSeconds),
                     interval = number(kKeepaliveIntervalSeconds), count = number(kKeepaliveCount),
                     userTimeout = number(kTcpUserTimeoutMs);
    const std::pair<const char*, const QByteArray*> given[] = {
        {"host", &host},
        {"port", &port},
        {"dbname", &dbname},
        {"user", &user},
        {"connect_timeout", &timeout},
        {"keepalives_idle", &idle},
        {"keepalives_interval", &interval},
        {"keepalives_count", &count},
        {"tcp_user_timeout", &userTimeout},
        {"options", &options},
    };
    std::vector<const char*> keys{"client_encoding", "application_name", "keepalives"};
    std::vector<const char*> values{"UTF8", "veloquant", "1"};
    for (const auto& [key, value] : given) {
        if (value->isEmpty())
            continue; // libpq's default (the environment, a local socket)
        keys.push_back(key);
        values.push_back(value->constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keys.data(), values.data(), 0);
}

enum class Wait { Answered, Broken, Silent };

// Waits until libpq holds the next result of what was sent to `conn` (non-blocking), sending
// what is left to send and reading what comes. Silent when nothing came for `quietMs` and
// `stillWorks` (when given) does not say the server works on it.
Wait awaitAnswer(PGconn* conn, int quietMs, const std::function<bool()>& stillWorks) {
    QDeadlineTimer quiet(quietMs);
    for (;;) {
        const int unsent = PQflush(conn);
        if (unsent < 0 || PQstatus(conn) != CONNECTION_OK)
            return Wait::Broken;
        if (unsent == 0 && !PQisBusy(conn))
            return Wait::Answered;
        pollfd socket{PQsocket(conn), short(POLLIN | (unsent ? POLLOUT : 0)), 0};
        if (socket.fd < 0)
            return Wait::Broken;
        const int ready = poll(&socket, 1, int(quiet.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Wait::Broken;
        if (ready == 0) {
            if (!stillWorks || !stillWorks())
                return Wait::Silent;
        } else if ((socket.revents & ~POLLOUT) && !PQconsumeInput(conn)) {
            return Wait::Broken;
        }
        quiet.setRemainingTime(quietMs);
    }
}

bool succeeded(const PGresult* result) {
    switch (PQresultStatus(result)) {
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_EMPTY_QUERY:
        return true;
    default:
        return false;
    }
}

QSqlError lostError(const QString& what, const QString& why) {
    return QSqlError(QStringLiteral("QPSQL: ") + what, why, QSqlError::ConnectionError);
}

} // namespace

QSqlError postgresFailure(pg_conn* connection, const QString& what, pg_result* result) {
    QString message = QString::fromUtf8(PQerrorMessage(connection));
    QString code;
    if (result) {
        code = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        if (!code.isEmpty())
            message += QStringLiteral("(%1)").arg(code);
    }
    return QSqlError(QStringLiteral("QPSQL: ") + what, message, QSqlError::StatementError, code);
}

PgConnection::PgConnection(std::function<void()> sessionEnds) : sessionEnds_(std::move(sessionEnds)) {}

PgConnection::~PgConnection() {
    close();
}

void PgConnection::open(const ConnectionSettings& settings) {
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (!settings.schema.isEmpty() && !plain.match(settings.schema).hasMatch())
        throw DbError(QStringLiteral("bad schema name %1").arg(settings.schema));
    settings_ = settings;
    openSession();
}

void PgConnection::close() {
    dropSession();
    state_ = State::Closed;
}

void PgConnection::dropSession() {
    if (conn_) {
        sessionEnds_();
        PQfinish(conn_);
        conn_ = nullptr;
    }
    markPrepared_ = false; // the session's identity (pid_, started_) stays: a lost commit asks after it
    if (state_ != State::Closed)
        state_ = State::Lost;
}

void PgConnection::openSession() {
    dropSession();
    state_ = State::Lost;
    cutBecause_.clear();
    silentCut_ = false;
    PGconn* conn = connectTo(settings_, sessionOptions(settings_.schema));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw DbError(why, {}, DbError::Kind::Lost);
    }
    if (PQserverVersion(conn) / 10000 < kLowestPostgresMajor) {
        const QString version = QString::fromUtf8(PQparameterStatus(conn, "server_version"));
        PQfinish(conn);
        state_ = State::Closed;
        throw DbError(QStringLiteral("PostgreSQL %1 is older than %2").arg(version).arg(kLowestPostgresMajor),
                      {}, DbError::Kind::OldServer, version);
    }
    PQsetnonblocking(conn, 1);
    conn_ = conn;
    pid_ = PQbackendPID(conn);
    state_ = State::Ready;
    // When the session started (later a process of the same id may be another session's), and
    // whether the schema has the commit marks yet.
    QByteArray ask = "select cast(backend_start as text), to_regclass('commit_marks') is not null "
                     "from pg_stat_activity where pid = pg_backend_pid()";
    if (!settings_.schema.isEmpty())
        ask.prepend("create schema if not exists " + settings_.schema.toUtf8() + ";");
    QSqlError error;
    PGresult* result = exchange([&ask](PGconn* c) { return PQsendQuery(c, ask.constData()); },
                                QStringLiteral("Unable to open"), &error);
    if (!result) {
        dropSession();
        throw DbError(error.text(), QString::fromUtf8(ask), DbError::Kind::Lost);
    }
    const bool read = PQntuples(result) == 1;
    started_ = read ? QByteArray(PQgetvalue(result, 0, 0)) : QByteArray();
    marks_ = read && qstrcmp(PQgetvalue(result, 0, 1), "t") == 0;
    PQclear(result);
}

bool PgConnection::lost() {
    if (conn_ && PQstatus(conn_) == CONNECTION_BAD)
        dropSession();
    return state_ == State::Lost;
}

void PgConnection::cut(const QString& why, bool silent) {
    cutBecause_ = why;
    silentCut_ = silent;
    qWarning().noquote() << "database connection given up:" << why;
    dropSession();
}

// Asked over a second, short connection when the session's server has been silent for a while.
bool PgConnection::serverStillWorks() {
    PGconn* side = connectTo(settings_, {});
    bool works = false;
    const QByteArray pid = number(pid_);
    const char* values[] = {pid.constData(), started_.constData()};
    if (PQstatus(side) == CONNECTION_OK && PQsetnonblocking(side, 1) == 0 &&
        PQsendQueryParams(side,
                          "select state, wait_event from pg_stat_activity "
                          "where pid = $1 and backend_start = cast($2 as timestamptz)",
                          2, nullptr, values, nullptr, nullptr, 0) &&
        awaitAnswer(side, dbwaits::kQuestionMs, {}) == Wait::Answered) {
        PGresult* result = PQgetResult(side);
        // Working on it, or waiting for a lock (lock_timeout ends that); not when it waits for
        // this desk to take its answer.
        works = result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 &&
                qstrcmp(PQgetvalue(result, 0, 0), "active") == 0 &&
                qstrcmp(PQgetvalue(result, 0, 1), "ClientWrite") != 0;
        PQclear(result);
    }
    PQfinish(side);
    return works;
}

PGresult* PgConnection::exchange(const std::function<int(PGconn*)>& send, const QString& what,
                                 QSqlError* error) {
    if (!conn_ || lost()) {
        *error = lostError(what, cutBecause_.isEmpty() ? QStringLiteral("no connection to the server")
                                                       : cutBecause_);
        return nullptr;
    }
    // Questions asked while learning a commit's outcome wait briefly and ask no one else.
    const bool learning = state_ == State::Learning;
    const std::function<bool()> stillWorks = [this] { return serverStillWorks(); };
    PGresult* kept = nullptr;
    bool sent = send(conn_) != 0;
    while (sent) {
        const Wait wait = awaitAnswer(conn_, learning ? dbwaits::kQuestionMs : dbwaits::kQuietMs,
                                      learning ? std::function<bool()>() : stillWorks);
        if (wait != Wait::Answered) {
            PQclear(kept);
            const QString why = wait == Wait::Silent
                                    ? QStringLiteral("the server did not answer for %1 s")
                                          .arg((learning ? dbwaits::kQuestionMs : dbwaits::kQuietMs) / 1000)
                                    : QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
            cut(why, wait == Wait::Silent);
            *error = lostError(what, why);
            return nullptr;
        }
        PGresult* result = PQgetResult(conn_);
        if (!result)
            break;
        if (!kept || succeeded(kept)) // the last result, unless one before it failed
            std::swap(kept, result);
        PQclear(result);
    }
    if (kept && succeeded(kept))
        return kept;
    // Nothing came back, or a failure: a failure without SQLSTATE is libpq's own (the session was
    // lost); a server's failure may have ended the session too (an administrator, a timeout).
    *error = postgresFailure(conn_, what, kept);
    PQclear(kept);
    lost();
    return nullptr;
}

bool PgConnection::prepareOnce(const char* name, const char* text, int parameters, QSqlError* error) {
    PGresult* result = exchange([&](PGconn* c) { return PQsendPrepare(c, name, text, parameters, nullptr); },
                                QStringLiteral("Unable to prepare statement"), error);
    PQclear(result);
    return result != nullptr;
}

bool PgConnection::begin(QSqlError* error) {
    PGresult* result = exchange([](PGconn* c) { return PQsendQuery(c, "begin"); },
                                QStringLiteral("Unable to begin transaction"), error);
    if (!result)
        return false;
    PQclear(result);
    state_ = State::InTransaction;
    return true;
}

void PgConnection::rollback() {
    if (state_ != State::InTransaction)
        return;
    QSqlError ignored;
    PQclear(
        exchange([](PGconn* c) { return PQsendQuery(c, "rollback"); }, QStringLiteral("rollback"), &ignored));
    if (state_ == State::InTransaction)
        state_ = State::Ready;
}

// The commit, with the transaction's mark inserted in the same round trip.
bool PgConnection::commitOnce(bool withMark, qint64 mark, QSqlError* error) {
    const QString what = QStringLiteral("Unable to commit transaction");
    if (!withMark) {
        PGresult* result = exchange([](PGconn* c) { return PQsendQuery(c, "commit"); }, what, error);
        // A transaction that failed on the server ends in a rollback, told as a success.
        const bool committed = result && qstrcmp(PQcmdStatus(result), "COMMIT") == 0;
        if (result && !committed)
            *error = QSqlError(what, QStringLiteral("transaction rolled back"), QSqlError::TransactionError,
                               QStringLiteral("25P02"));
        PQclear(result);
        return committed;
    }
    const QByteArray key = number(mark);
    const char* values[] = {key.constData()};
    PGconn* c = conn_;
    if (!(PQenterPipelineMode(c) && PQsendQueryPrepared(c, "vq_mark", 1, values, nullptr, nullptr, 0) &&
          PQsendQueryParams(c, "commit", 0, nullptr, nullptr, nullptr, nullptr, 0) && PQpipelineSync(c))) {
        *error = lostError(what, QString::fromUtf8(PQerrorMessage(c)).trimmed());
        dropSession();
        return false;
    }
    // Each of the two statements ends its results with a null; the sync's result ends the round.
    PGresult* failed = nullptr;
    bool committed = false;
    for (int ends = 0;;) {
        const Wait wait = awaitAnswer(c, dbwaits::kQuietMs, [this] { return serverStillWorks(); });
        if (wait != Wait::Answered) {
            PQclear(failed);
            cut(wait == Wait::Silent ? QStringLiteral("the server did not answer the commit for %1 s")
                                           .arg(dbwaits::kQuietMs / 1000)
                                     : QString::fromUtf8(PQerrorMessage(c)).trimmed(),
                wait == Wait::Silent);
            *error = lostError(what, cutBecause_);
            return false;
        }
        PGresult* result = PQgetResult(c);
        if (!result) {
            if (++ends > 2 || PQstatus(c) != CONNECTION_OK)
                break; // nothing more will come
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            PQexitPipelineMode(c);
            if (!committed && !failed)
                *error = QSqlError(what, QStringLiteral("transaction rolled back"),
                                   QSqlError::TransactionError, QStringLiteral("25P02"));
            else if (!committed)
                *error = postgresFailure(c, what, failed);
            PQclear(failed);
            return committed;
        }
        if (status == PGRES_COMMAND_OK && qstrcmp(PQcmdStatus(result), "COMMIT") == 0)
            committed = true;
        else if (status == PGRES_FATAL_ERROR && !failed)
            std::swap(failed, result);
        PQclear(result);
    }
    // The session went before the round ended.
    *error = lostError(what, QString::fromUtf8(PQerrorMessage(c)).trimmed());
    PQclear(failed);
    dropSession();
    return false;
}

void PgConnection::commit(bool wrote, const QString& subject) {
    const bool withMark = wrote && marks_;
    const qint64 mark = withMark ? qint64(QRandomGenerator::system()->generate64() >> 1) : 0;
    QSqlError error;
    // The mark's statement is prepared once a session, before the commit goes out: a session
    // lost meanwhile took the transaction with it, unstored.
    if (withMark && !markPrepared_) {
        markPrepared_ = prepareOnce("vq_mark", "insert into commit_marks (mark) values ($1)", 1, &error);
        if (!markPrepared_) {
            const DbError failed(error.text(), QStringLiteral("commit"), postgresErrorKind(error));
            rollback();
            throw failed;
        }
    }
    if (commitOnce(withMark, mark, &error)) {
        state_ = State::Ready;
        if (withMark && ++marksLeft_ >= kClearMarksEvery)
            clearOldMarks();
        return;
    }
    const DbError failed(error.text(), QStringLiteral("commit"), postgresErrorKind(error));
    if (failed.kind() != DbError::Kind::Lost) {
        rollback();
        throw failed;
    }
    if (!wrote) // it only read: nothing was to be stored
        return;
    learnCommit(mark, subject, failed);
}

void PgConnection::learnCommit(qint64 mark, const QString& subject, const DbError& lost) {
    qWarning().noquote() << "commit answer lost:" << lost.driverText();
    const QByteArray oldPid = number(pid_);
    const QByteArray oldStart = started_;
    const QByteArray key = number(mark);
    enum class Outcome { Stored, NotStored, NotLearnt } outcome = Outcome::NotLearnt;
    const QDeadlineTimer until(dbwaits::kLearnCommitMs);
    for (const int pause : kLearnPauses) {
        if (mark == 0 || until.hasExpired())
            break; // without a mark there is nothing to look for
        appclock::wait(pause);
        QSqlError error;
        try {
            openSession();
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Lost)
                break;
            continue;
        }
        state_ = State::Learning;
        // The old session may linger, its transaction open (the server has not noticed that the
        // network broke): it is ended first, since until it has gone its transaction may still
        // commit. A role may end its own sessions.
        const QByteArray wait = number(kTerminateWaitMs);
        const char* session[] = {oldPid.constData(), oldStart.constData(), wait.constData()};
        PGresult* ended = exchange(
            [&session](PGconn* c) {
                return PQsendQueryParams(
                    c,
                    "select pg_terminate_backend(pid, cast($3 as bigint)) from pg_stat_activity "
                    "where pid = $1 and backend_start = cast($2 as timestamptz)",
                    3, nullptr, session, nullptr, nullptr, 0);
            },
            QStringLiteral("Unable to end the old session"), &error);
        const bool lingers = !ended || (PQntuples(ended) == 1 && qstrcmp(PQgetvalue(ended, 0, 0), "t") != 0);
        PQclear(ended);
        if (lingers) {
            if (conn_)
                qWarning().noquote() << "commit outcome not learnt yet:" << error.text();
            continue;
        }
        const char* marked[] = {key.constData()};
        PGresult* found = exchange(
            [&marked](PGconn* c) {
                return PQsendQueryParams(c, "select count(*) from commit_marks where mark = $1", 1, nullptr,
                                         marked, nullptr, nullptr, 0);
            },
            QStringLiteral("Unable to look for the commit mark"), &error);
        if (found) {
            outcome = qstrcmp(PQgetvalue(found, 0, 0), "0") != 0 ? Outcome::Stored : Outcome::NotStored;
            PQclear(found);
            break;
        }
        qWarning().noquote() << "commit outcome not learnt yet:" << error.text();
    }
    state_ = conn_ ? State::Ready : State::Lost;
    switch (outcome) {
    case Outcome::Stored:
        return;
    case Outcome::NotStored:
        throw DbError(lost.driverText(), lost.statement(), DbError::Kind::Lost);
    case Outcome::NotLearnt:
        break;
    }
    throw DbError(lost.driverText(), lost.statement(), DbError::Kind::Unknown, subject);
}

void PgConnection::enableCommitMarks() {
    marks_ = true;
    clearOldMarks();
}

// Outside any transaction; a failure is of no consequence (the next clearing takes them).
void PgConnection::clearOldMarks() {
    marksLeft_ = 0;
    QSqlError ignored;
    PQclear(exchange(
        [](PGconn* c) {
            return PQsendQuery(c, "delete from commit_marks where made < localtimestamp - interval '1 day'");
        },
        QStringLiteral("Unable to clear old commit marks"), &ignored));
}

DbError::Kind postgresErrorKind(const QSqlError& error) {
    const QString state = error.nativeErrorCode();
    if (state == QLatin1StringView("23505"))
        return DbError::Kind::Duplicate;
    if (state == QLatin1StringView("40001") || state == QLatin1StringView("40P01") ||
        state == QLatin1StringView("55P03"))
        return DbError::Kind::Conflict;
    // Without SQLSTATE the failure is libpq's own: the connection broke, the server went silent.
    // 08…: connection exceptions; 57P01–57P03: the server shuts down, crashed or starts; 25P03: the
    // session was ended for idling inside its transaction.
    if (state.isEmpty() || state.startsWith(QLatin1StringView("08")) || state == QLatin1StringView("57P01") ||
        state == QLatin1StringView("57P02") || state == QLatin1StringView("57P03") ||
        state == QLatin1StringView("25P03") || error.type() == QSqlError::ConnectionError)
        return DbError::Kind::Lost;
    return DbError::Kind::Failed;
}
