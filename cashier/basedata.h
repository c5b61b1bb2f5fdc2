#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

// The station cashier's base data and settings kept in the database: five pick lists, the
// meal periods, the receipt header, the hour rule, the manual-discount password and the stock
// mode. Every function throws DbError when the database fails and UserError (its text for the
// operator) when a value is refused; nothing is written then.
namespace basedata {

// A pick list: one table of values in iid order, and the messages of its save and delete.
struct PickList {
    const char* table; // fixed here, never typed: statements are built from it
    const char* column;
    const char* emptyOnSave;
    const char* emptyOnDelete;
    const char* duplicate;
};

extern const PickList stationTypes;   // ftlxb.ftlx, the stations' types
extern const PickList units;          // dwb.dwmc, units of the fee items
extern const PickList posts;          // gwmcb.gwmc, waiters' posts
extern const PickList departments;    // bmmcb.bmmc, waiters' departments
extern const PickList subCategories;  // xlb.xllx, fee items' sub-categories
extern const PickList mainCategories; // dlb.dllx, fee items' main categories: read only

// The main categories that the bill summaries and the reports sum by: bar (btje), kitchen
// (cbje) and other (qtje). A line of any other category counts in no column.
inline const QString barCategory = QStringLiteral("吧台");
inline const QString kitchenCategory = QStringLiteral("厨部");
inline const QString otherCategory = QStringLiteral("其它");

QStringList values(Database& db, const PickList& list);
// Adds a value that the list does not hold yet (compared without regard to case).
void addValue(Database& db, const PickList& list, const QString& value);
// Deletes the rows holding the value; a value not in the list deletes nothing, silently.
// Rows of other tables that carry the value keep it.
void deleteValue(Database& db, const PickList& list, const QString& value);

// The meal periods "上午", "下午", "晚上": start and end as hour:minute text.
struct MealPeriod {
    QString start;
    QString end;
};
MealPeriod mealPeriod(Database& db, const QString& period);
// Both times must be times of day ("8:30", "08:30", " 8:30"); stored as typed.
void saveMealPeriod(Database& db, const QString& period, const QString& start, const QString& end);
bool isTimeOfDay(const QString& text);

// The receipt header: company name and a second line (dycsb).
struct ReceiptHeader {
    QString companyName;
    QString secondLine;
};
ReceiptHeader receiptHeader(Database& db);
void checkReceiptHeader(const ReceiptHeader& header); // both lines filled in
void saveReceiptHeader(Database& db, const ReceiptHeader& header);
// The receipt's left margin as typed: a whole number of millimetres from 0 to 50.
int printMarginFromText(const QString& text);

// The hour rule (xsb): kept and shown, read by nothing.
struct HourRule {
    QString fullHour; // dy45
    QString halfHour; // xy30
};
HourRule hourRule(Database& db);
void saveHourRule(Database& db, const HourRule& rule);

// The manual-discount password, stored as a salted slow hash and never read back as text.
// A database without one gets the shipped password (the installation's setting).
void ensureManualDiscountPassword(Database& db, const QString& shippedPassword);
void setManualDiscountPassword(Database& db, const QString& password); // refuses an empty one
bool manualDiscountPasswordMatches(Database& db, const QString& typed);

// The stock mode: "是" when checkout takes the sold items out of stock, "否" when only
// stock-out sheets do. A database without its row reads "否".
QString storedStockMode(Database& db);
void saveStockMode(Database& db, bool decrementAtCheckout);

// The rows a new database starts with: the three meal periods, an empty receipt header, the
// hour rule, the stock mode "否" and the main categories the reports sum by.
void seedSettingsRows(Database& db);

// A database seeded with the earlier main categories (饮品, 食品, 商品, 服务, 其它), which the
// reports sum but for 其它, gains those they sum; the earlier ones go where no fee item and no
// bill line carries them. Categories the shop added stay. Run once, as a schema step.
void adoptReportedCategories(Database& db);

} // namespace basedata
