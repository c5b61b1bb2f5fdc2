// The questions a desk asks about its session over short connections to the very server the
// session is on: whether it still works on a statement that went silent, and whether a commit
// whose answer was lost was stored.

#include "platform/db/pgconnection.h"
#include "platform/db/waits.h"

#include <QDebug>
#include <QThread>
#include <libpq-fe.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using pgreach::Reach;
using pgreach::Verdict;
using pgreach::Wait;

namespace {

// The pause between tries to learn a lost commit's outcome grows to this.
constexpr int kLongestPauseMs = 1000;

struct Finish {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Side = std::unique_ptr<PGconn, Finish>;

struct Clear {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, Clear>;

// The one row that a select of `text` with `values` answers on `side` within `deadline`; null
// when it does not.
Result askRow(PGconn* side, const char* text, std::initializer_list<const char*> values, QDeadlineTimer deadline) {
    const std::vector<const char*> list(values);
    if (!PQsendQueryParams(side, text, int(list.size()), nullptr, list.data(), nullptr, nullptr, 0))
        return nullptr;
    Result first;
    for (;;) { // every result taken, so that the connection may be asked again
        if (pgreach::awaitAnswer(side, int(std::max<qint64>(deadline.remainingTime(), 0)), {}, deadline) !=
            Wait::Answered)
            return nullptr;
        Result result(PQgetResult(side));
        if (!result)
            break;
        if (!first)
            first = std::move(result);
    }
    if (!first || PQresultStatus(first.get()) != PGRES_TUPLES_OK || PQntuples(first.get()) != 1) {
        qWarning().noquote() << "a question about the session failed:" << pgreach::lastError(side);
        return nullptr;
    }
    return first;
}

} // namespace

// Asked when the session's server has been silent for a while, everything by `ceiling` (a
// commit's). Only a server that says the session no longer works on its statement, or that
// cannot be reached, proves the silence; a server that refuses the question lives, and is asked
// again after the next quiet spell.
Verdict PgConnection::askAfterSession(QDeadlineTimer ceiling) {
    lastRefusal_.clear();
    Reach reach = Reach::Unreachable;
    QString why;
    const Side side(pgreach::connectWithin(place_, settings_, {},
                                           std::min(QDeadlineTimer(dbwaits::kConnectSeconds * 1000), ceiling),
                                           &reach, &why));
    if (!side) {
        if (reach != Reach::Refused)
            return Verdict::Gone;
        lastRefusal_ = why;
        qWarning().noquote() << "the server refused a question about a silent session:" << why;
        return Verdict::Refused;
    }
    const QByteArray pid = QByteArray::number(session_.pid);
    const QByteArray query = QByteArray("select ") + pgreach::kServerIdentity +
                             ", (select state || '/' || coalesce(wait_event, '') from pg_stat_activity "
                             "where pid = $1 and (cast($2 as timestamptz) is null or "
                             "backend_start = cast($2 as timestamptz)))";
    const Result row =
        askRow(side.get(), query.constData(),
               {pid.constData(), session_.started.isEmpty() ? nullptr : session_.started.constData()},
               std::min(QDeadlineTimer(dbwaits::kQuestionMs), ceiling));
    // Working on it, or waiting for a lock (lock_timeout ends that); not when it waits for this
    // desk, to take its answer or to send the rest of what it began.
    const QByteArray activity = row ? QByteArray(PQgetvalue(row.get(), 0, 1)) : QByteArray();
    const bool works = row && server_ == PQgetvalue(row.get(), 0, 0) && activity.startsWith("active/") &&
                       activity != "active/ClientWrite" && activity != "active/ClientRead";
    return works ? Verdict::Works : Verdict::Gone;
}

void PgConnection::learnCommit(qint64 mark, const QString& subject, const DbError& lost) {
    qWarning().noquote() << "commit answer lost:" << lost.driverText();
    state_ = State::Learning;
    // Without a mark (the schema had no table for them yet) there is nothing to look for.
    const Outcome outcome = mark ? lookForMark(mark, QDeadlineTimer(dbwaits::kLearnCommitMs)) : Outcome::NotLearnt;
    state_ = State::Lost;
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

// Tries until `deadline`, each connection and question bounded by it: a restarting server answers
// after a few seconds.
PgConnection::Outcome PgConnection::lookForMark(qint64 mark, QDeadlineTimer deadline) {
    for (int pause = 0;; pause = std::clamp(pause * 2, 250, kLongestPauseMs)) {
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 0, pause)));
        if (deadline.hasExpired())
            return Outcome::NotLearnt;
        Reach reach = Reach::Unreachable;
        QString why;
        const Side side(pgreach::connectWithin(place_, settings_, options_, deadline, &reach, &why));
        if (!side) {
            qWarning().noquote() << "commit outcome not learnt yet:" << why;
            continue;
        }
        if (const std::optional<Outcome> outcome = askForMark(side.get(), mark, deadline))
            return *outcome;
    }
}

// Nothing when the server did not say (yet); NotLearnt when another server answers at the
// session's address: what it holds says nothing of the commit.
std::optional<PgConnection::Outcome> PgConnection::askForMark(PGconn* side, qint64 mark, QDeadlineTimer deadline) {
    // The old session may linger, its transaction open (the server has not noticed that the
    // network broke, or it holds the commit): it is ended first, since until it has gone its
    // transaction may still commit. A role may end its own sessions.
    const QByteArray pid = QByteArray::number(session_.pid),
                     wait = QByteArray::number(std::clamp<qint64>(deadline.remainingTime(), 1, dbwaits::kEndSessionMs));
    const QByteArray ending = QByteArray("select ") + pgreach::kServerIdentity +
                              ", (select bool_and(pg_terminate_backend(pid, cast($3 as bigint))) "
                              "from pg_stat_activity where pid = $1 and backend_start = cast($2 as timestamptz))";
    const Result ended =
        askRow(side, ending.constData(), {pid.constData(), session_.started.constData(), wait.constData()}, deadline);
    if (!ended)
        return std::nullopt;
    if (server_ != PQgetvalue(ended.get(), 0, 0)) {
        qWarning().noquote() << "another server answers where the session was:" << PQgetvalue(ended.get(), 0, 0);
        return Outcome::NotLearnt;
    }
    if (qstrcmp(PQgetvalue(ended.get(), 0, 1), "f") == 0)
        return std::nullopt; // it lingers still
    const QByteArray key = QByteArray::number(mark);
    const Result found =
        askRow(side, "select count(*) from commit_marks where mark = cast($1 as bigint)", {key.constData()}, deadline);
    if (!found)
        return std::nullopt;
    return qstrcmp(PQgetvalue(found.get(), 0, 0), "0") != 0 ? Outcome::Stored : Outcome::NotStored;
}
