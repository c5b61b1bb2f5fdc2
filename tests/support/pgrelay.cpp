#include "tests/support/pgrelay.h"

#include "platform/db/query.h"

#include <QHostAddress>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <set>

namespace {

// The untyped requests a desk may send before its start-up message.
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssRequest = 80877104;

quint32 int32At(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Takes the next whole message off `buffer`: typed (a type byte, then its length) or, before
// the start-up is through, untyped (its length first). Empty while the message is incomplete.
QByteArray takeMessage(QByteArray& buffer, bool typed) {
    const qsizetype head = typed ? 1 : 0;
    if (buffer.size() < head + 4)
        return {};
    const qsizetype size = head + qsizetype(int32At(buffer, head));
    if (buffer.size() < size)
        return {};
    QByteArray message = buffer.left(size);
    buffer.remove(0, size);
    return message;
}

// A typed message of `type` whose text (after type and length) begins with `start`.
bool isMessage(const QByteArray& message, char type, QLatin1StringView start) {
    return message.at(0) == type && QLatin1StringView(message.constData() + 5, message.size() - 5)
                                        .startsWith(start, Qt::CaseInsensitive);
}

// A statement that begins with `text`, as the desk sends it: a simple query, or the parse of an
// unnamed statement (sent in one round trip with what goes before it, as a commit is).
bool isStatement(const QByteArray& message, const QByteArray& text) {
    const QByteArray unnamed = '\0' + text;
    return isMessage(message, 'Q', QLatin1StringView(text)) ||
           isMessage(message, 'P', QLatin1StringView(unnamed));
}

bool isCommit(const QByteArray& message) {
    return isStatement(message, "commit");
}

// The server's report of one of its parameters.
QByteArray parameterStatus(const QByteArray& name, const QByteArray& value) {
    const QByteArray body = name + '\0' + value + '\0';
    QByteArray message(5, '\0');
    message[0] = 'S';
    qToBigEndian<quint32>(quint32(4 + body.size()), message.data() + 1);
    return message + body;
}

// One desk's connection: its socket, the server's, and what each sent that is not yet a whole message.
struct Pipe {
    QTcpSocket* desk = nullptr;
    QTcpSocket* server = nullptr;
    QByteArray fromDesk, fromServer;
    bool started = false;         // the desk's untyped start-up messages are through
    qint64 backendPid = 0;        // the server's session, as it told the desk
    bool quietAfterStart = false; // passes nothing once the server is ready for the first query
    bool silent = false;          // passes nothing until the relay speaks again
    int lateMs = 0;               // what the server sends reaches the desk this late
    quint64 serial = 0;           // which pipe this is, should another take its address
};

// What the relay does at its next chance: nothing, or one of the faults.
enum class Fault { None, LoseAnswer, TerminateAt, StrandCommit, CutCommitRound };

} // namespace

class RelayWorker : public QObject {
public:
    RelayWorker(const ConnectionSettings& direct, const QString& address, quint16 port)
        : direct_(direct), address_(address), port_(port) {}

    std::atomic<int> refusals{0}; // connections still to refuse; -1: every one
    std::atomic<bool> atTheDoor{false}; // refusing every one: nothing listens
    std::atomic<int> refused{0};
    std::atomic<bool> quietNew{false}; // connections accepted now go quiet after their start-up
    std::atomic<int> lateNew{0};       // connections accepted now get the server's bytes this late
    quint16 listening = 0;
    QByteArray claimedVersion; // set before desks connect: the server version the desks are told

    // No byte passes any more, either way, on any connection, and none closes; a connection the
    // desk closes leaves the server's side open, unread.
    void silence() { silent_ = true; }
    // The same for the connections open now only.
    void silenceOpen() {
        for (Pipe* pipe : pipes_)
            pipe->silent = true;
    }
    // Bytes pass again, those held back first; new connections pass on after their start-up.
    void speak() {
        silent_ = false;
        quietNew = false;
        const std::vector<Pipe*> pipes(pipes_.begin(), pipes_.end());
        for (Pipe* pipe : pipes)
            pipe->silent = false;
        for (Pipe* pipe : pipes)
            if (pipes_.count(pipe))
                deskSent(pipe);
        for (Pipe* pipe : std::vector<Pipe*>(pipes_.begin(), pipes_.end()))
            serverSent(pipe);
    }

    void arm(Fault fault, const QByteArray& tag = {}, int refusalsAfter = 0,
             std::function<void()> then = {}) {
        const QMutexLocker lock(&armed_);
        fault_ = fault;
        tag_ = tag;
        refusalsAfter_ = refusalsAfter;
        then_ = std::move(then);
    }

    void start() {
        listener_ = new QTcpServer(this);
        listener_->listen(QHostAddress(address_), port_);
        listening = listener_->serverPort();
        connect(listener_, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    // The next `count` connections are refused (-1: every one, 0: none); at the door, every one
    // is refused by the system, the relay's port closed.
    void refuse(int count) {
        refusals = count;
        if (!atTheDoor)
            return;
        if (count == -1)
            listener_->close();
        else if (count == 0 && !listener_->isListening())
            listener_->listen(QHostAddress(address_), listening);
    }

    void closeAll() {
        while (!pipes_.empty())
            drop(*pipes_.begin());
        for (QTcpSocket* s : kept_) {
            s->abort();
            s->deleteLater();
        }
        kept_.clear();
    }

    ~RelayWorker() override { closeAll(); }

private:
    // The fault armed for this moment, taken (it happens once), and what the test wants done then.
    bool take(Fault fault) {
        std::function<void()> then;
        {
            const QMutexLocker lock(&armed_);
            if (fault_ != fault)
                return false;
            if (fault == Fault::StrandCommit)
                refuse(refusalsAfter_);
            fault_ = Fault::None;
            then = std::exchange(then_, {});
        }
        if (then)
            then();
        return true;
    }

    void accept() {
        while (QTcpSocket* desk = listener_->nextPendingConnection()) {
            const int left = refusals.load();
            if (left != 0) {
                if (left > 0)
                    --refusals;
                ++refused;
                desk->abort();
                desk->deleteLater();
                continue;
            }
            auto* pipe = new Pipe;
            pipe->desk = desk;
            pipe->server = new QTcpSocket(this);
            pipe->quietAfterStart = quietNew;
            pipe->lateMs = lateNew;
            pipe->serial = ++serials_;
            pipes_.insert(pipe);
            connect(desk, &QTcpSocket::readyRead, this, [this, pipe] { deskSent(pipe); });
            connect(pipe->server, &QTcpSocket::readyRead, this, [this, pipe] { serverSent(pipe); });
            for (QTcpSocket* s : {desk, pipe->server}) {
                connect(s, &QTcpSocket::disconnected, this, [this, pipe] { drop(pipe); });
                connect(s, &QTcpSocket::errorOccurred, this, [this, pipe] { drop(pipe); });
            }
            // The server over TCP, as a desk reaches a shop's server; a socket directory in the
            // test's settings means this machine.
            pipe->server->connectToHost(direct_.host.isEmpty() || direct_.host.startsWith(u'/')
                                            ? QStringLiteral("localhost")
                                            : direct_.host,
                                        quint16(direct_.port));
        }
    }

    bool passesNothing(const Pipe* pipe) const { return silent_ || pipe->silent; }

    void deskSent(Pipe* pipe) {
        if (passesNothing(pipe))
            return; // what came stays in the socket
        pipe->fromDesk += pipe->desk->readAll();
        for (;;) {
            const QByteArray message = takeMessage(pipe->fromDesk, pipe->started);
            if (message.isEmpty())
                return;
            if (!pipe->started) {
                const quint32 code = int32At(message, 4);
                if (message.size() == 8 && (code == kSslRequest || code == kGssRequest)) {
                    pipe->desk->write("N"); // no encryption: the messages pass in the clear
                    continue;
                }
                pipe->started = true;
            } else if (terminatesAt(message)) {
                terminate(pipe->backendPid); // the server's farewell follows on its socket
                continue;
            } else if (isCommit(message)) {
                if (take(Fault::CutCommitRound)) {
                    hush(pipe); // what went before is on its way
                    return;
                }
                if (take(Fault::StrandCommit)) {
                    strand(pipe);
                    return;
                }
            }
            pipe->server->write(message);
        }
    }

    void serverSent(Pipe* pipe) {
        if (passesNothing(pipe))
            return;
        const QByteArray bytes = pipe->server->readAll();
        if (pipe->lateMs == 0) {
            passOn(pipe, bytes);
            return;
        }
        QTimer::singleShot(pipe->lateMs, Qt::PreciseTimer, this, [this, pipe, serial = pipe->serial, bytes] {
            if (pipes_.count(pipe) && pipe->serial == serial)
                passOn(pipe, bytes);
        });
    }

    // What the server sent, on its way to the desk.
    void passOn(Pipe* pipe, const QByteArray& bytes) {
        pipe->fromServer += bytes;
        for (;;) {
            const QByteArray message = takeMessage(pipe->fromServer, true);
            if (message.isEmpty())
                return;
            if (message.at(0) == 'K') // the session's key: its process first
                pipe->backendPid = int32At(message, 5);
            if (message.at(0) == 'C' && loseAnswer(message)) {
                drop(pipe);
                return;
            }
            if (!claimedVersion.isEmpty() &&
                isMessage(message, 'S', QLatin1StringView("server_version\0", 15)))
                pipe->desk->write(parameterStatus("server_version", claimedVersion));
            else
                pipe->desk->write(message);
            if (message.at(0) == 'Z' && pipe->quietAfterStart) {
                hush(pipe);
                return;
            }
        }
    }

    bool terminatesAt(const QByteArray& message) {
        {
            const QMutexLocker lock(&armed_);
            if (fault_ != Fault::TerminateAt || !isStatement(message, tag_))
                return false;
        }
        return take(Fault::TerminateAt);
    }

    bool loseAnswer(const QByteArray& message) {
        {
            const QMutexLocker lock(&armed_);
            if (fault_ != Fault::LoseAnswer || !isMessage(message, 'C', QLatin1StringView(tag_)))
                return false;
            refuse(refusalsAfter_);
        }
        return take(Fault::LoseAnswer);
    }

    // Ends a session as an administrator would, through a connection of the relay's own.
    void terminate(qint64 pid) {
        if (!admin_) {
            admin_ = std::make_unique<Database>(QStringLiteral("relayadmin"));
            admin_->open(direct_);
        }
        endSession(*admin_, pid);
    }

    // The desk's side closes; the server's is kept open, unread.
    void strand(Pipe* pipe) {
        pipe->server->disconnect(this);
        kept_.push_back(pipe->server);
        pipe->server = nullptr;
        drop(pipe);
    }

    // Both sides are kept open, unread, and a close of either reaches the other no more: what
    // was written so far still goes out.
    void hush(Pipe* pipe) {
        pipes_.erase(pipe);
        for (QTcpSocket* s : {pipe->desk, pipe->server}) {
            s->disconnect(this);
            s->flush();
            kept_.push_back(s);
        }
        delete pipe;
    }

    void drop(Pipe* pipe) {
        if (pipes_.count(pipe) && passesNothing(pipe) && pipe->server) {
            strand(pipe); // a silent network carries no close
            return;
        }
        if (pipes_.erase(pipe) == 0)
            return;
        for (QTcpSocket* s : {pipe->desk, pipe->server}) {
            if (!s)
                continue;
            s->disconnect(this);
            s->flush();
            s->abort();
            s->deleteLater();
        }
        delete pipe;
    }

    ConnectionSettings direct_;
    QTcpServer* listener_ = nullptr;
    std::set<Pipe*> pipes_;
    QString address_;
    quint16 port_;
    std::vector<QTcpSocket*> kept_; // open and unread, passing nothing
    std::unique_ptr<Database> admin_;
    QMutex armed_;
    Fault fault_ = Fault::None;
    QByteArray tag_;
    int refusalsAfter_ = 0;
    std::function<void()> then_;
    std::atomic<bool> silent_{false};
    quint64 serials_ = 0;
};

qint64 backendPid(Database& db) {
    Query q(db, QStringLiteral("select pg_backend_pid() as p"));
    q.exec();
    q.next();
    return q.integer(QStringLiteral("p"));
}

void endSession(Database& admin, qint64 pid) {
    Query(admin, QStringLiteral("select pg_terminate_backend(:pid, 5000)"))
        .bindInt(QStringLiteral("pid"), pid)
        .exec();
}

PgRelay::PgRelay(const ConnectionSettings& direct, const QString& listenAddress, quint16 port)
    : direct_(direct), listenAddress_(listenAddress), worker_(new RelayWorker(direct, listenAddress, port)) {
    worker_->moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->start(); }, Qt::BlockingQueuedConnection);
}

PgRelay::~PgRelay() {
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { delete w; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

ConnectionSettings PgRelay::settings() const {
    ConnectionSettings s = direct_;
    s.host = listenAddress_;
    s.port = worker_->listening;
    return s;
}

void PgRelay::down(int refusals) {
    QMetaObject::invokeMethod(
        worker_,
        [w = worker_, refusals] {
            w->refuse(refusals);
            w->closeAll();
        },
        Qt::BlockingQueuedConnection);
}

void PgRelay::up() {
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->refuse(0); }, Qt::BlockingQueuedConnection);
}

void PgRelay::upAfter(int milliseconds) {
    QMetaObject::invokeMethod(
        worker_, [w = worker_, milliseconds] { QTimer::singleShot(milliseconds, w, [w] { w->refuse(0); }); });
}

void PgRelay::refuseAtTheDoor() {
    worker_->atTheDoor = true;
}

void PgRelay::silence() {
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->silence(); }, Qt::BlockingQueuedConnection);
}

void PgRelay::silenceOpenConnections() {
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->silenceOpen(); }, Qt::BlockingQueuedConnection);
}

void PgRelay::speak() {
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->speak(); }, Qt::BlockingQueuedConnection);
}

void PgRelay::speakAfter(int milliseconds) {
    QMetaObject::invokeMethod(
        worker_, [w = worker_, milliseconds] { QTimer::singleShot(milliseconds, w, [w] { w->speak(); }); });
}

void PgRelay::claimServerVersion(const QByteArray& version) {
    worker_->claimedVersion = version;
}

void PgRelay::loseNextAnswer(const char* tag, int refusalsAfter, std::function<void()> then) {
    worker_->arm(Fault::LoseAnswer, tag, refusalsAfter, std::move(then));
}

void PgRelay::terminateAtNext(const char* statement) {
    worker_->arm(Fault::TerminateAt, statement);
}

void PgRelay::strandNextCommit(std::function<void()> then, int refusalsAfter) {
    worker_->arm(Fault::StrandCommit, {}, refusalsAfter, std::move(then));
}

void PgRelay::cutNextCommitRound() {
    worker_->arm(Fault::CutCommitRound);
}

void PgRelay::quietAfterHandshake() {
    worker_->quietNew = true;
}

void PgRelay::answerNewConnectionsLate(int milliseconds) {
    worker_->lateNew = milliseconds;
}

int PgRelay::refused() const {
    return worker_->refused;
}
