#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Query;

// The conditions a query window builds from its filled boxes, each with its parameter, so
// that the list, its totals and its export run with the same ones:
//
//   QueryConditions c;
//   c.prefix("khkh", "kh2", Edit1->text());       // always: an empty box matches every card
//   c.prefixIfFilled("khmc", "khmc", Edit2->text());
//   c.from("dczrq", "rq0", Edit3->text());         // throws UserError when not a date
//   c.equals("klx", "klx", ComboBox1->currentText()); // "所有" adds nothing
//   "select * from czpzb" + c.where()  ...  c.bind(query);
//
// Nothing typed is ever pasted into a statement; every value is a parameter.
class QueryConditions {
public:
    // column like text + "%".
    QueryConditions& prefix(const QString& column, const QString& param, const QString& text);
    // The same, only when the box holds text.
    QueryConditions& prefixIfFilled(const QString& column, const QString& param, const QString& text);
    // column = text, when the box holds text other than "所有".
    QueryConditions& equals(const QString& column, const QString& param, const QString& text);
    // column >= / <= the day typed, when the box holds text; its time of day, if any, is left
    // out, since the columns filtered hold days. Throws UserError when it is not a date.
    QueryConditions& from(const QString& column, const QString& param, const QString& text);
    QueryConditions& to(const QString& column, const QString& param, const QString& text);
    // A condition the caller writes with its own parameter (a fixed value).
    QueryConditions& add(const QString& condition, std::function<void(Query&)> bind);

    // " where a and b ...", or "" when there is none.
    QString where() const;
    // " and a and b ...", to follow a statement's own where clause.
    QString andMore() const;
    void bind(Query& q) const;
    // A copy of the binder, for the statements run later with the same values.
    std::function<void(Query&)> binder() const;

private:
    struct Item {
        QString condition;
        std::function<void(Query&)> bind;
    };
    QList<Item> items_;
};

// The day a date box holds: its text as a date with or without a time of day.
QDate typedDay(const QString& text);
