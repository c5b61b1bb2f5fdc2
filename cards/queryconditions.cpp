/*
 * Builds the conditions of a query from the boxes the operator filled in. Each condition is stored
 * with the function that binds its value, so the SQL text and the bindings cannot drift apart. A
 * caller chains the conditions, puts where or andMore into its SQL, and then runs bind or binder
 * on the query made from it.
 */
#include "cards/queryconditions.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

namespace {
const QString all = QStringLiteral("所有");
}

QDate typedDay(const QString& text) {
    return dateTimeFromText(text).date();
}

QueryConditions& QueryConditions::prefix(const QString& column, const QString& param, const QString& text) {
    // "12" is bound as "12%". An empty text becomes "%", which still drops rows whose column is
    // null; prefixIfFilled leaves the condition out instead.
    return add(column + QStringLiteral(" like :") + param,
               [param, pattern = text + u'%'](Query& q) { q.bind(param, pattern); });
}

QueryConditions& QueryConditions::prefixIfFilled(const QString& column, const QString& param,
                                                 const QString& text) {
    return text.isEmpty() ? *this : prefix(column, param, text);
}

QueryConditions& QueryConditions::equals(const QString& column, const QString& param, const QString& text) {
    // Both an empty box and the entry "所有" mean no restriction, so no condition is added.
    if (text.isEmpty() || text == all)
        return *this;
    return add(column + QStringLiteral("= :") + param, [param, text](Query& q) { q.bind(param, text); });
}

QueryConditions& QueryConditions::from(const QString& column, const QString& param, const QString& text) {
    if (text.isEmpty())
        return *this;
    // Parsed when the condition is added, so a bad date shows up here and not later while a query
    // is being bound.
    const QDate day = typedDay(text);
    return add(column + QStringLiteral(">= :") + param, [param, day](Query& q) { q.bindDate(param, day); });
}

QueryConditions& QueryConditions::to(const QString& column, const QString& param, const QString& text) {
    if (text.isEmpty())
        return *this;
    const QDate day = typedDay(text);
    return add(column + QStringLiteral("<= :") + param, [param, day](Query& q) { q.bindDate(param, day); });
}

// The condition goes into the SQL as it is, and values travel only through bind. Each condition
// needs its own param name, also when two of them, such as a from and a to, test the same column.
QueryConditions& QueryConditions::add(const QString& condition, std::function<void(Query&)> bind) {
    items_.append({condition, std::move(bind)});
    return *this;
}

QString QueryConditions::where() const {
    const QString more = andMore();
    // andMore starts with " and "; dropping its first 4 characters leaves the space, so " and a=
    // :a" becomes " where a= :a".
    return more.isEmpty() ? QString() : QStringLiteral(" where") + more.mid(4);
}

QString QueryConditions::andMore() const {
    QString text;
    for (const Item& i : items_)
        text += QStringLiteral(" and ") + i.condition;
    return text;
}

void QueryConditions::bind(Query& q) const {
    for (const Item& i : items_)
        i.bind(q);
}

std::function<void(Query&)> QueryConditions::binder() const {
    // Works on a copy of the conditions, so it may outlive this object and does not see conditions
    // added later.
    return [items = items_](Query& q) {
        for (const Item& i : items)
            i.bind(q);
    };
}
