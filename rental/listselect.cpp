/*
 * Turns two date boxes into optional bounds on `drq` and binds exactly the bounds that were put
 * into the statement.
 */
#include "rental/listselect.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

QString DateRange::conditions() const {
    QString s;
    if (from.isValid())
        s += QStringLiteral(" and drq>= :rq0 ");
    if (to.isValid())
        s += QStringLiteral(" and drq<= :rq1 ");
    return s;
}

// The tests must match those in conditions(), so that each placeholder present gets its value.
void DateRange::bind(Query& q) const {
    if (from.isValid())
        q.bindDateTime(QStringLiteral("rq0"), from);
    if (to.isValid())
        q.bindDateTime(QStringLiteral("rq1"), to);
}

DateRange dateRange(const QString& from, const QString& to) {
    DateRange r;
    if (!from.trimmed().isEmpty())
        r.from = dateTimeFromText(from);
    if (!to.trimmed().isEmpty())
        r.to = dateTimeFromText(to);
    return r;
}
