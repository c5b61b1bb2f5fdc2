// Learning the outcome of a PostgreSQL commit whose answer was lost with its session: the
// server may have stored the transaction before the session went. The transaction's id, taken
// with its begin, tells it on a session opened again.

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDebug>

namespace {

// The pauses before each try, in milliseconds: a restarted server answers after a few seconds.
constexpr int kPauses[] = {0, 250, 500, 1000, 1500, 2000};

// How long the server may take to end a lingering session.
constexpr int kTerminateWaitMs = 2000;

enum class Status { Stored, NotStored, InProgress, Unknowable };

Status transactionStatus(Database& db, quint64 id) {
    Query q(db, QStringLiteral("select pg_xact_status(cast(:xid as xid8)) as s"));
    q.bind(QStringLiteral("xid"), QString::number(id)).exec();
    const QString status = q.next() ? q.text(QStringLiteral("s")) : QString();
    if (status == QLatin1StringView("committed"))
        return Status::Stored;
    if (status == QLatin1StringView("aborted"))
        return Status::NotStored;
    if (status == QLatin1StringView("in progress"))
        return Status::InProgress;
    return Status::Unknowable; // too old for the server to remember
}

// The old session may linger, still holding the transaction (the server has not noticed that
// the network broke): it is ended, so that the transaction is rolled back, unless it is no
// longer the one holding it. A role may end its own sessions.
void endLingeringSession(Database& db, int pid, quint64 id) {
    Query q(db, QStringLiteral("select pg_terminate_backend(pid, :wait) as ended from pg_stat_activity "
                               "where pid= :pid and backend_xid::text= :xid"));
    q.bindInt(QStringLiteral("wait"), kTerminateWaitMs)
        .bindInt(QStringLiteral("pid"), pid)
        .bind(QStringLiteral("xid"), QString::number(id & 0xffffffffu)) // the epoch is not part of it
        .exec();
}

} // namespace

void Database::settleLostCommit(const DbError& lost) {
    const quint64 id = transactionId_;
    const int pid = transactionPid_;
    const QString subject = subject_;
    qWarning().noquote() << "commit answer lost:" << lost.driverText();
    Status status = Status::Unknowable;
    for (const int pause : kPauses) {
        if (id == 0)
            break;
        appclock::wait(pause);
        try {
            reopenIfLost();
            status = transactionStatus(*this, id);
            if (status == Status::InProgress)
                endLingeringSession(*this, pid, id);
            else
                break;
        } catch (const DbError& e) {
            status = Status::Unknowable;
            if (e.kind() != DbError::Kind::Lost) {
                qWarning().noquote() << "commit outcome not learnt:" << e.details();
                break;
            }
        }
    }
    switch (status) {
    case Status::Stored:
        return;
    case Status::NotStored:
        throw DbError(lost.driverText(), lost.statement(), DbError::Kind::Lost);
    case Status::InProgress:
    case Status::Unknowable:
        break;
    }
    throw DbError(lost.driverText(), lost.statement(), DbError::Kind::Unknown, subject);
}
