#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class DataGrid;
class Query;

// Lendable items (x_wpb) with their stock, and the loans of them to card holders (x_wpjmxb).
// A loan takes no deposit and charges nothing; it lowers the item's stock, and its return or
// the deletion of its line gives the quantity back, each exactly once whatever other desks do.
namespace lending {

inline const QString kItemNameEmptyMessage = QStringLiteral("商品名称不能为空！");
inline const QString kNegativeStockMessage = QStringLiteral("库存数量不能小于0！");
inline const QString kStockChangedMessage =
    QStringLiteral("此物品的库存数量已被其他操作改变，请重新打开后再修改！");
inline const QString kQuantityNotPositiveMessage = QStringLiteral("借出数量必须大于0！");
// %1: the stock on hand.
inline const QString kQuantityAboveStockMessage =
    QStringLiteral("借出数量不能大于库存数量（现有库存：%1）！");
inline const QString kItemGoneMessage = QStringLiteral("没有找到此物品，请重新选择物品！");
inline const QString kLoanReturnedMessage = QStringLiteral("此物品已经归还，不能重复归还！");
inline const QString kLoanGoneMessage = QStringLiteral("此记录已经归还或已被删除，请刷新数据！");

// An item as the lists show it.
struct Item {
    qint64 iid = 0;
    QString wpbh;  // code; may be empty
    QString wpmc;  // name
    QString dw;    // unit
    double sl = 0; // stock
};

// The current row of a list of x_wpb rows.
Item itemOf(const DataGrid& list);

// Every item, by name.
extern const QString allItems;
// The items whose code is the text or whose name begins with it (every item for an empty
// text); bind with bindItemSearch.
extern const QString searchItems;
void bindItemSearch(Query& q, const QString& text);

enum class Saved { Inserted, Updated };
// The item dialog's save. The code and name (without surrounding blanks) find the item: when
// there is one, it gets the unit and the stock typed; else a new item is added. `shown` is the
// item the dialog was opened on (修改): when the save finds that very item, its stock must
// still be the one shown, or the save is refused, so that a loan or return made meanwhile at
// another desk is not written over. A stock below 0 or beyond what the column holds is
// refused. Throws UserError (nothing written) or DbError.
Saved saveItem(Database& db, const Item& typed, const std::optional<Item>& shown = std::nullopt);
// The item's loans stay; their return later raises no stock.
void deleteItem(Database& db, qint64 iid);

// A loan line as the lending page gathers it.
struct Loan {
    QString khkh; // as typed or looked up; not checked against the cards
    QString khmc;
    QString wpbh;
    QString wpmc;
    QString dw;
    QString idbh; // the chip serial of the card looked up, or empty
    double sl = 0;
};

// Lends: in one transaction the item is locked, the quantity checked against the stock on hand,
// the loan written and the stock lowered by it. A quantity of 0 or less, one above the stock,
// or an item that is no longer there is refused (UserError) with nothing written.
void lendItem(Database& db, const Loan& loan, const QString& operatorName, const QDateTime& now);
// Deletes a loan line that is still out and gives its quantity back, in one transaction; a
// line returned or deleted meanwhile is refused (kLoanGoneMessage).
void deleteLoan(Database& db, qint64 iid);
// Marks the loan returned and gives its quantity back, in one transaction; only the return that
// marks it changes the stock: a loan already returned is refused (kLoanReturnedMessage), one
// deleted meanwhile too (kLoanGoneMessage).
void returnLoan(Database& db, qint64 iid, const QDateTime& now);

// The lending page's list: the loans still out that were lent within the last seven days,
// of every card or of one card.
extern const QString recentLoans;
void bindRecentLoans(Query& q, const QDate& today);
extern const QString recentLoansOfCard;
void bindRecentLoansOfCard(Query& q, const QDate& today, const QString& khkh);

// The return lists: every loan of the card still out, whatever the day it was lent, by card
// number, or by card number or chip serial (an empty text matches no chip serial).
extern const QString openLoansOfCard;
void bindOpenLoansOfCard(Query& q, const QString& khkh);
extern const QString openLoansOfCardOrChip;
void bindOpenLoansOfCardOrChip(Query& q, const QString& text);

// The query page: loans whose card number or chip serial begins with the text, returned or not
// ("所有" both), lent from and to the days given.
struct LoanQuery {
    QString cardOrChip;
    QString returned = QStringLiteral("所有");
    std::optional<QDate> from;
    std::optional<QDate> to;
};
QString loanQueryStatement(const LoanQuery& query);
void bindLoanQuery(Query& q, const LoanQuery& query);

} // namespace lending
