#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <functional>

class Query;

// The consumption records list: the statements of its query, built from the boxes.
namespace records {

inline const QString all = QStringLiteral("所有");

// The query's conditions as the window's boxes hold them.
struct Filter {
    QString cardPrefix; // the record's card or the card that paid for it begins with it
    QString from;       // date texts; empty = open
    QString to;
    QString klx = all;           // "所有" or a card type
    QString operatorName = all;  // "所有" or what was typed or chosen
    QString paymentMethod = all; // "所有" or a payment method
    enum class Voided { All, No, Yes } voided = Voided::All;
};

// The list (by iid) and its total of zjer (expr1001), with the same conditions and values.
struct Select {
    QString list;
    QString total;
    std::function<void(Query&)> bind;
};
// Throws UserError when a date box does not hold a date.
Select select(const Filter& filter);

// The total of a select, 0 over no rows. Throws DbError.
double total(Database& db, const Select& select);

} // namespace records
