#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class Query;

// A list window's statement, built from its filled boxes, with the values to bind: for
// QueryGrid::open, and for the totals that take the same conditions.
struct ListSelect {
    QString statement;
    std::function<void(Query&)> bind;
};

// The date boxes of a list: " and drq>= :rq0 " and " and drq<= :rq1 " for the boxes that are
// filled. Each is read when the range is made, so that a box that is not a date stops the
// list before its statement is built.
struct DateRange {
    QDateTime from, to; // invalid: no bound
    QString conditions() const;
    void bind(Query& q) const;
};
// Throws UserError when a filled box does not hold a date.
DateRange dateRange(const QString& from, const QString& to);
