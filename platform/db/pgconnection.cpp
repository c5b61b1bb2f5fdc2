#include "platform/db/pgconnection.h"

#include "platform/db/waits.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <libpq-fe.h>

using pgreach::Wait;

namespace {

// Commit marks are needed for seconds after their commit; they are cleared after a day, by every
// desk at its login and after every so many commits.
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

// query_canceled: the server's statement_timeout, or an administrator's cancel (the program
// cancels none of its own statements).
constexpr QLatin1StringView kCancelled("57014");

QSqlError lostError(const QString& what, const QString& why) {
    return QSqlError(what, why, QSqlError::ConnectionError);
}

QSqlError rolledBackError(const QString& what) {
    return QSqlError(what, QStringLiteral("transaction rolled back"), QSqlError::TransactionError,
                     QStringLiteral("25P02"));
}

// Why a statement was given up: its ceiling passed, questions about it refused, or silence.
QString silenceText(const AnswerCeiling& ceiling, const QString& lastRefusal) {
    using namespace dbwaits;
    if (ceiling.by.hasExpired())
        return QStringLiteral("the server did not finish %1 within %2 s")
            .arg(QLatin1StringView(ceiling.of))
            .arg(ceiling.ms / 1000);
    if (!lastRefusal.isEmpty())
        return QStringLiteral("the server sent nothing for %1 s and refused every question about the session "
                              "(the last: %2)")
            .arg(kRefusedMs / 1000)
            .arg(lastRefusal);
    return QStringLiteral("the server did not answer for %1 s and was not found working on the statement")
        .arg(kQuietMs / 1000);
}

} // namespace

QSqlError postgresFailure(pg_conn* connection, const QString& what, pg_result* result) {
    QString message = pgreach::lastError(connection);
    QString code;
    if (result) {
        code = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        if (!code.isEmpty())
            message += QStringLiteral("(%1)").arg(code);
        // The server's words are in its own language: the limit is named for the administrator.
        if (code == kCancelled)
            message += QStringLiteral(" The server cancelled the statement at the time limit its "
                                      "statement_timeout sets (or an administrator cancelled it).");
    }
    return QSqlError(what, message, QSqlError::StatementError, code);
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
    options_ = sessionOptions(settings.schema);
    openSession();
}

void PgConnection::close() {
    dropSession();
    session_ = {}; // it ended with its connection: nothing lingers
    state_ = State::Closed;
}

void PgConnection::dropSession() {
    if (conn_) {
        sessionEnds_();
        PQfinish(conn_);
        conn_ = nullptr;
    }
    markPrepared_ = false; // the session's identity and place stay: a lost commit asks after them
    if (state_ != State::Closed)
        state_ = State::Lost;
}

void PgConnection::openSession() {
    // The last session is ended should it linger (cut for its silence, its network broken); one
    // still open here ends with its connection.
    const Session old = conn_ ? Session{} : session_;
    dropSession();
    state_ = State::Lost;
    cutBecause_.clear();
    lastRefusal_.clear();
    silentCut_ = false;
    const pgreach::Hosts hosts =
        pgreach::resolve(settings_.host, QDeadlineTimer(dbwaits::kConnectSeconds * 1000)); // throws
    PGconn* conn = pgreach::openSession(settings_, hosts, options_);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString why = pgreach::lastError(conn);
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
    session_ = {PQbackendPID(conn), {}};
    place_ = pgreach::placeOf(conn);
    state_ = State::Ready;
    QSqlError error;
    if (!settings_.schema.isEmpty()) {
        const QByteArray create = "create schema if not exists " + settings_.schema.toUtf8();
        PQclear(exchange([&create](PGconn* c) { return PQsendQuery(c, create.constData()); },
                         QStringLiteral("Unable to open"), &error));
    }
    // When the session started, which server it is on, whether the schema has the commit marks
    // yet; and the last session ended, should it linger on this server holding its locks.
    const QByteArray ask = QByteArray("select cast(backend_start as text), to_regclass('commit_marks') is not null, ") +
                           pgreach::kServerIdentity +
                           ", (select count(*) filter (where pg_terminate_backend(o.pid, cast($3 as bigint))) "
                           "from pg_stat_activity o where o.pid = $1 and o.backend_start = cast($2 as timestamptz)) "
                           "from pg_stat_activity where pid = pg_backend_pid()";
    const QByteArray oldPid = number(old.pid), wait = number(dbwaits::kEndSessionMs);
    const char* values[] = {oldPid.constData(), old.started.isEmpty() ? nullptr : old.started.constData(),
                            wait.constData()};
    PGresult* result = error.isValid() ? nullptr
                                       : exchange(
                                             [&](PGconn* c) {
                                                 return PQsendQueryParams(c, ask.constData(), 3, nullptr, values,
                                                                          nullptr, nullptr, 0);
                                             },
                                             QStringLiteral("Unable to open"), &error);
    if (!result || PQntuples(result) != 1) {
        PQclear(result);
        dropSession();
        session_ = old; // still to be ended, should it linger
        throw DbError(error.text(), QString::fromUtf8(ask), DbError::Kind::Lost);
    }
    session_.started = PQgetvalue(result, 0, 0);
    marks_ = qstrcmp(PQgetvalue(result, 0, 1), "t") == 0;
    server_ = PQgetvalue(result, 0, 2);
    if (qstrcmp(PQgetvalue(result, 0, 3), "0") != 0)
        qWarning().noquote() << "the last session lingered on the server and was ended:" << old.pid;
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

bool PgConnection::awaitAnswer(const AnswerCeiling& ceiling, const QString& what, QSqlError* error) {
    const Wait wait = pgreach::awaitAnswer(
        conn_, dbwaits::kQuietMs, [this](QDeadlineTimer by) { return askAfterSession(by); }, ceiling.by);
    if (wait == Wait::Answered)
        return true;
    const bool silent = wait == Wait::Silent;
    cut(silent ? silenceText(ceiling, lastRefusal_) : pgreach::lastError(conn_), silent);
    *error = lostError(what, cutBecause_);
    return false;
}

PGresult* PgConnection::exchange(const std::function<int(PGconn*)>& send, const QString& what,
                                 QSqlError* error, const AnswerCeiling& ceiling) {
    if (!conn_ || lost()) {
        *error = lostError(what, cutBecause_.isEmpty() ? QStringLiteral("no connection to the server")
                                                       : cutBecause_);
        return nullptr;
    }
    // A transaction's statement is bounded even while the server says it works on it: its
    // process may stand still, and the operation waits for it.
    const AnswerCeiling bound =
        ceiling.by.isForever() && state_ == State::InTransaction
            ? AnswerCeiling{QDeadlineTimer(statementMs_), statementMs_, "a statement of the transaction"}
            : ceiling;
    PGresult* kept = nullptr;
    bool sent = send(conn_) != 0;
    while (sent) {
        if (!awaitAnswer(bound, what, error)) {
            PQclear(kept);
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
    if (postgresErrorKind(*error) == DbError::Kind::Lost)
        dropSession();
    else
        lost();
    return nullptr;
}

bool PgConnection::begin(QSqlError* error) {
    PGresult* result = exchange([](PGconn* c) { return PQsendQuery(c, "begin"); },
                                QStringLiteral("Unable to begin transaction"), error);
    if (!result)
        return false;
    PQclear(result);
    state_ = State::InTransaction;
    statementMs_ = dbwaits::kTransactionStatementMs;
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

// The commit, with the transaction's mark inserted in the same round trip when `mark` is not 0,
// within the commit's ceiling.
bool PgConnection::commitOnce(qint64 mark, QSqlError* error) {
    const QString what = QStringLiteral("Unable to commit transaction");
    const AnswerCeiling ceiling{QDeadlineTimer(dbwaits::kCommitMs), dbwaits::kCommitMs, "the commit"};
    if (mark == 0) {
        PGresult* result =
            exchange([](PGconn* c) { return PQsendQuery(c, "commit"); }, what, error, ceiling);
        // A transaction that failed on the server ends in a rollback, told as a success.
        const bool committed = result && qstrcmp(PQcmdStatus(result), "COMMIT") == 0;
        if (result && !committed)
            *error = rolledBackError(what);
        PQclear(result);
        return committed;
    }
    const QByteArray key = number(mark);
    const char* values[] = {key.constData()};
    PGconn* c = conn_;
    if (!(PQenterPipelineMode(c) && PQsendQueryPrepared(c, "vq_mark", 1, values, nullptr, nullptr, 0) &&
          PQsendQueryParams(c, "commit", 0, nullptr, nullptr, nullptr, nullptr, 0) && PQpipelineSync(c))) {
        *error = lostError(what, pgreach::lastError(c));
        dropSession();
        return false;
    }
    // Each of the two statements ends its results with a null; the sync's result ends the round.
    PGresult* failed = nullptr;
    bool committed = false;
    for (int ends = 0;;) {
        if (!awaitAnswer(ceiling, what, error)) {
            PQclear(failed);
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
            if (!committed)
                *error = failed ? postgresFailure(c, what, failed) : rolledBackError(what);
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
    *error = lostError(what, pgreach::lastError(c));
    PQclear(failed);
    dropSession();
    return false;
}

void PgConnection::commit(const QString& subject) {
    QSqlError error;
    // The mark's statement is prepared once a session, before the commit goes out: a session
    // lost meanwhile took the transaction with it, unstored. The server inserts the mark only
    // when the transaction has written something (it has a transaction id then).
    if (marks_ && !markPrepared_) {
        PQclear(exchange(
            [](PGconn* c) {
                return PQsendPrepare(c, "vq_mark",
                                     "insert into commit_marks (mark) select cast($1 as bigint) "
                                     "where pg_current_xact_id_if_assigned() is not null",
                                     1, nullptr);
            },
            QStringLiteral("Unable to prepare statement"), &error));
        markPrepared_ = !error.isValid();
        if (!markPrepared_) {
            const DbError failed(error.text(), QStringLiteral("commit"), postgresErrorKind(error));
            rollback();
            throw failed;
        }
    }
    const qint64 mark = marks_ ? qint64(QRandomGenerator::system()->generate64() >> 1) | 1 : 0;
    if (commitOnce(mark, &error)) {
        state_ = State::Ready;
        if (marks_ && ++marksLeft_ >= kClearMarksEvery)
            clearOldMarks();
        return;
    }
    const DbError failed(error.text(), QStringLiteral("commit"), postgresErrorKind(error));
    if (failed.kind() != DbError::Kind::Lost) {
        rollback();
        throw failed;
    }
    learnCommit(mark, subject, failed);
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
    if (state == kCancelled)
        return DbError::Kind::TimedOut;
    // Without SQLSTATE the failure is libpq's own: the connection broke, the server went silent.
    // 08…: connection exceptions; 57P01–57P03: the server shuts down, crashed or starts; 25P03: the
    // session was ended for idling inside its transaction.
    if (state.isEmpty() || state.startsWith(QLatin1StringView("08")) || state == QLatin1StringView("57P01") ||
        state == QLatin1StringView("57P02") || state == QLatin1StringView("57P03") ||
        state == QLatin1StringView("25P03") || error.type() == QSqlError::ConnectionError)
        return DbError::Kind::Lost;
    return DbError::Kind::Failed;
}
