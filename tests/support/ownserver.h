#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QTemporaryDir>

// A PostgreSQL server of the test's own, made with initdb in a temporary folder and run with
// pg_ctl on a free port of this machine, so that a test may stop it hard (as a crash or a power
// cut would) without touching the server the other tests share. Run by the user postgres when
// the test runs as root (the server refuses root).
class OwnServer {
public:
    OwnServer();  // made and started; see available()
    ~OwnServer(); // stopped and removed
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool available() const { return why_.isEmpty(); }
    const QString& why() const { return why_; } // why it is not

    // Over TCP, as a desk reaches a shop's server; its own super user, trusted.
    ConnectionSettings settings() const;

    void stopHard(); // pg_ctl stop -m immediate: every process killed, nothing written on the way
    void start();    // starts it again (crash recovery first), waiting until it takes connections

private:
    bool run(const QString& program, QStringList arguments);

    QTemporaryDir folder_;
    QString bin_;
    QString data_;
    int port_ = 0;
    QString why_;
};
