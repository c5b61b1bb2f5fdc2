#pragma once

#include "platform/db/database.h"
#include "platform/db/rowvalues.h"

#include <QString>
#include <array>

// One row of js_jsb: the price ladder of a charging item.
struct TimingMode {
    qint64 iid = 0;
    QString sflb;                          // charging item name
    std::array<double, 26> xs{};           // xs[1]..xs[25]; xs[9] holds the grace minutes, not a price
    std::array<double, 25> hxs{};          // hxs[1]..hxs[24]; hxs[24] also prices each whole day
    double byje = 0, bbtje = 0, bgyje = 0; // package amounts: kept, priced by no rule
    QString qyf;                           // "否" = ladder; any other value, empty included = per minute
    double avefzje = 0;                    // price per minute

    double graceMinutes() const { return xs[9]; }
    bool perMinute() const { return qyf != QStringLiteral("否"); }
    // The stored price of ladder step k (1..49); step 49 is priced as a whole day.
    double stepPrice(int k) const;
};

// The mode of a charging item. An item without a row gets an empty mode: every number 0 and
// qyf empty, which prices every ride at 0 in the per-minute branch.
TimingMode readTimingMode(Database& db, const QString& sflb);
// A row of js_jsb as a list grid holds it (the timing-mode list's selected row).
TimingMode timingModeFromRow(const RowValues& row);

enum class TimingModeWrite { Inserted, Updated };

// The editor's save: updates the row of mode.sflb when one exists, else inserts one. Every
// column but iid is written. Two desks saving one item at once leave one row of it: one
// inserts, the other then updates.
TimingModeWrite writeTimingMode(Database& db, const TimingMode& mode);

// The list's delete: a mode stays while any card names its item.
bool timingModeInUse(Database& db, const QString& sflb);
void removeTimingMode(Database& db, qint64 iid);

// "删除" of the timing-mode list for its selected row: refuses a mode still named by a card,
// asks, then deletes. True when the row was deleted (the list then reopens).
bool deleteTimingMode(Database& db, qint64 iid, const QString& sflb);

inline const QString kTimingModeInUseMessage =
    QStringLiteral("您在发新卡时已经设置了此计时收费方法，不能删除此计时方法！");
inline const QString kConfirmTimingModeDelete = QStringLiteral("您确定要删除此条记录吗？");
