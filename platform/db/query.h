#pragma once

#include "platform/amounts.h"
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

class ResultRows;
class Statement;

// One statement on one connection: the text is fixed by the program, every value is bound
// by name (":khkh") through the typed binders below, which are the one place where values
// are converted for the database:
//  - text binds as text; an empty text stays empty text, never NULL
//  - money and points are rounded to their four places, half to even (platform/amounts.h)
//  - booleans bind as booleans (1/0 on SQLite)
//  - dates and date-times bind as the text "yyyy-MM-dd HH:mm:ss" in whole seconds, a date
//    being its midnight, so that they compare correctly on both databases
// The statement may hold no quoted literal; a placeholder left unbound fails the statement.
// A number that is not finite, or money beyond what the columns hold (platform/amounts.h),
// is refused by the binder whatever the caller checked. A text longer than the typed-text
// column it is written into holds (Database::textLength) is refused when the statement runs,
// with UserError(textTooLongForColumnMessage), so that neither database sees it.
//
// A read that fails outside a transaction because the server session was lost is run once
// more on a connection opened again (Database::retryAfterLoss). On PostgreSQL a write outside a
// transaction is a transaction of its own, so that a lost answer is never of unknown outcome
// but as a commit's (Database::commit).
//
// The connection keeps each text prepared: a Query takes the prepared statement, binds and
// runs it, and gives it back when it goes (its rows let go of at once, so that no SQLite
// read stays open). Columns are found by name through a map the statement builds once.
class Query {
public:
    enum Locking {
        Plain,
        // A read inside a transaction whose rows stay locked until it ends: "for update" on
        // PostgreSQL; on SQLite the transaction holds the write lock already.
        ForUpdate,
    };

    Query(Database& db, const QString& statement, Locking locking = Plain);
    ~Query();
    Query(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(const QString& name, const QString& text);
    Query& bind(const QString& name, const char* text) { return bind(name, QString::fromUtf8(text)); }
    Query& bindMoney(const QString& name, double amount);
    Query& bindPoints(const QString& name, double points) { return bindMoney(name, points); }
    Query& bindNumber(const QString& name, double value);
    Query& bindInt(const QString& name, qint64 value);
    Query& bindBool(const QString& name, bool value);
    Query& bindDate(const QString& name, const QDate& date);
    Query& bindDateTime(const QString& name, const QDateTime& dateTime);
    Query& bindBytes(const QString& name, const QByteArray& bytes);
    Query& bindNull(const QString& name);

    void exec(); // throws DbError with the driver's text
    bool next();
    bool first() { return next(); } // a fresh result: the first row

    bool isNull(const QString& column) const;
    QVariant value(const QString& column) const;
    QString text(const QString& column) const;       // NULL reads as empty text
    double number(const QString& column) const;      // NULL reads as 0
    qint64 integer(const QString& column) const;     // NULL reads as 0
    bool flag(const QString& column) const;          // boolean columns
    QDateTime dateTime(const QString& column) const; // NULL reads as an invalid date-time
    QDate date(const QString& column) const;
    QByteArray bytes(const QString& column) const;
    QStringList columns() const;
    // Every row not yet read, kept as the database returned them (platform/db/resultrows.h);
    // the query has none left.
    ResultRows takeRows();

    int rowsAffected() const;
    const QString& statement() const { return statement_; }

    static QString dateTimeText(const QDateTime& dateTime);
    static QDateTime parseDateTime(const QVariant& value);

private:
    Query& put(const QString& name, const QVariant& value);
    void take(bool mayReopen);
    void runAlone();
    void checkTextLengths();
    void takeAgain();
    int column(const QString& name) const;

    Database& db_;
    QString statement_;
    bool reads_;                          // a select: stores nothing, may always run again
    std::unique_ptr<Statement> prepared_; // holds the bound values, kept to bind again
};
