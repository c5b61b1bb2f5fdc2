#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Query;

// Packages (套餐): named sets of fee items, each with its price inside the package and a
// quantity (tcmlb, tcszb). A line copies the item's data when it is added. Every function
// throws DbError when the database fails and UserError (its text for the operator) when it
// refuses; nothing is written then.
namespace packages {

inline const QString allCategories = QStringLiteral("所有类别");

// The fee items the composing dialog offers, ordered by name: by search code from its start
// and by sub-category ("所有类别": any); bind with bindItemList.
QString itemListStatement(const QString& code, const QString& category);
void bindItemList(Query& q, const QString& code, const QString& category);
// The sub-categories of the fee items, distinct, in ascending order.
QStringList itemCategories(Database& db);

// The fee item a line is made from, as the item list shows it.
struct Item {
    QString xmmc;
    QString dw;
    QString pyjsm;
    QString dl;
    QString xl;
};

struct Line {
    QString package;
    Item item;
    double price = 0; // the item's price inside the package
    double quantity = 1;
    QString operatorName;
    QDate date;
};

// Adds the line, and the package when it has no row yet, in one transaction. Refuses an item
// the package holds already.
void addLine(Database& db, const Line& line);
void deleteLine(Database& db, qint64 iid);
// Deletes the package with all its lines, in one transaction.
void deletePackage(Database& db, const QString& name);

} // namespace packages
