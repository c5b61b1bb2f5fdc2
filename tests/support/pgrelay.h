#pragma once

#include "platform/db/database.h"

#include <QThread>
#include <functional>
#include <memory>

class RelayWorker;

// The server process of a connection's session.
qint64 backendPid(Database& db);
// Ends that session from another connection, as an administrator would (pg_terminate_backend),
// waiting until it is gone.
void endSession(Database& admin, qint64 pid);

// A TCP relay between desks and the test's PostgreSQL server, on a thread of its own, that
// fails as a network and a restarting server do. A desk connects to it with settings(); it
// passes everything on to the server (over TCP, as the desk would reach a shop's server), and
// reads the protocol's messages as they pass, to cut a connection at the right one. It answers
// the desk's request for encryption itself with "no", so that the messages pass in the clear.
class PgRelay {
public:
    // `direct`: how the test reaches its server without the relay. The relay listens on
    // `listenAddress` only, on `port` (0: a free one).
    explicit PgRelay(const ConnectionSettings& direct,
                     const QString& listenAddress = QStringLiteral("127.0.0.1"), quint16 port = 0);
    ~PgRelay();
    PgRelay(const PgRelay&) = delete;
    PgRelay& operator=(const PgRelay&) = delete;

    // The connection settings through the relay: its address and the port it listens on (0 when
    // it could not listen there).
    ConnectionSettings settings() const;

    // The server goes down: every connection closes, and the next `refusals` connections are
    // refused (every one until up() when -1), as while a server restarts.
    void down(int refusals = -1);
    void up();
    void upAfter(int milliseconds); // whatever the test's thread is doing then
    // From now on, while every connection is refused, nothing listens on the relay's port: the
    // system refuses them, as when a computer is up and its server is not (libpq then tries the
    // next address of its list).
    void refuseAtTheDoor();
    // The server's next answer of a command with this tag ("COMMIT", "INSERT") never reaches
    // the desk: the relay closes the desk's connection in its place, and then refuses the next
    // `refusalsAfter` connections (every one until up() when -1). The server did what it was
    // asked: a commit is stored. `then` runs on the relay's thread at that moment, before the
    // desk's connection closes (the test crashes its server there).
    void loseNextAnswer(const char* tag, int refusalsAfter = 0, std::function<void()> then = {});
    // The desk's session is ended by the server (pg_terminate_backend) when the next statement a
    // desk sends that begins with `statement` ("commit", "begin") arrives, before the server reads
    // it: an open transaction is rolled back.
    void terminateAtNext(const char* statement);
    // The next COMMIT a desk sends never reaches the server, and the desk's connection closes;
    // the server's stays open, its transaction with it, as when a network breaks where the
    // server has not noticed. `then` runs on the relay's thread first; the next `refusalsAfter`
    // connections are refused (every one until up() when -1).
    void strandNextCommit(std::function<void()> then = {}, int refusalsAfter = 0);
    // The next time a desk sends a COMMIT, the messages it sent before the commit's in the same
    // read pass on, and from the commit's message on nothing passes on that connection, either
    // way, and nothing closes (until down() or the relay's end): the server has run what came
    // before and waits, active, for the rest of the round.
    void cutNextCommitRound();
    // The network goes silent: no byte passes any more, either way, and nothing closes (a desk
    // that gives up its connection leaves the server's session behind, as a pulled cable does).
    // Connections are still accepted, and pass nothing. speak() passes bytes again, those held
    // back first; speakAfter() does so after a while, whatever the test's thread is doing.
    void silence();
    // The connections open now go silent as silence() makes them; those made later pass as usual.
    void silenceOpenConnections();
    void speak();
    void speakAfter(int milliseconds);
    // Every connection made from now on passes its start-up (the desk's start-up message and
    // authentication, the server's messages up to its first ReadyForQuery), and then nothing
    // more, either way, and nothing closes (until down() or the relay's end), as a network path
    // that went dead right after the handshake. Connections made before are not touched.
    // speak() ends it for the connections made after; those made before stay quiet.
    void quietAfterHandshake();
    // Every connection made from now on gets what the server sends `milliseconds` late (0: on
    // time again), as from a server slow to take new connections; connections made before are
    // not touched.
    void answerNewConnectionsLate(int milliseconds);
    // The server version the desks are told when they connect from now on ("13.9").
    void claimServerVersion(const QByteArray& version);
    // Connections refused so far.
    int refused() const;

private:
    ConnectionSettings direct_;
    QString listenAddress_;
    QThread thread_;
    RelayWorker* worker_; // lives in thread_
};
