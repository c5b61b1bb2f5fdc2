/*
 * Implements the driver-independent half of a prepared statement: values go in by placeholder,
 * rows come out by column. parsePlaceholders() has to run before the other placeholder methods,
 * since it fills the name list and sizes the arrays that setValue() indexes directly. Name lookups
 * remember each spelling they resolve, so a repeated lookup costs one hash access.
 */
#include "platform/db/statement.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

Statement::Statement(const QString& text) : text_(text) {}

// Given `occurrences`, "a = :x OR b = :X" becomes "a = $1 OR b = $2" with occurrences {0, 0}: two
// parameters that both read placeholder 0. Without it the text comes back unchanged.
QString Statement::parsePlaceholders(std::vector<int>* occurrences) {
    // A colon after a word character or another colon is no placeholder ("x::text").
    static const QRegularExpression re(QStringLiteral("(?<![:\\w]):([A-Za-z_][A-Za-z0-9_]*)"));
    QString out;
    qsizetype copied = 0;
    for (auto it = re.globalMatch(text_); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        qsizetype index = placeholders_.indexOf(name);
        if (index < 0) {
            index = placeholders_.size();
            placeholders_ << name;
        }
        if (occurrences) {
            occurrences->push_back(int(index));
            out += QStringView(text_).mid(copied, m.capturedStart() - copied);
            out += u'$' + QString::number(occurrences->size());
            copied = m.capturedEnd();
        }
    }
    // Both arrays run parallel to placeholders_, so any index from placeholder() other than -1
    // fits them.
    values_.assign(placeholders_.size(), QVariant());
    bound_.assign(placeholders_.size(), 0);
    if (!occurrences)
        return text_;
    out += QStringView(text_).mid(copied);
    return out;
}

int Statement::placeholder(const QString& spelledName) {
    const auto found = placeholderBySpelling_.constFind(spelledName);
    if (found != placeholderBySpelling_.cend())
        return *found;
    // A miss is remembered as -1 as well, so a lookup made before parsing would keep failing
    // afterwards.
    const QString key = (spelledName.startsWith(u':') ? spelledName.mid(1) : spelledName).toLower();
    const int index = int(placeholders_.indexOf(key));
    placeholderBySpelling_.insert(spelledName, index);
    return index;
}

// Only the flags are cleared. Old values stay in values_, so ask isBound() before trusting
// boundValue().
void Statement::clearValues() {
    std::fill(bound_.begin(), bound_.end(), 0);
}

void Statement::setValue(int index, const QVariant& value) {
    values_[index] = value;
    bound_[index] = 1;
}

std::shared_ptr<const StoredRows> Statement::takeRows(QSqlError* error) {
    QList<QList<QVariant>> rows;
    while (next(error)) {
        QList<QVariant> row;
        row.reserve(columnCount());
        for (int c = 0; c < columnCount(); ++c)
            row.append(value(c));
        rows.append(std::move(row));
    }
    // next() returns false both at the end and on failure, and only the error tells them apart. It
    // must therefore be clear on entry. Rows read before a failure are dropped.
    if (error->isValid())
        return nullptr;
    return rowsInMemory(std::move(rows));
}

void Statement::setColumns(QStringList names) {
    if (names == columns_)
        return;
    columns_ = std::move(names);
    // The remembered indexes belong to the old column list.
    columnBySpelling_.clear();
}

int Statement::column(const QString& spelledName) {
    const auto found = columnBySpelling_.constFind(spelledName);
    if (found != columnBySpelling_.cend())
        return *found;
    // The first match wins: with columns "id" and "ID", either spelling yields 0.
    int index = -1;
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(spelledName, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index >= 0) // a result without the column may be one run before the columns are known
        columnBySpelling_.insert(spelledName, index);
    return index;
}

bool boundAsNull(const QVariant& value) {
    if (value.isNull())
        return true;
    // In Qt 6 a QVariant holding a null QString is not itself null, so the contained value is
    // asked. An empty but non-null string still counts as a value.
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(value.constData())->isValid();
    case QMetaType::QDate:
        return !static_cast<const QDate*>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(value.constData())->isValid();
    default:
        return false;
    }
}
