#pragma once

#include "cashier/listing.h"
#include "platform/db/database.h"
#include "platform/report/bandedreport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Reservations of a station for a meal period of a day (ftydb). A station holds one
// reservation per meal period and day; a reservation leaves the station's state alone, and
// cancelling one frees a station marked reserved. Refusals throw UserError (nothing written),
// failures of the database DbError.
namespace reservations {

// The meal periods a reservation is for, fixed.
QStringList mealPeriods();

struct Station {
    QString fjh, fjmc;
};
// Every station, in iid order or by number.
QList<Station> stations(Database& db, bool byNumber);

// A reservation as typed.
struct Typed {
    QString fjh, fjmc; // the station picked
    QString guests;    // empty is 0
    QString date;      // "yyyy-MM-dd"
    QString time;      // "HH:mm"
    QString period;    // 上午, 下午 or 晚上
    QString contact, remark;
    QString operatorName;
};

// Records the reservation: refused without a station ("请选择餐台号！") or a meal period
// ("请选择餐次！"), for a guest count, date or time that is not one, and when the station is
// reserved for that meal period on that day already ("些时间段有人预订了此餐台！").
void reserve(Database& db, const Typed& typed);

// The reservations of the days from..to (both included), of the station of that name when one
// is given, by station number and reserved time.
Listing reserved(const QDate& from, const QDate& to, const QString& stationName);

// Cancels the reservation (by its id) and frees its station when the station is marked
// reserved, in one transaction; one that another desk cancelled already is refused.
void cancel(Database& db, qint64 iid, const QString& fjh);

// "餐台预定报表" over the listed rows in their order.
BandedReport report(const QList<ReportRow>& rows);

inline const QString kTakenMessage = QStringLiteral("些时间段有人预订了此餐台！");
inline const QString kCancelledMessage = QStringLiteral("此预定已经取消（可能在其他收银台）！");

} // namespace reservations
