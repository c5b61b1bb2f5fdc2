/*
 * Runs a private PostgreSQL server for a test, in a temporary folder, and can stop, kill, freeze
 * and thaw it. The constructor finds the binaries, picks a port, creates the cluster, starts it
 * and adds the desk role with its database; it gives up at the first step that fails and leaves
 * the reason in why_. The PostgreSQL programs go through run, which handles the change of user
 * under root. Freezing bypasses them: it sends signals to the server's processes, found through
 * /proc.
 */
#include "tests/support/ownserver.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <map>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// The cluster's superuser, made by initdb; the desk user below has no such rights but owns the
// desk database.
const char* kUser = "vqtest";
const char* kDeskUser = "vqdesk";
const char* kDeskDatabase = "iddb";

// The newest server installed (Debian keeps each major version apart).
QString serverBinaries() {
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, since as text "9" would come after "16".
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    // A version folder without pg_ctl is passed over for the next older one.
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

// 0 when nothing can listen on that address.
int freePort(const QString& address) {
    // Port 0 lets the system choose a free one. The probe closes on return, which leaves the port
    // to the server; after a failed listen serverPort gives 0.
    QTcpServer probe;
    probe.listen(QHostAddress(address), 0);
    return probe.serverPort();
}

// One word for the shell pg_ctl starts the server with.
QString shellQuoted(QString text) {
    // Inside single quotes a quote can only be written by closing them, adding an escaped one and
    // opening them again: a'b becomes 'a'\''b'.
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// A process's state letter and its parent, from /proc (its name, in parentheses, may hold anything).
struct ProcessState {
    char state = 0;
    pid_t parent = 0;
};

std::optional<ProcessState> processState(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The last parenthesis ends the name, even one that holds parentheses itself: in "12 (a) b) S
    // 1" the fields after it are S and 1.
    const qsizetype name = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(name + 2).split(' ');
    if (name < 0 || fields.size() < 2 || fields[0].isEmpty())
        return std::nullopt;
    return ProcessState{fields[0].at(0), pid_t(fields[1].toInt())};
}

// Every process below `root`, parents before their children.
std::vector<pid_t> descendants(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const pid_t pid = entry.toInt(&isProcess);
        if (const auto state = isProcess ? processState(pid) : std::nullopt)
            children.emplace(state->parent, pid);
    }
    // The list grows while it is walked, so it goes by index, as push_back may move the elements.
    // Children land behind their parent; the root only seeds the walk and is taken out at the end.
    std::vector<pid_t> found{root};
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto [first, last] = children.equal_range(found[i]);
        for (auto it = first; it != last; ++it)
            found.push_back(it->second);
    }
    found.erase(found.begin());
    return found;
}

// Until the process has stopped (or is gone): a signal is sent at once but taken a moment later.
void awaitStopped(pid_t pid) {
    // Waits about five seconds at the least, a millisecond a try, then returns without reporting
    // that the process still runs.
    for (int tries = 0; tries < 5000; ++tries) {
        const auto state = processState(pid);
        if (!state || state->state == 'T' || state->state == 't')
            return;
        QThread::usleep(1000);
    }
}

} // namespace

OwnServer::OwnServer() : OwnServer(Options{}) {}

OwnServer::OwnServer(const Options& options)
    : folder_(QDir::tempPath() + QStringLiteral("/vq-own-server-XXXXXX")), address_(options.address),
      port_(options.port), settings_(options.settings) {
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
    // PostgreSQL refuses to run as root, so the folder is given to the user postgres, under whom
    // run then starts the programs.
    if (getuid() == 0) {
        const passwd* postgres = getpwnam("postgres");
        if (!postgres ||
            chown(QFile::encodeName(folder_.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
            why_ = QStringLiteral("running as root, and the user postgres cannot have the folder");
            return;
        }
    }
    // A port from the options is kept; only 0 asks for a free one.
    if (port_ == 0)
        port_ = freePort(address_);
    if (port_ == 0) {
        why_ = QStringLiteral("nothing can listen on %1").arg(address_);
        return;
    }
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data_, QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-U"), QString::fromLatin1(kUser), QStringLiteral("--no-sync"),
              QStringLiteral("--no-locale"), QStringLiteral("-E"), QStringLiteral("UTF8")}))
        return;
    start();
    if (!available())
        return;
    // Each statement on its own: a database is not created inside a transaction.
    run(QStringLiteral("psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
         QStringLiteral("-h"), folder_.path(), QStringLiteral("-p"), QString::number(port_),
         QStringLiteral("-U"), QString::fromLatin1(kUser), QStringLiteral("-d"), QStringLiteral("postgres"),
         QStringLiteral("-c"),
         QStringLiteral("create role %1 login nosuperuser").arg(QString::fromLatin1(kDeskUser)),
         QStringLiteral("-c"),
         QStringLiteral("create database %1 owner %2")
             .arg(QString::fromLatin1(kDeskDatabase), QString::fromLatin1(kDeskUser))});
}

OwnServer::~OwnServer() {
    // The server keeps postmaster.pid while it runs, so one that did not start or was stopped
    // already needs no stop.
    if (!data_.isEmpty() && QFile::exists(data_ + QStringLiteral("/postmaster.pid")))
        stopHard();
}

ConnectionSettings OwnServer::settings() const {
    ConnectionSettings s;
    s.backend = Backend::PostgreSQL;
    s.host = address_;
    s.port = port_;
    s.databaseName = QStringLiteral("postgres");
    s.user = QString::fromLatin1(kUser);
    return s;
}

ConnectionSettings OwnServer::deskSettings() const {
    ConnectionSettings s = settings();
    s.databaseName = QString::fromLatin1(kDeskDatabase);
    s.user = QString::fromLatin1(kDeskUser);
    return s;
}

void OwnServer::stopHard() {
    thaw(); // a stopped process takes no signal to quit
    // Immediate mode quits without a shutdown checkpoint, as in a crash; the next start on this
    // data folder recovers from the write-ahead log.
    run(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-D"), data_, QStringLiteral("-m"),
                                   QStringLiteral("immediate")});
}

void OwnServer::start() {
    // No fsync: a killed server loses nothing the system has been given; only a power cut would.
    QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=%3 -c fsync=off")
                          .arg(port_)
                          .arg(folder_.path(), shellQuoted(address_));
    for (const QString& setting : settings_)
        options += QStringLiteral(" -c ") + shellQuoted(setting);
    // With -w, pg_ctl returns only once the server is ready or the start has failed, so the caller
    // can connect straight after.
    run(QStringLiteral("pg_ctl"),
        {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-D"), data_, QStringLiteral("-l"),
         folder_.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options});
}

void OwnServer::freeze() {
    if (frozen_)
        return;
    frozen_ = true;
    signalAll(SIGSTOP);
}

void OwnServer::thaw() {
    // Loops over a copy, because thawProcess removes each process from the set. This comes before
    // the test of frozen_, as single processes may be frozen while the server as a whole is not.
    for (const qint64 pid : QSet(frozenProcesses_))
        thawProcess(pid);
    if (!frozen_)
        return;
    frozen_ = false;
    signalAll(SIGCONT);
}

void OwnServer::freezeProcess(qint64 pid) {
    frozenProcesses_.insert(pid);
    kill(pid_t(pid), SIGSTOP);
    awaitStopped(pid_t(pid));
}

void OwnServer::thawProcess(qint64 pid) {
    // Only a process that freezeProcess stopped, and that was not thawed since, gets the signal.
    if (frozenProcesses_.remove(pid))
        kill(pid_t(pid), SIGCONT);
}

// The postmaster is stopped first and goes on last: its processes are listed while it starts no
// new one, and those at work go on before it takes a new connection, as when a whole machine
// goes on at once.
void OwnServer::signalAll(int signal) {
    QFile pidFile(data_ + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return; // not running
    // The file's first line is the postmaster's process number.
    const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toInt());
    // kill takes 0 or a negative number as a whole group of processes, so these must not get
    // through.
    if (postmaster <= 0)
        return;
    const bool stopping = signal == SIGSTOP;
    if (stopping) {
        kill(postmaster, signal);
        awaitStopped(postmaster);
    }
    const std::vector<pid_t> processes = descendants(postmaster);
    // All are signalled before any is waited for, so that they stop close together.
    for (const pid_t pid : processes)
        kill(pid, signal);
    if (stopping)
        for (const pid_t pid : processes)
            awaitStopped(pid);
    else
        kill(postmaster, signal);
}

bool OwnServer::run(const QString& program, QStringList arguments) {
    QString command = bin_ + u'/' + program;
    // Under root the call becomes "runuser -u postgres -- <program> <arguments>"; the prepends
    // build it from the back, and the double dash keeps runuser from reading the program's options
    // as its own.
    if (getuid() == 0) {
        arguments.prepend(command);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(QStringLiteral("postgres"));
        arguments.prepend(QStringLiteral("-u"));
        command = QStringLiteral("runuser");
    }
    QProcess p;
    // Error output is merged in, so that the reason in why_ holds it as well.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"),
                       QStringLiteral("C")); // the tests' locale may not be installed
    p.setProcessEnvironment(environment);
    p.start(command, arguments);
    // A program that takes longer than two minutes counts as failed.
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    // The first failure is kept, since later ones often only follow from it.
    if (why_.isEmpty())
        why_ = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAll()).trimmed());
    return false;
}
