/*
 * Turns the filter of the records list into SQL text with named placeholders and a function that
 * fills them, and runs the total. The list and the sum share one condition text and one binder, so
 * both cover the same records. Build the Select first, then apply bind to a query on either text
 * before executing it.
 */
#include "rental/records.h"

#include "platform/db/query.h"
#include "rental/listselect.h"

namespace records {

Select select(const Filter& filter) {
    const DateRange range = dateRange(filter.from, filter.to);
    // The parentheses keep the later "and" conditions applying to both card columns. An empty
    // prefix binds "%", which matches any card number that is not NULL.
    QString where = QStringLiteral(" (khkh like :khkh or jzkh like :jzkh)  ") + range.conditions();
    const bool byType = filter.klx != all;
    if (byType)
        where += QStringLiteral(" and klx= :klx ");
    const bool byOperator = filter.operatorName != all;
    if (byOperator)
        where += QStringLiteral(" and czy= :czy ");
    const bool byPayment = filter.paymentMethod != all;
    if (byPayment)
        where += QStringLiteral(" and skfs= :skfs ");
    if (filter.voided != Filter::Voided::All)
        where += QStringLiteral(" and sfzf= :sfzf ");

    Select s;
    s.list = QStringLiteral("select * from js_jsmxb where") + where + QStringLiteral(" order by iid ");
    s.total = QStringLiteral("select sum(zjer) as expr1001 from js_jsmxb where ") + where;
    // Captured by copy, so the binder outlives the caller's filter; the flags bind a value only
    // where its placeholder was added.
    s.bind = [filter, range, byType, byOperator, byPayment](Query& q) {
        q.bind(QStringLiteral("khkh"), filter.cardPrefix + u'%');
        q.bind(QStringLiteral("jzkh"), filter.cardPrefix + u'%');
        range.bind(q);
        if (byType)
            q.bind(QStringLiteral("klx"), filter.klx);
        if (byOperator)
            q.bind(QStringLiteral("czy"), filter.operatorName);
        if (byPayment)
            q.bind(QStringLiteral("skfs"), filter.paymentMethod);
        if (filter.voided != Filter::Voided::All)
            q.bind(QStringLiteral("sfzf"),
                   filter.voided == Filter::Voided::Yes ? QStringLiteral("是") : QStringLiteral("否"));
    };
    return s;
}

double total(Database& db, const Select& select) {
    Query q(db, select.total);
    select.bind(q);
    q.exec();
    return q.next() ? q.number(QStringLiteral("expr1001")) : 0;
}

} // namespace records
