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
    if (q.exec(statement))
        return;
    const DbError error = failure(q.lastError(), statement);
    if (inTransaction() || !reopenIfLost())
        throw error;
    QSqlQuery again(handle());
    if (!again.exec(statement))
        throw failure(again.lastError(), statement);
}

DbError Database::failure(const QSqlError& error, const QString& statement) {
    const DbError::Kind kind = dialect::errorKind(*this, error);
    QString text = error.text().trimmed();
    if (kind == DbError::Kind::Lost)
        text = text.isEmpty() ? kDatabaseUnreachableMessage : kDatabaseUnreachableMessage + u'\n' + text;
    else if (text.isEmpty())
        text = QStringLiteral("数据库操作失败，数据库没有说明原因。");
    return DbError(text, statement, kind);
}

bool Database::reopenIfLost() {
    if (!dialect::sessionLost(*this))
        return false;
    try {
        open(ConnectionSettings(settings_));
    } catch (const DbError& e) {
        throw DbError(kDatabaseUnreachableMessage + u'\n' + e.driverText(), e.statement(), DbError::Kind::Lost);
    }
    return true;
}

void Database::begin() {
    if (transactionDepth_ > 0) {
        ++transactionDepth_;
        return;
    }
    execute(settings_.backend == Backend::SQLite ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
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
    QSqlQuery q(handle());
    if (!q.exec(QStringLiteral("commit"))) {
        const DbError error = failure(q.lastError(), QStringLiteral("commit"));
        QSqlQuery(handle()).exec(QStringLiteral("rollback"));
        throw error;
    }
}

void Database::rollback() {
    if (transactionDepth_ == 0)
        return;
    if (!rolledBack_ && isOpen())
        QSqlQuery(handle()).exec(QStringLiteral("rollback"));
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
