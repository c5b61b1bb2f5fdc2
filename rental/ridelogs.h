#pragma once

#include "platform/db/database.h"
#include "rental/listselect.h"

#include <QDate>
#include <QString>

// The statements of the lists of cancelled starts (x_qxb), points rows (js_jfb) and vehicle
// changes (x_hcb). Card numbers match as a prefix; a date box left empty sets no bound; a
// date box that is not a date throws UserError before anything runs.
namespace ridelogs {

ListSelect cancelledStarts(const QString& cardPrefix, const QString& from, const QString& to);

enum class Voided { All, No, Yes };
ListSelect pointsRows(const QString& cardPrefix, const QString& from, const QString& to, Voided voided);

// The changes of the days from `from` to `to`, both included, in the order they were made.
ListSelect vehicleChanges(const QDate& from, const QDate& to);
void deleteVehicleChange(Database& db, qint64 iid);

} // namespace ridelogs

// The renter register js_fyb as the renter picker lists it.
namespace renters {

ListSelect all(); // every renter, by name
// Every renter whose name or phone contains the text (an empty text: every renter with a
// name or a phone), by name.
ListSelect search(const QString& text);
void remove(Database& db, qint64 iid);

} // namespace renters
