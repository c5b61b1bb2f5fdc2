#include "platform/db/pgreach.h"

#include "platform/db/waits.h"

#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <thread>
#include <vector>

namespace pgreach {

namespace {

QByteArray number(long long n) {
    return QByteArray::number(n);
}

bool isAddress(const QByteArray& entry) {
    unsigned char bytes[16];
    return inet_pton(AF_INET, entry.constData(), bytes) == 1 || inet_pton(AF_INET6, entry.constData(), bytes) == 1;
}

// One name looked up on a thread of its own: the system's resolver may wait on a name server for
// long, and the thread is left to it when the desk stops waiting.
class Lookup {
public:
    explicit Lookup(const QByteArray& name) : state_(std::make_shared<State>()) {
        std::thread([state = state_, name] {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            const int failed = getaddrinfo(name.constData(), nullptr, &hints, &found);
            QList<QByteArray> addresses;
            for (const addrinfo* a = found; a; a = a->ai_next) {
                char text[NI_MAXHOST];
                if (getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0 &&
                    !addresses.contains(text))
                    addresses << QByteArray(text);
            }
            if (found)
                freeaddrinfo(found);
            const std::lock_guard lock(state->mutex);
            state->addresses = addresses;
            state->why = failed ? QString::fromUtf8(gai_strerror(failed)) : QString();
            state->finished = true;
            state->done.notify_all();
        }).detach();
    }

    // The addresses found by `deadline`; none, with `why` set, when there are none (yet).
    QList<QByteArray> addresses(QDeadlineTimer deadline, QString* why) const {
        std::unique_lock lock(state_->mutex);
        if (!state_->done.wait_for(lock, deadline.remainingTimeAsDuration(), [this] { return state_->finished; })) {
            *why = QStringLiteral("no answer from the name server within %1 s").arg(dbwaits::kConnectSeconds);
            return {};
        }
        if (state_->addresses.isEmpty())
            *why = state_->why.isEmpty() ? QStringLiteral("no address") : state_->why;
        return state_->addresses;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        QList<QByteArray> addresses;
        QString why;
    };
    std::shared_ptr<State> state_;
};

// The stages of a connection in which the next move is the server's: a failure there is its answer.
bool serverSpeaksNext(ConnStatusType status) {
    switch (status) {
    case CONNECTION_AWAITING_RESPONSE:
    case CONNECTION_AUTH_OK:
    case CONNECTION_SETENV:
    case CONNECTION_SSL_STARTUP:
    case CONNECTION_GSS_STARTUP:
    case CONNECTION_CHECK_WRITABLE:
    case CONNECTION_CONSUME:
    case CONNECTION_CHECK_TARGET:
    case CONNECTION_CHECK_STANDBY:
        return true;
    default:
        return false;
    }
}

// What the socket of `conn` has by `deadline`: its poll events (something to read, or room to
// write when `sending`), 0 for nothing, -1 on a failure.
int readiness(PGconn* conn, bool sending, QDeadlineTimer deadline) {
    pollfd socket{PQsocket(conn), short(POLLIN | (sending ? POLLOUT : 0)), 0};
    if (socket.fd < 0)
        return -1;
    for (;;) {
        const int ready = poll(&socket, 1, int(deadline.remainingTime()));
        if (ready >= 0)
            return ready ? socket.revents : 0;
        if (errno != EINTR)
            return -1;
    }
}

// libpq's connection keywords: those always given, then the non-empty ones added.
class Keywords {
public:
    Keywords() {
        using namespace dbwaits;
        add("client_encoding", "UTF8");
        add("application_name", "veloquant");
        add("keepalives", "1");
        add("keepalives_idle", number(kKeepaliveIdleSeconds));
        add("keepalives_interval", number(kKeepaliveIntervalSeconds));
        add("keepalives_count", number(kKeepaliveCount));
        add("tcp_user_timeout", number(kTcpUserTimeoutMs));
    }
    // An empty value leaves libpq's default (the environment, a local socket).
    Keywords& add(const char* key, const QByteArray& value) {
        if (!value.isEmpty())
            given_.emplace_back(key, value);
        return *this;
    }
    Keywords& database(const ConnectionSettings& s, const QByteArray& options) {
        return add("dbname", s.databaseName.toUtf8()).add("user", s.user.toUtf8()).add("options", options);
    }
    // libpq's connect (PQconnectdbParams, PQconnectStartParams) with these keywords.
    PGconn* connect(PGconn* (*connect)(const char* const*, const char* const*, int)) const {
        std::vector<const char*> keys, values;
        for (const auto& [key, value] : given_) {
            keys.push_back(key);
            values.push_back(value.constData());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        return connect(keys.data(), values.data(), 0);
    }

private:
    std::vector<std::pair<const char*, QByteArray>> given_;
};

} // namespace

Hosts resolve(const QString& box, QDeadlineTimer deadline) {
    const QByteArray text = box.trimmed().toUtf8();
    if (text.isEmpty())
        return {};
    struct Entry {
        QByteArray host;
        std::unique_ptr<Lookup> lookup; // a name
    };
    std::vector<Entry> entries;
    for (const QByteArray& item : text.split(',')) {
        const QByteArray host = item.trimmed();
        const bool name = !host.isEmpty() && !host.startsWith('/') && !host.startsWith('@') && !isAddress(host);
        entries.push_back({host, name ? std::make_unique<Lookup>(host) : nullptr});
    }
    QList<QByteArray> hosts, hostaddrs;
    QStringList failures;
    for (const Entry& entry : entries) {
        if (!entry.lookup) { // an address, a socket folder, or libpq's default
            hosts << entry.host;
            hostaddrs << (isAddress(entry.host) ? entry.host : QByteArray());
            continue;
        }
        QString why;
        const QList<QByteArray> addresses = entry.lookup->addresses(deadline, &why);
        if (addresses.isEmpty())
            failures << QStringLiteral("could not look up the host name \"%1\": %2")
                            .arg(QString::fromUtf8(entry.host), why);
        for (const QByteArray& address : addresses) {
            hosts << entry.host;
            hostaddrs << address;
        }
    }
    if (hosts.isEmpty())
        throw DbError(failures.join(u'\n'), {}, DbError::Kind::Lost);
    if (std::all_of(hostaddrs.cbegin(), hostaddrs.cend(), [](const QByteArray& a) { return a.isEmpty(); }))
        hostaddrs.clear(); // no address given: libpq resolves nothing, as for a socket folder
    return {hosts.join(','), hostaddrs.join(',')};
}

PGconn* openSession(const ConnectionSettings& settings, const Hosts& hosts, const QByteArray& options) {
    return Keywords()
        .add("host", hosts.host)
        .add("hostaddr", hosts.hostaddr)
        .add("port", settings.port > 0 ? number(settings.port) : QByteArray())
        .add("connect_timeout", number(dbwaits::kConnectSeconds))
        .add("target_session_attrs", "read-write")
        .database(settings, options)
        .connect(PQconnectdbParams);
}

Place placeOf(PGconn* conn) {
    return {PQhost(conn), PQhostaddr(conn), PQport(conn)};
}

PGconn* connectWithin(const Place& place, const ConnectionSettings& settings, const QByteArray& options,
                      QDeadlineTimer deadline, Reach* reach, QString* why) {
    PGconn* conn = Keywords()
                       .add("host", place.host)
                       .add("hostaddr", place.hostaddr)
                       .add("port", place.port)
                       .database(settings, options)
                       .connect(PQconnectStartParams);
    *reach = Reach::Unreachable;
    if (!conn) {
        *why = QStringLiteral("out of memory");
        return nullptr;
    }
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    bool answered = false; // the server's move failed: it answered, refusing
    while (polled != PGRES_POLLING_OK) {
        pollfd socket{PQsocket(conn), short(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (polled == PGRES_POLLING_FAILED || PQstatus(conn) == CONNECTION_BAD || socket.fd < 0) {
            *reach = answered ? Reach::Refused : Reach::Unreachable;
            *why = lastError(conn);
            PQfinish(conn);
            return nullptr;
        }
        const int ready = poll(&socket, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            *why = ready == 0 ? QStringLiteral("the server did not answer a connection in time")
                              : QString::fromUtf8(strerror(errno));
            PQfinish(conn);
            return nullptr;
        }
        const bool serversMove = serverSpeaksNext(PQstatus(conn));
        polled = PQconnectPoll(conn);
        answered = serversMove && polled == PGRES_POLLING_FAILED;
    }
    if (PQsetnonblocking(conn, 1) != 0) {
        *why = lastError(conn);
        PQfinish(conn);
        return nullptr;
    }
    *reach = Reach::Connected;
    return conn;
}

Wait awaitAnswer(PGconn* conn, int quietMs, const Ask& ask, QDeadlineTimer ceiling) {
    QDeadlineTimer quiet(quietMs);
    QDeadlineTimer alive(dbwaits::kRefusedMs); // refusals keep the desk waiting until then
    bool refused = false;                        // the last question was refused
    // The server showed life: a byte came or went, or it said it works on the statement.
    const auto heard = [&] {
        quiet.setRemainingTime(quietMs);
        alive.setRemainingTime(dbwaits::kRefusedMs);
        refused = false;
    };
    for (;;) {
        const int unsent = PQflush(conn);
        if (unsent < 0 || PQstatus(conn) != CONNECTION_OK)
            return Wait::Broken;
        if (unsent == 0 && !PQisBusy(conn))
            return Wait::Answered;
        const QDeadlineTimer until = std::min(quiet, refused ? std::min(ceiling, alive) : ceiling);
        const int events = readiness(conn, unsent != 0, until);
        if (events < 0)
            return Wait::Broken;
        if (events) {
            if ((events & ~POLLOUT) && !PQconsumeInput(conn))
                return Wait::Broken;
            heard();
            continue;
        }
        bool silent = ceiling.hasExpired() || !ask;
        if (!silent) {
            switch (ask(ceiling)) {
            case Verdict::Works:
                heard();
                break;
            case Verdict::Refused:
                silent = alive.hasExpired();
                refused = true;
                quiet.setRemainingTime(quietMs);
                break;
            case Verdict::Gone:
                silent = true;
                break;
            }
        }
        if (!silent)
            continue;
        // A server that stood still answers the statement as it goes on, and the question then
        // finds the session idle: what came meanwhile is read before the session is given up. An
        // answer is taken; a server that sent part of one is waited on, unless the ceiling passed.
        const int came = readiness(conn, false, QDeadlineTimer(0));
        if (came < 0 || (came && !PQconsumeInput(conn)))
            return Wait::Broken;
        if (!came || (PQisBusy(conn) && ceiling.hasExpired()))
            return Wait::Silent;
        heard(); // taken at the loop's start, or on its way
    }
}

QString lastError(PGconn* conn) {
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed().replace(u'\n', u' ');
}

} // namespace pgreach
