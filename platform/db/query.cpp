#include "platform/db/query.h"

#include "platform/amounts.h"
#include "platform/db/columnlengths.h"
#include "platform/db/resultrows.h"
#include "platform/db/statement.h"
#include "platform/text/typedtext.h"
#include "platform/usererror.h"

#include <QSqlError>
#include <cmath>

Query::Query(Database& db, const QString& statement, Locking locking)
    : db_(db), statement_(statement),
      reads_(QStringView(statement).trimmed().startsWith(QLatin1StringView("select"), Qt::CaseInsensitive)) {
    if (statement.contains(u'\''))
        throw DbError(QStringLiteral("a statement may not hold a quoted literal"), statement);
    if (locking == ForUpdate) {
        if (!db.inTransaction())
            throw DbError(QStringLiteral("a locking read needs a transaction"), statement);
        if (db.backend() == Backend::PostgreSQL)
            statement_ += QStringLiteral(" for update");
    }
    take(true);
}

Query::~Query() {
    if (prepared_)
        db_.giveBack(std::move(prepared_));
}

Query::Query(Query&& other) noexcept
    : db_(other.db_), statement_(std::move(other.statement_)), reads_(other.reads_),
      prepared_(std::move(other.prepared_)) {}

// The statement of this text, kept by the connection or prepared now; outside a transaction on
// a session opened again if it was lost before.
void Query::take(bool mayReopen) {
    const bool reopens = mayReopen && !db_.inTransaction();
    if (reopens)
        db_.reopenIfLost();
    QSqlError error;
    prepared_ = db_.takeStatement(statement_, &error);
    if (prepared_)
        return;
    const DbError failed = db_.failure(error, statement_);
    // A session lost while the text was prepared is as a statement lost while it ran.
    if (!reopens || !db_.retryAfterLoss())
        throw failed;
    prepared_ = db_.takeStatement(statement_, &error);
    if (!prepared_)
        throw db_.failure(error, statement_);
}

// A fresh statement of the text (the connection was opened again, or the schema changed),
// with the values bound so far.
void Query::takeAgain() {
    std::unique_ptr<Statement> old = std::move(prepared_);
    try {
        take(false);
    } catch (...) {
        db_.giveBack(std::move(old));
        throw;
    }
    for (int i = 0; i < old->placeholderCount(); ++i)
        if (old->isBound(i))
            prepared_->setValue(i, old->boundValue(i));
    db_.giveBack(std::move(old));
}

Query& Query::put(const QString& name, const QVariant& value) {
    const int index = prepared_->placeholder(name);
    if (index < 0)
        throw DbError(QStringLiteral("no parameter :%1 in the statement")
                          .arg((name.startsWith(u':') ? name.mid(1) : name).toLower()),
                      statement_);
    prepared_->setValue(index, value);
    return *this;
}

Query& Query::bind(const QString& name, const QString& text) {
    // A null QString would reach the driver as NULL: empty text must stay text.
    return put(name, text.isNull() ? QString(QLatin1StringView("")) : text);
}

Query& Query::bindMoney(const QString& name, double amount) {
    if (!storableNumber(amount))
        throw DbError(numberOutOfRangeMessage(QString::number(amount, 'g', 17)), statement_);
    return put(name, roundMoney(amount));
}

Query& Query::bindNumber(const QString& name, double value) {
    if (!std::isfinite(value))
        throw DbError(numberOutOfRangeMessage(QString::number(value)), statement_);
    return put(name, value);
}

Query& Query::bindInt(const QString& name, qint64 value) {
    return put(name, value);
}

Query& Query::bindBool(const QString& name, bool value) {
    if (db_.backend() == Backend::SQLite)
        return put(name, value ? 1 : 0);
    return put(name, value);
}

Query& Query::bindDate(const QString& name, const QDate& date) {
    if (!date.isValid())
        return bindNull(name);
    return put(name, dateTimeText(date.startOfDay()));
}

Query& Query::bindDateTime(const QString& name, const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return bindNull(name);
    return put(name, dateTimeText(dateTime));
}

Query& Query::bindBytes(const QString& name, const QByteArray& bytes) {
    return put(name, bytes);
}

Query& Query::bindNull(const QString& name) {
    return put(name, QVariant());
}

QString Query::dateTimeText(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void Query::exec() {
    if (db_.rolledBack())
        throw DbError(QStringLiteral("transaction rolled back"), statement_);
    for (int i = 0; i < prepared_->placeholderCount(); ++i)
        if (!prepared_->isBound(i))
            throw DbError(QStringLiteral("parameter :%1 not bound").arg(prepared_->placeholderName(i)),
                          statement_);
    if (!reads_ && !db_.inTransaction() && db_.backend() == Backend::PostgreSQL) {
        runAlone();
        return;
    }
    if (prepared_->dead() || prepared_->generation != db_.statementGeneration())
        takeAgain();
    checkTextLengths();
    QSqlError error;
    if (prepared_->run(&error))
        return;
    const DbError failed = db_.failure(error, statement_);
    // A plan the server cannot use again (a table's columns changed under it) is not kept.
    prepared_->broken = error.nativeErrorCode() == QLatin1StringView("0A000");
    // A read of its own runs once more on a session opened again, or with its plan made again.
    if (db_.inTransaction() || !reads_ || !(db_.retryAfterLoss() || prepared_->broken))
        throw failed;
    takeAgain();
    if (!prepared_->run(&error))
        throw db_.failure(error, statement_);
}

// A write outside a transaction is a transaction of its own on a server: should its answer be
// lost, it was not stored, and should its commit's be lost, the outcome is learnt as any
// commit's (Database::commit), never guessed. A plan the server cannot use any more is made
// again and the write run once more.
void Query::runAlone() {
    for (int attempt = 0;; ++attempt) {
        try {
            Transaction t(db_);
            exec();
            t.commit();
            return;
        } catch (const DbError&) {
            if (attempt > 0 || !prepared_->broken)
                throw;
        }
        takeAgain();
    }
}

// The last check before a text reaches a column: SQLite would store a longer text whole and
// PostgreSQL refuse it (or store it whole in a CODE column) with its own message.
void Query::checkTextLengths() {
    const ColumnLengths* lengths = db_.columnLengths();
    if (!lengths)
        return;
    Statement& s = *prepared_;
    if (s.limitsFrom != lengths) {
        const QHash<QString, int> byName = lengths->placeholderLengths(statement_);
        s.textLimits.assign(s.placeholderCount(), 0);
        for (int i = 0; i < s.placeholderCount(); ++i)
            s.textLimits[i] = byName.value(s.placeholderName(i));
        s.limitsFrom = lengths;
    }
    for (int i = 0; i < s.placeholderCount(); ++i) {
        const int limit = s.textLimits[i];
        if (limit > 0 && s.boundValue(i).typeId() == QMetaType::QString) {
            const QString text = s.boundValue(i).toString();
            if (longerThan(text, limit))
                throw UserError(textTooLongForColumnMessage(text, limit));
        }
    }
}

bool Query::next() {
    QSqlError error;
    if (prepared_->next(&error))
        return true;
    if (error.isValid())
        throw db_.failure(error, statement_);
    return false;
}

int Query::column(const QString& name) const {
    const int index = prepared_->column(name);
    if (index < 0)
        throw DbError(QStringLiteral("no column %1 in the result").arg(name), statement_);
    return index;
}

bool Query::isNull(const QString& name) const {
    return prepared_->isNull(column(name));
}

QVariant Query::value(const QString& name) const {
    return prepared_->value(column(name));
}

QString Query::text(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull())
        return QString(QLatin1StringView(""));
    const int type = v.metaType().id();
    if (type == QMetaType::QDateTime)
        return dateTimeText(v.toDateTime());
    if (type == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (type == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

double Query::number(const QString& name) const {
    const int c = column(name);
    double n = 0;
    if (prepared_->number(c, &n)) // a number or NULL, read as it is stored
        return n;
    const QVariant v = prepared_->value(c);
    return v.isNull() ? 0.0 : v.toDouble();
}

qint64 Query::integer(const QString& name) const {
    const int c = column(name);
    qint64 n = 0;
    if (prepared_->integer(c, &n))
        return n;
    const QVariant v = prepared_->value(c);
    return v.isNull() ? 0 : v.toLongLong();
}

bool Query::flag(const QString& name) const {
    const QVariant v = value(name);
    return !v.isNull() && v.toBool();
}

QDateTime Query::parseDateTime(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                               "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(format));
        if (dt.isValid())
            return dt;
    }
    return {};
}

QDateTime Query::dateTime(const QString& name) const {
    return parseDateTime(value(name));
}

QDate Query::date(const QString& name) const {
    return dateTime(name).date();
}

QByteArray Query::bytes(const QString& name) const {
    return value(name).toByteArray();
}

QStringList Query::columns() const {
    QStringList names;
    for (int i = 0; i < prepared_->columnCount(); ++i)
        names << prepared_->columnName(i);
    return names;
}

ResultRows Query::takeRows() {
    QSqlError error;
    std::shared_ptr<const StoredRows> rows = prepared_->takeRows(&error);
    if (!rows)
        throw db_.failure(error, statement_);
    QStringList fields;
    for (const QString& c : columns())
        fields << c.toLower();
    return ResultRows(fields, std::move(rows));
}

int Query::rowsAffected() const {
    return prepared_->rowsAffected();
}
