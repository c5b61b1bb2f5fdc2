#include "platform/db/dialect.h"

#include "platform/db/query.h"
#include "platform/db/sqlitewal.h"

#include <QRegularExpression>
#include <QSqlError>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace dialect {

namespace {

unsigned char foldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

} // namespace

int compareCodes(void*, int lengthA, const void* a, int lengthB, const void* b) {
    // Codes are nearly always ASCII: compared byte by byte, folded, as the full comparison
    // below would compare them; the first byte outside ASCII hands over to it.
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const int common = std::min(lengthA, lengthB);
    for (int i = 0; i < common; ++i) {
        if ((x[i] | y[i]) & 0x80)
            return QString::compare(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                                    QString::fromUtf8(static_cast<const char*>(b), lengthB),
                                    Qt::CaseInsensitive);
        const unsigned char cx = foldAscii(x[i]), cy = foldAscii(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

DbError::Kind errorKind(Database& db, const QSqlError& error) {
    if (db.backend() == Backend::PostgreSQL) {
        const QString state = error.nativeErrorCode();
        if (state == QLatin1StringView("23505"))
            return DbError::Kind::Duplicate;
        if (state == QLatin1StringView("40001") || state == QLatin1StringView("40P01") ||
            state == QLatin1StringView("55P03"))
            return DbError::Kind::Conflict;
        if (state.startsWith(QLatin1StringView("08")) || state == QLatin1StringView("57P01") ||
            sessionLost(db) || error.type() == QSqlError::ConnectionError)
            return DbError::Kind::Lost;
        return DbError::Kind::Failed;
    }
    // The statement's own extended code, taken when it failed; the connection's otherwise.
    bool coded = false;
    int code = error.nativeErrorCode().toInt(&coded);
    if (!coded && db.sqliteConnection())
        code = sqlite3_extended_errcode(db.sqliteConnection());
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return DbError::Kind::Duplicate;
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return DbError::Kind::Conflict;
    return DbError::Kind::Failed;
}

bool sessionLost(Database& db) {
    if (db.backend() != Backend::PostgreSQL)
        return false;
    // No connection at all: the last open failed (the server was away), and the program
    // still wants it.
    PGconn* connection = db.postgresConnection();
    return connection ? PQstatus(connection) == CONNECTION_BAD : db.reconnects();
}

void prepareSession(Database& db) {
    if (db.backend() == Backend::SQLite) {
        sqlite3* handle = db.sqliteConnection();
        if (!handle ||
            sqlite3_create_collation(handle, "ci", SQLITE_UTF8, nullptr, compareCodes) != SQLITE_OK)
            throw DbError(QStringLiteral("cannot register the ci collation"));
        // A writer waits for another connection's write instead of failing at once; in WAL
        // mode a report reading a year of records does not hold up a desk's write, and a
        // committed transaction is on the disk (synchronous=full) before the commit returns.
        // The log stays small however long the desks write (platform/db/sqlitewal.h).
        sqlitewal::keepBounded(handle);
        db.execute(QStringLiteral("pragma journal_mode = wal"));
        db.execute(QStringLiteral("pragma synchronous = full"));
        db.execute(QStringLiteral("pragma journal_size_limit = %1").arg(sqlitewal::kLogSizeLimit));
        return;
    }
    db.execute(QStringLiteral("set client_encoding to 'UTF8'"));
    // A parallel plan starts worker processes, which takes the server a tenth of a second
    // and more; at the default cost the planner splits a month's sums over workers that
    // cost more than they save (a month's statistics three times as slow). A year's reads
    // still go parallel.
    db.execute(QStringLiteral("set parallel_setup_cost = 10000"));
    const QString schema = db.settings().schema;
    if (!schema.isEmpty()) {
        static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
        if (!plain.match(schema).hasMatch())
            throw DbError(QStringLiteral("bad schema name %1").arg(schema));
        db.execute(QStringLiteral("create schema if not exists %1").arg(schema));
        // public holds the citext extension, which the database has once for all schemas.
        db.execute(QStringLiteral("set search_path to %1, public").arg(schema));
    }
}

QString filteredOnly(Backend backend, const QString& column) {
    return backend == Backend::SQLite ? u'+' + column : column;
}

QString periodColumn(Database& db, const QString& table, const QString& column, const QDateTime& start,
                     const QDateTime& end) {
    if (db.backend() != Backend::SQLite)
        return column;
    Query q(db, QStringLiteral("select min(%1) as expr1000 from %2").arg(column, table));
    q.exec();
    if (!q.next() || q.isNull(QStringLiteral("expr1000")))
        return column;
    const QDateTime first = q.dateTime(QStringLiteral("expr1000"));
    const qint64 span = first.secsTo(end);
    return span > 0 && std::max(first, start).secsTo(end) * 6 >= span ? filteredOnly(db.backend(), column)
                                                                      : column;
}

void prepareSchema(Database& db) {
    if (db.backend() != Backend::PostgreSQL)
        return;
    const auto installed = [&db] {
        Query q(db, QStringLiteral("select 1 as x from pg_extension where extname = :name"));
        q.bind(QStringLiteral("name"), QStringLiteral("citext")).exec();
        return q.next();
    };
    if (installed())
        return;
    try {
        db.execute(QStringLiteral("create extension if not exists citext schema public"));
    } catch (const DbError&) {
        if (!installed()) // not a second connection that created it at the same moment
            throw;
    }
}

QString translateDdl(const QString& neutral, Backend backend) {
    const bool pg = backend == Backend::PostgreSQL;
    struct Rule {
        const char* pattern;
        const char* sqlite;
        const char* postgres;
    };
    static const Rule rules[] = {
        {"\\bIDENTITY\\b", "integer primary key autoincrement",
         "integer generated by default as identity primary key"},
        {"\\bMONEY\\b", "numeric", "numeric(19,4)"},
        {"\\bFLOAT\\b", "real", "double precision"},
        {"\\bDATETIME\\b", "text", "timestamp(0)"},
        {"\\bDATE\\b", "text", "date"},
        {"\\bBOOL\\b", "integer", "boolean"},
        {"\\bBLOB\\b", "blob", "bytea"},
        {"\\bTEXT\\((\\d+)\\)", "varchar(\\1)", "varchar(\\1)"},
        {"\\bCODE\\((\\d+)\\)", "varchar(\\1) collate ci", "citext"},
    };
    QString out = neutral;
    for (const Rule& r : rules) {
        const QRegularExpression re(QString::fromLatin1(r.pattern));
        out.replace(re, QString::fromLatin1(pg ? r.postgres : r.sqlite));
    }
    return out;
}

QStringList splitStatements(const QString& script) {
    QStringList statements;
    QString current;
    for (const QString& line : script.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1StringView("--")))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QStringList tableNames(Database& db) {
    const bool sqlite = db.backend() == Backend::SQLite;
    Query q(db, sqlite ? QStringLiteral("select name from sqlite_master where type = :kind "
                                        "and name not like :internal order by name")
                       : QStringLiteral("select table_name as name from information_schema.tables where "
                                        "table_schema = current_schema() and table_type = :kind order by 1"));
    q.bind(QStringLiteral("kind"), sqlite ? QStringLiteral("table") : QStringLiteral("BASE TABLE"));
    if (sqlite)
        q.bind(QStringLiteral("internal"), QStringLiteral("sqlite%"));
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("name"));
    return names;
}

} // namespace dialect
