#include "platform/db/query.h"

#include "platform/amounts.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <cmath>

namespace {

QSet<QString> placeholdersOf(const QString& statement) {
    static const QRegularExpression re(QStringLiteral("(?<![:\\w]):([A-Za-z_][A-Za-z0-9_]*)"));
    QSet<QString> names;
    for (auto it = re.globalMatch(statement); it.hasNext();)
        names.insert(it.next().captured(1).toLower());
    return names;
}

QString key(const QString& name) {
    return (name.startsWith(u':') ? name.mid(1) : name).toLower();
}

} // namespace

double roundMoney(double amount) {
    // Scaled in extended precision; nearbyint rounds ties to even in the default mode.
    return static_cast<double>(std::nearbyint(static_cast<long double>(amount) * 10000.0L) / 10000.0L);
}

Query::Query(Database& db, const QString& statement, Locking locking)
    : db_(db), statement_(statement), placeholders_(placeholdersOf(statement)) {
    if (statement.contains(u'\''))
        throw DbError(QStringLiteral("a statement may not hold a quoted literal"), statement);
    if (locking == ForUpdate) {
        if (!db.inTransaction())
            throw DbError(QStringLiteral("a locking read needs a transaction"), statement);
        if (db.backend() == Backend::PostgreSQL)
            statement_ += QStringLiteral(" for update");
    }
    prepare(true);
}

void Query::prepare(bool mayReopen) {
    for (;;) {
        query_ = QSqlQuery(db_.handle());
        query_.setForwardOnly(true);
        query_.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (query_.prepare(statement_))
            return;
        const DbError error = db_.failure(query_.lastError(), statement_);
        if (!mayReopen || db_.inTransaction() || !db_.reopenIfLost())
            throw error;
        mayReopen = false;
    }
}

Query& Query::put(const QString& name, const QVariant& value) {
    const QString k = key(name);
    if (!placeholders_.contains(k))
        throw DbError(QStringLiteral("no parameter :%1 in the statement").arg(k), statement_);
    query_.bindValue(u':' + k, value);
    bound_.insert(k, value);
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
    for (const QString& name : placeholders_)
        if (!bound_.contains(name))
            throw DbError(QStringLiteral("parameter :%1 not bound").arg(name), statement_);
    if (!query_.exec()) {
        const DbError error = db_.failure(query_.lastError(), statement_);
        if (db_.inTransaction() || !db_.reopenIfLost())
            throw error;
        prepare(false);
        for (auto it = bound_.cbegin(); it != bound_.cend(); ++it)
            query_.bindValue(u':' + it.key(), it.value());
        if (!query_.exec())
            throw db_.failure(query_.lastError(), statement_);
    }
    record_ = query_.record();
}

bool Query::next() {
    return query_.next();
}

int Query::column(const QString& name) const {
    const int index = record_.indexOf(name);
    if (index < 0)
        throw DbError(QStringLiteral("no column %1 in the result").arg(name), statement_);
    return index;
}

bool Query::isNull(const QString& name) const {
    return query_.isNull(column(name));
}

QVariant Query::value(const QString& name) const {
    return query_.value(column(name));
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
    const QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

qint64 Query::integer(const QString& name) const {
    const QVariant v = value(name);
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
    const QSqlRecord& r = record_;
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

int Query::rowsAffected() const {
    return query_.numRowsAffected();
}
