#pragma once

#include "platform/db/database.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of the test's own, made with initdb in a temporary folder and run with
// pg_ctl on a free port of this machine, so that a test may stop it hard (as a crash or a power
// cut would) or freeze it without touching the server the other tests share. Run by the user
// postgres when the test runs as root (the server refuses root).
class OwnServer {
public:
    struct Options {
        QString address = QStringLiteral("127.0.0.1"); // the only address it listens on
        int port = 0;                                  // 0: a free one of that address
        QStringList settings; // extra server settings, "name=value", given at every start
    };

    // Made and started; see available(). Besides its super user it has a login role `vqdesk`,
    // no super user, and the database iddb that role owns.
    OwnServer(); // with the Options as they stand
    explicit OwnServer(const Options& options);
    ~OwnServer(); // thawed, stopped and removed
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool available() const { return why_.isEmpty(); }
    const QString& why() const { return why_; } // why it is not

    // Over TCP, as a desk reaches a shop's server (trusted, no password): its own super user on
    // the database postgres, and the role vqdesk on iddb.
    ConnectionSettings settings() const;
    ConnectionSettings deskSettings() const;

    void stopHard(); // pg_ctl stop -m immediate: every process killed, nothing written on the way
    void start();    // starts it again (crash recovery first), waiting until it takes connections

    // The server hangs: the postmaster and every process of it is stopped (SIGSTOP), so that it
    // neither answers nor accepts, though the kernel still completes connections into its
    // listen queue. thaw() lets them run on (SIGCONT), the postmaster last, so that the processes
    // at work go on before a waiting connection is taken. stopHard() thaws first.
    void freeze();
    void thaw();

    // One process of the server stands still (SIGSTOP), the rest going on, as a session's process
    // blocked in the kernel (a hung disk) does; thawProcess() lets it run on. stopHard() and
    // thaw() thaw it too.
    void freezeProcess(qint64 pid);
    void thawProcess(qint64 pid);

private:
    bool run(const QString& program, QStringList arguments);
    void signalAll(int signal);

    QTemporaryDir folder_;
    QString bin_;
    QString data_;
    QString address_;
    int port_ = 0;
    QStringList settings_;
    bool frozen_ = false;
    QSet<qint64> frozenProcesses_;
    QString why_;
};

// Skips the test when its own server cannot be made, fails it instead where a server is required
// (scripts/test sets VELOQUANT_REQUIRE_PG).
#define VQ_REQUIRE_OWN_SERVER(server)                                                                        \
    do {                                                                                                     \
        if (!(server).available()) {                                                                         \
            if (qEnvironmentVariableIsSet("VELOQUANT_REQUIRE_PG"))                                           \
                FAIL() << (server).why().toStdString();                                                      \
            GTEST_SKIP() << (server).why().toStdString();                                                    \
        }                                                                                                    \
    } while (false)
