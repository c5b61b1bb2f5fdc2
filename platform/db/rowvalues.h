#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// The values of one row being posted from a grid, by column name without regard to case.
class RowValues {
public:
    QVariant value(const QString& column) const { return values_.value(column.toLower()); }
    void setValue(const QString& column, const QVariant& value) { values_.insert(column.toLower(), value); }
    bool contains(const QString& column) const { return values_.contains(column.toLower()); }

    QString text(const QString& column) const { return value(column).toString(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    bool flag(const QString& column) const { return value(column).toBool(); }
    // Null, or a text without characters.
    bool isEmpty(const QString& column) const {
        const QVariant v = value(column);
        return v.isNull() || v.toString().isEmpty();
    }
    QStringList columns() const { return values_.keys(); }

private:
    QMap<QString, QVariant> values_;
};
