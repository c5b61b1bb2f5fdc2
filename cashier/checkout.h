#pragma once

#include "cashier/billlines.h"
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The checkout of the picked stations' bill: the work lines folded, priced and numbered, the
// settled lines, the bill summary and its side records (member voucher, points, commission,
// stock, card balance) written, the billed open lines deleted and the stations freed, all in
// one transaction. Nothing of it is written before the cashier confirms: the discount shown
// while the dialog is open is computed in memory.
namespace checkout {

// A picked station as the dialog was opened on it.
struct ShownStation {
    QString fjh, fjmc;
    QString zdlsh; // its open bill's serial at that moment
};

// What the checkout dialog shows: the picked stations in the order they were picked, the
// work lines and their total before discount. The checkout settles exactly this bill.
struct ShownBill {
    QList<ShownStation> stations;
    QList<billlines::BillLine> lines;
    billlines::ItemRuleMap rules;
    double total = 0; // T0
};
ShownBill readShownBill(Database& db); // throws DbError

// The bill's total after discount at the rate, computed in memory (for the dialog).
double previewTotal(const ShownBill& bill, double rate);

// A member card as the dialog looks it up, with its type's discount and whether it asks for
// its password; nullopt when there is no such card. Throws DbError.
struct CardInfo {
    QString khkh, khmc, kbz, klx;
    double ye = 0;
    double zk = 10;
    bool sfymm = false;
};
std::optional<CardInfo> lookUpCard(Database& db, const QString& khkh);

// The signing units as the dialog lists them ("dwbh dwmc", iid order), the number of an entry
// (the text before its first blank) and a unit's discount rate (nullopt: no such unit; an
// empty rate is 10). Throw DbError.
QStringList unitEntries(Database& db);
QString unitNumberOf(const QString& entry);
std::optional<double> unitRate(Database& db, const QString& dwbh);

struct Request {
    int mode = -1; // paymentmodes
    ShownBill shown;
    double discountAmount = 0;        // d: in the cash-and-voucher mode the voucher part
    double invoiceAmount = 0;         // 0 when no invoice is asked for
    std::optional<double> manualRate; // given after the manual-discount password
    QString unitNumber;               // signed-bill mode: the signing unit's dwbh
    QString cardNumber;               // card modes
    QString cardPassword;
    // 收到, in the modes that take it (paymentmodes::takesReceived); unset: paid exactly.
    std::optional<double> received;
    QString operatorName;
    QDate businessDate;
    QString branch; // strfd
    bool stockDecrement = false;
    QDateTime now;
};

struct Result {
    QString billNumber;
    int mode = -1;
    QList<billlines::BillLine> lines; // the settled lines, in xl, iid order
    double total = 0;                 // T0
    double afterDiscount = 0;         // S: the lines after discount
    double discountAmount = 0;
    double net = 0; // what the bill charges
    double rate = 10;
    bool manual = false;
    double points = 0;
    QString cardNumber;
    bool storedValue = false;
    double balanceBefore = 0;
    double balanceAfter = 0;
    QString unitEntry; // signed-bill mode: "dwbh dwmc"
};

// Refuses (UserError, receivedShortMessage) an amount received below what is due in hand: the
// amount payable less the discount amount, or in the cash-and-voucher mode less the part paid by
// voucher. Compared at the places of platform/amounts.h; nothing received is no refusal.
void checkReceived(const std::optional<double>& received, double due);
QString receivedShortMessage(double received, double due);

// The checkout. Refusals (UserError, nothing written): a placeholder mode, a manual discount in
// a mode that takes none or a rate not above 0 and up to 10, a discount amount below 0 or above
// the amount payable, an amount received below what is due (checkReceived), an unknown or lost
// card, a wrong card password, a card of the other kind or a count card paying money, a short
// balance, no signing unit, a rate of a card type or unit outside 0 to 10, and a bill that
// another desk settled or changed meanwhile. A failure of the database throws DbError, having
// written nothing.
Result checkoutBill(Database& db, const Request& request);

inline const QString kSettledElsewhereMessage =
    QStringLiteral("此餐台的帐单已经结帐（可能在其他收银台），不能重复结帐！");
inline const QString kBillChangedMessage =
    QStringLiteral("结帐清单已经变动（可能在其他收银台），请返回后重新结帐！");
inline const QString kNoLinesMessage = QStringLiteral("没有要结帐的消费记录！");
inline const QString kRateRangeMessage = QStringLiteral("打折数据必须大于0并且不大于10！");
inline const QString kDiscountRangeMessage = QStringLiteral("优惠金额不能小于0，也不能大于应收金额！");
inline const QString kBalanceShortMessage = QStringLiteral("会员余额不足,请先充值！");

} // namespace checkout
