#include "platform/db/database.h"

#include "platform/db/dialect.h"

#include <QSqlError>
#include <QSqlQuery>

QString backendName(Backend backend) {
    return backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

Database::Database(const QString& connectionName) : name_(connectionName) {}

Database::~Database() {
    close();
}

QSqlDatabase Database::handle() const {
    return QSqlDatabase::database(name_, false);
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(name_) && handle().isOpen();
}

void Database::open(const ConnectionSettings& settings) {
    close();
    settings_ = settings;
    const bool sqlite = settings.backend == Backend::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? "QSQLITE" : "QPSQL", name_);
    if (sqlite) {
        db.setDatabaseName(settings.sqlitePath);
    } else {
        db.setHostName(settings.host);
        if (settings.port > 0)
            db.setPort(settings.port);
        db.setDatabaseName(settings.databaseName);
        if (!settings.user.isEmpty())
            db.setUserName(settings.user);
    }
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(text);
    }
    dialect::prepareSession(*this);
}

void Database::close() {
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    transactionDepth_ = 0;
    rolledBack_ = false;
}

void Database::execute(const QString& statement) {
    QSqlQuery q(handle());
    if (!q.exec(statement))
        throw DbError(q.lastError().text(), statement);
}

void Database::begin() {
    if (transactionDepth_ > 0) {
        ++transactionDepth_;
        return;
    }
    if (!handle().transaction())
        throw DbError(handle().lastError().text(), QStringLiteral("begin"));
    transactionDepth_ = 1;
    rolledBack_ = false;
}

void Database::commit() {
    if (transactionDepth_ == 0)
        return;
    if (--transactionDepth_ > 0)
        return;
    if (rolledBack_) {
        rolledBack_ = false;
        throw DbError(QStringLiteral("transaction rolled back"), QStringLiteral("commit"));
    }
    if (!handle().commit()) {
        const QString text = handle().lastError().text();
        handle().rollback();
        throw DbError(text, QStringLiteral("commit"));
    }
}

void Database::rollback() {
    if (transactionDepth_ == 0)
        return;
    if (!rolledBack_ && isOpen())
        handle().rollback();
    rolledBack_ = --transactionDepth_ > 0;
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
}

Transaction::~Transaction() {
    if (!done_)
        db_.rollback();
}

void Transaction::commit() {
    done_ = true;
    db_.commit();
}
