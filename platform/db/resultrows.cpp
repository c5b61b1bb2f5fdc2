/*
 * Answers cell reads and column totals of a finished result through StoredRows, sums trying
 * number() on a cell before value(), and the money forms rounding only finished totals.
 */
#include "platform/db/resultrows.h"

#include "platform/db/query.h"

namespace {

class MemoryRows final : public StoredRows {
public:
    explicit MemoryRows(QList<QList<QVariant>> rows) : rows_(std::move(rows)) {}
    int size() const override { return int(rows_.size()); }
    // A row shorter than the fields reads as null in the missing columns; the row itself must
    // exist.
    QVariant value(int row, int column) const override { return rows_[row].value(column); }
    // Always declines, so sums() converts the cell through value(), a text that is no number
    // counting 0.
    bool number(int, int, double*) const override { return false; }

private:
    QList<QList<QVariant>> rows_;
};

} // namespace

std::shared_ptr<const StoredRows> rowsInMemory(QList<QList<QVariant>> rows) {
    return std::make_shared<MemoryRows>(std::move(rows));
}

ResultRows::ResultRows(QStringList fields, std::shared_ptr<const StoredRows> stored)
    : fields_(std::move(fields)), stored_(std::move(stored)) {}

ResultRows::ResultRows(QStringList fields, QList<QList<QVariant>> rows)
    : fields_(std::move(fields)), stored_(rowsInMemory(std::move(rows))) {}

QVariant ResultRows::value(int row, int column) const {
    // Without stored rows size() is 0, so this test also keeps a null stored_ from being followed.
    if (row < 0 || row >= size() || column < 0 || column >= fields_.size())
        return {};
    return stored_->value(row, column);
}

QList<double> ResultRows::sums(const QStringList& fields) const {
    QList<int> columns;
    for (const QString& f : fields)
        columns << fieldIndex(f);
    QList<long double> totals(fields.size(), 0);
    for (int r = 0, n = size(); r < n; ++r)
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // An unknown field keeps its place with total 0, so totals match the order asked for.
            if (columns[i] < 0)
                continue;
            double d = 0;
            if (!stored_->number(r, columns[i], &d))
                d = stored_->value(r, columns[i]).toDouble();
            totals[i] += d;
        }
    QList<double> out;
    for (long double t : totals)
        out << static_cast<double>(t);
    return out;
}

double ResultRows::sum(const QString& field) const {
    return sums({field}).first();
}

double ResultRows::money(const QString& field) const {
    // Rounded after adding: 0.00004 twice makes 0.00008, so 0.0001; rounding each cell first would
    // give 0.
    return roundMoney(sum(field));
}

QList<double> ResultRows::money(const QStringList& fields) const {
    QList<double> totals = sums(fields);
    for (double& t : totals)
        t = roundMoney(t);
    return totals;
}
