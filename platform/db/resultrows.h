#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

// The rows of one result as a driver keeps them: a value is converted only when it is read.
class StoredRows {
public:
    virtual ~StoredRows() = default;
    virtual int size() const = 0;
    // The value as Query::value reads it; the row and column are in range.
    virtual QVariant value(int row, int column) const = 0;
    // A number (or NULL, read as 0) without the way through QVariant; false when the cell
    // holds anything else.
    virtual bool number(int row, int column, double* out) const = 0;
};

// Rows computed or read into memory.
std::shared_ptr<const StoredRows> rowsInMemory(QList<QList<QVariant>> rows);

// The rows of a finished result, read-only and shared by copies. Rows from the database
// (Query::takeRows) stay as the database returned them, so that a long list costs little more
// than its transfer and a cell is converted only when something reads it; rows computed in
// memory are kept as given.
class ResultRows {
public:
    ResultRows() = default;
    ResultRows(QStringList fields, std::shared_ptr<const StoredRows> stored);
    ResultRows(QStringList fields, QList<QList<QVariant>> rows);

    const QStringList& fields() const { return fields_; } // lower case
    int fieldIndex(const QString& field) const { return int(fields_.indexOf(field.toLower())); }
    int size() const { return stored_ ? stored_->size() : 0; }
    bool isEmpty() const { return size() == 0; }

    // Null out of range.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }
    // The sum of a column over every row, null counting 0; 0 for a field the rows lack.
    double sum(const QString& field) const;
    // The sums of several columns, the rows read once (not once a column: a long list is far
    // quicker read along its rows).
    QList<double> sums(const QStringList& fields) const;
    // The same sums as money, rounded as the database keeps it.
    double money(const QString& field) const;
    QList<double> money(const QStringList& fields) const;

private:
    QStringList fields_;
    std::shared_ptr<const StoredRows> stored_;
};
