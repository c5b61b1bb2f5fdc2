#include "platform/db/pgconnection.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QTime>
#include <charconv>
#include <libpq-fe.h>

namespace {

// A reading statement whose run took this long is planned with its values at every later run.
// After five runs the server keeps one plan for any values, and for a period that plan
// searches the date index even when the period holds nearly every row (a year's statistics
// twice as slow); beside such a run, planning costs little.
constexpr qint64 kPlanEachRunAfterMs = 10;

// The type identifiers of the server's built-in types that read as something else than text.
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    RegprocOid = 24,
    Int4Oid = 23,
    XidOid = 28,
    CidOid = 29,
    Float4Oid = 700,
    Float8Oid = 701,
    AbstimeOid = 702,
    ReltimeOid = 703,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TimeTzOid = 1266,
    NumericOid = 1700,
    OidOid = 2278,
};

// The type a column reads as, as Qt's PostgreSQL driver decodes it.
QMetaType typeOf(Oid oid) {
    switch (oid) {
    case BoolOid:
        return QMetaType::fromType<bool>();
    case Int8Oid:
        return QMetaType::fromType<qlonglong>();
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case RegprocOid:
    case XidOid:
    case CidOid:
        return QMetaType::fromType<int>();
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
        return QMetaType::fromType<double>();
    case AbstimeOid:
    case ReltimeOid:
    case DateOid:
        return QMetaType::fromType<QDate>();
    case TimeOid:
    case TimeTzOid:
        return QMetaType::fromType<QTime>();
    case TimestampOid:
    case TimestampTzOid:
        return QMetaType::fromType<QDateTime>();
    case ByteaOid:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// A cell as Qt's PostgreSQL driver reads it (numbers at low precision).
QVariant cellValue(const PGresult* result, int row, int column, Oid oid) {
    const QMetaType type = typeOf(oid);
    if (PQgetisnull(result, row, column))
        return QVariant(type, nullptr);
    const char* v = PQgetvalue(result, row, column);
    switch (type.id()) {
    case QMetaType::Bool:
        return QVariant(v[0] == 't');
    case QMetaType::LongLong: {
        const QByteArray digits = QByteArray::fromRawData(v, qstrlen(v));
        if (v[0] == '-')
            return QVariant(digits.toLongLong());
        return QVariant(digits.toULongLong());
    }
    case QMetaType::Int:
        return QVariant(atoi(v));
    case QMetaType::Double: {
        bool ok = false;
        double number = QByteArray::fromRawData(v, qstrlen(v)).toDouble(&ok);
        if (!ok) {
            if (qstricmp(v, "NaN") == 0)
                number = qQNaN();
            else if (qstricmp(v, "Infinity") == 0)
                number = qInf();
            else if (qstricmp(v, "-Infinity") == 0)
                number = -qInf();
            else
                return {};
        }
        return QVariant(number);
    }
    case QMetaType::QDate: {
        const QString s = QString::fromLatin1(v);
        return QVariant(s.isEmpty() ? QDate() : QDate::fromString(s, Qt::ISODate));
    }
    case QMetaType::QTime: {
        const QString s = QString::fromLatin1(v);
        return QVariant(s.isEmpty() ? QTime() : QTime::fromString(s, Qt::ISODate));
    }
    case QMetaType::QDateTime: {
        QString s = QString::fromLatin1(v);
        if (s.size() < 10)
            return QVariant(QDateTime());
        const QChar sign = s[s.size() - 3];
        if (sign == u'-' || sign == u'+')
            s += QStringLiteral(":00");
        return QVariant(QDateTime::fromString(s, Qt::ISODate).toLocalTime());
    }
    case QMetaType::QByteArray: {
        size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &length);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(v));
    }
}

// A decimal as the server writes numbers ("-123.4500"). Up to 15 digits the digits and the
// power of ten are exact doubles and their quotient is the nearest double to the decimal; other
// texts (exponents, "NaN", longer numbers) take the general conversion.
bool decimalNumber(const char* v, const char* end, double* out) {
    static constexpr double powersOfTen[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = v < end && *v == '-';
    const char* p = negative ? v + 1 : v;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1;
    for (; p < end; ++p) {
        if (*p == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*p < '0' || *p > '9' || ++count > 15) {
            const auto [stop, failed] = std::from_chars(v, end, *out);
            return failed == std::errc() && stop == end;
        }
        digits = digits * 10 + (*p - '0');
        if (decimals >= 0)
            ++decimals;
    }
    if (count == 0)
        return false;
    const double magnitude = double(digits) / powersOfTen[decimals < 0 ? 0 : decimals];
    *out = negative ? -magnitude : magnitude;
    return true;
}

// A number cell (or NULL, read as 0) without the way through QVariant; false for other types.
bool cellNumber(const PGresult* result, int row, int column, Oid oid, double* out) {
    switch (oid) {
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
        break;
    default:
        return false;
    }
    const int length = PQgetlength(result, row, column);
    if (length == 0 && PQgetisnull(result, row, column)) {
        *out = 0;
        return true;
    }
    const char* v = PQgetvalue(result, row, column);
    return decimalNumber(v, v + length, out); // "NaN" and the like the long way
}

// The rows of a result, kept in the result itself.
class PostgresRows final : public StoredRows {
public:
    PostgresRows(PGresult* result, std::vector<Oid> types) : result_(result), types_(std::move(types)) {}
    ~PostgresRows() override { PQclear(result_); }
    PostgresRows(const PostgresRows&) = delete;
    PostgresRows& operator=(const PostgresRows&) = delete;

    int size() const override { return PQntuples(result_); }
    QVariant value(int row, int column) const override {
        return cellValue(result_, row, column, types_[column]);
    }
    bool number(int row, int column, double* out) const override {
        return cellNumber(result_, row, column, types_[column], out);
    }

private:
    PGresult* result_;
    std::vector<Oid> types_;
};

class PostgresStatement final : public Statement {
public:
    PostgresStatement(PgConnection& connection, const QString& text, int serial)
        : Statement(text), conn_(connection), name_("vq_" + QByteArray::number(serial)) {}
    ~PostgresStatement() override { reset(); }

    bool prepare(QSqlError* error);
    bool run(QSqlError* error) override;
    bool next(QSqlError*) override { return result_ && ++row_ < rows_; }
    bool isNull(int column) const override { return !readable(column) || PQgetisnull(result_, row_, column); }
    QVariant value(int column) const override {
        return readable(column) ? cellValue(result_, row_, column, types_[column]) : QVariant();
    }
    bool number(int column, double* out) const override {
        return readable(column) && cellNumber(result_, row_, column, types_[column], out);
    }
    std::shared_ptr<const StoredRows> takeRows(QSqlError* error) override;
    bool integer(int column, qint64* out) const override;
    int rowsAffected() const override { return result_ ? QByteArray(PQcmdTuples(result_)).toInt() : 0; }
    void reset() override;
    void release() override;
    void discard() override;

private:
    bool readable(int column) const {
        return result_ && row_ >= 0 && row_ < rows_ && column >= 0 && column < columnCount();
    }

    PgConnection& conn_;
    QByteArray name_;
    QByteArray numbered_; // the text with $1, $2, ...
    bool planEachRun_ = false;
    PGresult* result_ = nullptr;
    int row_ = -1;
    int rows_ = 0;
    std::vector<Oid> types_;
    std::vector<int> placeholderOfParameter_; // $i + 1 -> placeholder
    std::vector<QByteArray> texts_;
    std::vector<const char*> params_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

bool PostgresStatement::prepare(QSqlError* error) {
    const QString numbered = parsePlaceholders(&placeholderOfParameter_);
    const int n = int(placeholderOfParameter_.size());
    texts_.assign(n, QByteArray());
    params_.assign(n, nullptr);
    lengths_.assign(n, 0);
    formats_.assign(n, 0);
    numbered_ = numbered.toUtf8();
    PGresult* result = conn_.exchange(
        [this, n](PGconn* c) {
            return PQsendPrepare(c, name_.constData(), numbered_.constData(), n, nullptr);
        },
        QStringLiteral("Unable to prepare statement"), error);
    PQclear(result);
    dead_ = !result;
    return result != nullptr;
}

bool PostgresStatement::run(QSqlError* error) {
    reset();
    const int n = int(placeholderOfParameter_.size());
    for (int i = 0; i < n; ++i) {
        const QVariant& v = values_[placeholderOfParameter_[i]];
        formats_[i] = 0;
        if (boundAsNull(v)) {
            params_[i] = nullptr;
            lengths_[i] = 0;
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QByteArray:
            texts_[i] = *static_cast<const QByteArray*>(v.constData());
            formats_[i] = 1; // the bytes as they are
            break;
        case QMetaType::Bool:
            texts_[i] = v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
            break;
        case QMetaType::Double:
            // The shortest text that reads back as the same double, as Qt's driver writes it.
            texts_[i] = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            texts_[i] = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            texts_[i] = QByteArray::number(v.toULongLong());
            break;
        case QMetaType::QString:
            texts_[i] = static_cast<const QString*>(v.constData())->toUtf8();
            break;
        default:
            texts_[i] = v.toString().toUtf8();
            break;
        }
        params_[i] = texts_[i].constData();
        lengths_[i] = int(texts_[i].size());
    }
    QElapsedTimer took;
    took.start();
    PGresult* result = conn_.exchange(
        [this, n](PGconn* c) {
            return planEachRun_ ? PQsendQueryParams(c, numbered_.constData(), n, nullptr, params_.data(),
                                                    lengths_.data(), formats_.data(), 0)
                                : PQsendQueryPrepared(c, name_.constData(), n, params_.data(),
                                                      lengths_.data(), formats_.data(), 0);
        },
        QStringLiteral("Unable to create query"), error);
    const qint64 elapsed = took.elapsed();
    switch (result ? PQresultStatus(result) : PGRES_FATAL_ERROR) {
    case PGRES_TUPLES_OK: {
        planEachRun_ = planEachRun_ || elapsed >= kPlanEachRunAfterMs;
        result_ = result;
        rows_ = PQntuples(result);
        const int count = PQnfields(result);
        if (count != columnCount()) { // a prepared statement keeps the shape of its result
            QStringList names;
            types_.resize(count);
            for (int i = 0; i < count; ++i)
                names << QString::fromUtf8(PQfname(result, i));
            setColumns(names);
        }
        for (int i = 0; i < count; ++i)
            types_[i] = PQftype(result, i);
        return true;
    }
    case PGRES_COMMAND_OK:
    case PGRES_EMPTY_QUERY:
        result_ = result;
        return true;
    default: // the connection told what failed
        PQclear(result);
        return false;
    }
}

bool PostgresStatement::integer(int column, qint64* out) const {
    if (!readable(column) ||
        (types_[column] != Int2Oid && types_[column] != Int4Oid && types_[column] != Int8Oid))
        return false;
    if (PQgetisnull(result_, row_, column)) {
        *out = 0;
        return true;
    }
    const char* v = PQgetvalue(result_, row_, column);
    bool ok = false;
    *out = QByteArray::fromRawData(v, qstrlen(v)).toLongLong(&ok);
    return ok;
}

std::shared_ptr<const StoredRows> PostgresStatement::takeRows(QSqlError* error) {
    if (!result_ || PQresultStatus(result_) != PGRES_TUPLES_OK || row_ >= 0)
        return Statement::takeRows(error); // nothing, or what is left after reading
    auto rows = std::make_shared<PostgresRows>(result_, types_);
    result_ = nullptr;
    reset();
    return rows;
}

void PostgresStatement::reset() {
    PQclear(result_);
    result_ = nullptr;
    row_ = -1;
    rows_ = 0;
}

// The rows already read stay: a result lives apart from its connection, and a query that
// read inside a transaction may read its rows after a commit that opened the connection again.
void PostgresStatement::release() {
    dead_ = true;
}

void PostgresStatement::discard() {
    // A session in a failed transaction refuses even this; its statements go with it.
    PGconn* c = conn_.native();
    if (!dead_ && c && PQtransactionStatus(c) != PQTRANS_INERROR) {
        const QByteArray deallocate = "deallocate " + name_;
        QSqlError ignored;
        PQclear(conn_.exchange([&deallocate](PGconn* c) { return PQsendQuery(c, deallocate.constData()); },
                               QStringLiteral("deallocate"), &ignored));
    }
    release();
}

} // namespace

std::unique_ptr<Statement> Statement::postgres(PgConnection& connection, const QString& text, int serial,
                                               QSqlError* error) {
    auto statement = std::make_unique<PostgresStatement>(connection, text, serial);
    if (!statement->prepare(error))
        return nullptr;
    return statement;
}
