#include "tests/support/ownserver.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* kUser = "vqtest";

// The newest server installed (Debian keeps each major version apart).
QString serverBinaries() {
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

OwnServer::OwnServer() : folder_(QDir::tempPath() + QStringLiteral("/vq-own-server-XXXXXX")) {
    bin_ = serverBinaries();
    if (bin_.isEmpty()) {
        why_ = QStringLiteral("no PostgreSQL server installed");
        return;
    }
    if (!folder_.isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return;
    }
    data_ = folder_.filePath(QStringLiteral("data"));
    if (getuid() == 0) {
        const passwd* postgres = getpwnam("postgres");
        if (!postgres ||
            chown(QFile::encodeName(folder_.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
            why_ = QStringLiteral("running as root, and the user postgres cannot have the folder");
            return;
        }
    }
    port_ = freePort();
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data_, QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-U"), QString::fromLatin1(kUser), QStringLiteral("--no-sync"),
              QStringLiteral("--no-locale"), QStringLiteral("-E"), QStringLiteral("UTF8")}))
        return;
    start();
}

OwnServer::~OwnServer() {
    if (!data_.isEmpty() && QFile::exists(data_ + QStringLiteral("/postmaster.pid")))
        run(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-D"), data_,
                                       QStringLiteral("-m"), QStringLiteral("immediate")});
}

ConnectionSettings OwnServer::settings() const {
    ConnectionSettings s;
    s.backend = Backend::PostgreSQL;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port_;
    s.databaseName = QStringLiteral("postgres");
    s.user = QString::fromLatin1(kUser);
    return s;
}

void OwnServer::stopHard() {
    run(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-D"), data_, QStringLiteral("-m"),
                                   QStringLiteral("immediate")});
}

void OwnServer::start() {
    // No fsync: a killed server loses nothing the system has been given; only a power cut would.
    run(QStringLiteral("pg_ctl"),
        {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-D"), data_, QStringLiteral("-l"),
         folder_.filePath(QStringLiteral("server.log")), QStringLiteral("-o"),
         QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
             .arg(port_)
             .arg(folder_.path())});
}

bool OwnServer::run(const QString& program, QStringList arguments) {
    QString command = bin_ + u'/' + program;
    if (getuid() == 0) {
        arguments.prepend(command);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(QStringLiteral("postgres"));
        arguments.prepend(QStringLiteral("-u"));
        command = QStringLiteral("runuser");
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"),
                       QStringLiteral("C")); // the tests' locale may not be installed
    p.setProcessEnvironment(environment);
    p.start(command, arguments);
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    if (why_.isEmpty())
        why_ = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAll()).trimmed());
    return false;
}
