#pragma once

#include "platform/db/database.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <functional>

struct pg_conn;

// How a desk reaches its PostgreSQL server, every wait bounded (platform/db/waits.h): the server
// box's names resolved, the desk's session opened, a short connection to the very server a
// session is on, and the wait for an answer on a non-blocking connection.
namespace pgreach {

// The server box as libpq's lists: each host name resolved to its addresses (one entry for each),
// addresses and socket folders as given. Empty lists: libpq's defaults (the environment, a local
// socket).
struct Hosts {
    QByteArray host;
    QByteArray hostaddr;
};

// Names are looked up within `deadline`, on a thread of their own (the system's resolver has no
// bound). Throws DbError(Lost) when none of the box's entries can be reached by address.
Hosts resolve(const QString& box, QDeadlineTimer deadline);

// Where a session is: its server's address and port as the session had them, so that a later
// connection reaches that very server, not another one the box names.
struct Place {
    QByteArray host;     // as named: libpq finds the password under it
    QByteArray hostaddr; // the address connected to; empty for a local socket
    QByteArray port;
};

// Which server answers, as an expression of a select: the cluster's own identifier and its
// timeline, so that a promoted standby (the same identifier) is another server.
inline constexpr const char* kServerIdentity =
    "(select cast(system_identifier as text) from pg_control_system()) || '/' || "
    "left(pg_walfile_name(pg_current_wal_lsn()), 8)";

// The desk's session: each address tried in turn within dbwaits::kConnectSeconds, a standby
// passed over; the session's options in its startup message. Never nullptr.
pg_conn* openSession(const ConnectionSettings& settings, const Hosts& hosts, const QByteArray& options);

// Where the connected session `conn` is.
Place placeOf(pg_conn* conn);

// How a short connection ended.
enum class Reach {
    Connected,
    Refused,     // the server answered, refusing (too many clients, starting up, authentication): it lives
    Unreachable, // no answer within the deadline, or no server there
};

// A short connection to the server at `place`, non-blocking, within `deadline`, with the
// session `options`; nullptr unless Connected, `why` then saying what happened.
pg_conn* connectWithin(const Place& place, const ConnectionSettings& settings, const QByteArray& options,
                       QDeadlineTimer deadline, Reach* reach, QString* why);

// What the server said of a session asked after (a silent one): still working on the statement,
// or not (gone, idle, waiting for this desk), or nothing (the question refused).
enum class Verdict { Works, Gone, Refused };

// Asks the server whether it still works on the statement, every connection and question of it
// within the deadline given.
using Ask = std::function<Verdict(QDeadlineTimer)>;

enum class Wait { Answered, Broken, Silent };

// Waits until libpq holds the next result of what was sent to `conn` (non-blocking), sending what
// is left to send and reading what comes. Silent when nothing came for `quietMs` and `ask` (when
// given) does not say the server works on it; when every question was refused for
// dbwaits::kRefusedMs since the server last showed life (a byte, or "works"); or when `ceiling`
// has passed, every question asked within it. What came while a question was out is read first:
// an answer that came is taken, and a server that sent something is waited on.
Wait awaitAnswer(pg_conn* conn, int quietMs, const Ask& ask,
                 QDeadlineTimer ceiling = QDeadlineTimer(QDeadlineTimer::Forever));

// libpq's last words on `conn`, one line.
QString lastError(pg_conn* conn);

} // namespace pgreach
