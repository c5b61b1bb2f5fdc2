#pragma once

#include "cashier/billlines.h"
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Order entry (开台点单): a free station is opened for a bill, and while it is occupied the
// bill's open lines (ftxhmxlsb) are added and removed, until the cashier list picks the station
// for its checkout. Every function throws DbError when the database fails and UserError (its
// text for the operator) when it refuses; nothing is written then.
namespace orderentry {

// A station as the window shows it, with its open bill while it is occupied.
struct Station {
    QString fjh, fjmc, fjzt;
    QString zdlsh; // the open bill's serial
    QString fwy, sgdh;
    int xhrs = 0;
    QDateTime rq;   // the open bill's business date
    QDateTime djsj; // when the station was opened
};

// Every station, in iid order.
QList<Station> stations(Database& db);
// The station as it stands; nullopt when there is none of that number.
std::optional<Station> station(Database& db, const QString& fjh);

// What the operator gives when a station is opened.
struct Opening {
    QString persons;      // as typed: a whole number from 1 to 999
    QString waiter;       // fwy, may be empty
    QString manualNumber; // sgdh, may be empty
    QDate businessDate;   // rq
    QDateTime now;        // djsj
};

// Opens the free station for a new bill: it becomes occupied with the guests, waiter, manual
// bill number, business date, start time and a new open-bill serial. The serial is taken in
// the series of the checkout's bill numbers and registered inside the transaction, so that no
// two bills, at any desk, share one; a single station's checkout makes it the bill's number.
// Refuses a station that is no longer free (opened at another desk meanwhile, reserved) and a
// guest count that is not a whole number from 1 to 999. Returns the station as opened.
Station openStation(Database& db, const QString& fjh, const Opening& opening);

enum class LineKind {
    Ordered,  // sold at the item's price
    Free,     // given free: "赠单" in its printed name, never charged
    Returned, // taken back: "退单" in its printed name, a negative quantity
};

// A fee item as a line takes it (sfxmb).
struct FeeItem {
    QString xmmc, pyjsm, dl, xl, dw;
    double yhhdj = 0;
};

// The open line of `quantity` (above 0) of the item on the station's bill, every column as the
// checkout, the reports and the reversal read it: the station's opening (serial, manual number,
// guests, start, day, waiter), the item's name, code, categories, unit and price, the amount at
// that price (taken back: negative; given free: charged 0), rate 10, flagged "N" to be folded
// with its like at the checkout, not yet printed.
billlines::BillLine newLine(const Station& at, const FeeItem& item, double quantity, LineKind kind,
                            const QString& operatorName);

// Adds a line of the item to the open bill the window shows on the station, which must still
// hold that bill (not checked out, moved or merged at another desk meanwhile). Refuses a
// quantity that is not above 0 and an item that is gone.
void addLine(Database& db, const Station& shown, const QString& xmmc, double quantity, LineKind kind,
             const QString& operatorName);

// Removes an open line of the bill the window shows. Refuses while the station is picked for
// the checkout in the cashier list (its lines are on their way to the bill) and a line that is
// gone.
void removeLine(Database& db, const Station& shown, qint64 iid);

// The station's open lines after discount: what the bill charges at its prices.
double openAmount(Database& db, const QString& fjh);

inline const QString kNotFreeMessage =
    QStringLiteral("此餐台不是空闲状态（可能已在其他收银台开台），不能开台！");
inline const QString kBillChangedMessage =
    QStringLiteral("此餐台的帐单已经结帐或变动（可能在其他收银台），请重新选择餐台！");
inline const QString kPersonsMessage = QStringLiteral("人数必须是1到999之间的整数！");
inline const QString kQuantityMessage = QStringLiteral("数量必须大于0！");
inline const QString kNoItemMessage = QStringLiteral("没有找到此收费项目！");
inline const QString kPickedMessage = QStringLiteral("此餐台已在前台收银管理中选择结帐，不能删除消费记录！");
inline const QString kLineGoneMessage = QStringLiteral("此消费记录已经不存在（可能已在其他收银台结帐）！");

} // namespace orderentry
