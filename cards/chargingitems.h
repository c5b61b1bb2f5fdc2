#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

// Charging items (js_xmb): the kinds of vehicle the shop rents out, each with the deposit
// asked per vehicle. Cards, timing modes and consumption records refer to an item by name.
struct ChargingItem {
    qint64 iid = 0;
    QString sflb;
    double je = 0;
};

// The items in name order, as the charging-items window lists them.
QList<ChargingItem> chargingItems(Database& db);
// The item names that the ride dialogs, the card issue and the timing modes offer, in name
// order (a dialog that selects "the first item" gets the same one every time).
QStringList chargingItemNames(Database& db);
// The deposit per vehicle of an item; 0 when no item has that name.
double chargingItemDeposit(Database& db, const QString& sflb);

// Each returns the message for the operator when it wrote nothing, or an empty text. A
// deposit is a number not below 0.
// Saving a name that exists replaces that item (a new row with the new deposit); the
// replacement happens all at once. An empty deposit is 0. Two desks saving one name at once
// leave one row of it, with the deposit saved last.
QString addChargingItem(Database& db, const QString& name, const QString& deposit);
// Changes the deposit of the row listed; when that row is gone (deleted, or replaced by a save
// of its name at another desk) nothing is written and kChargingItemGoneMessage says so.
QString changeChargingItemDeposit(Database& db, qint64 iid, const QString& deposit);
void deleteChargingItem(Database& db, qint64 iid);

inline const QString kChargingItemGoneMessage =
    QStringLiteral("此收费项目已被删除或在其他收银台重新保存，请重新打开收费项目设置！");
