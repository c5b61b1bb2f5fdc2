#pragma once

#include "platform/db/database.h"
#include "platform/db/rowvalues.h"
#include "platform/report/reporttemplate.h"

#include <QDateTime>
#include <QString>
#include <optional>

class Query;

// Manual consumption: an amount that is not timed, charged to a card. A card with a stored
// value pays it from that value; any other card (a temporary card, a count card, whose
// balance counts uses) pays it at the desk by the method chosen. Points are booked for either.

// The lookup of the card box: cards whose chip serial, number or holder's phone begins with
// the text, by number. Bind with bindManualCardLookup.
extern const QString kManualCardLookup;
void bindManualCardLookup(Query& q, const QString& typed);

// The card as its row holds it now, with what its type says.
struct ManualCard {
    QString khkh, khmc, klx, kbz, sfzy, mm;
    double ye = 0;
    double kzk = 10;    // an empty discount is none
    bool sfymm = false; // the type asks for the card password

    // Paid from the stored value: a stored-value card that is not a count card.
    bool storedValue() const;
};

ManualCard manualCardOf(const RowValues& row, Database& db);
// The card under this number; nullopt when there is none. Throws DbError.
std::optional<ManualCard> readManualCard(Database& db, const QString& khkh);

// What the operator confirms, read from the boxes.
struct ManualConsumptionInput {
    QString khkh;
    double kzk = 10;       // the discount shown, recorded as applied
    double amount = 0;     // 消费金额
    double discounted = 0; // 优惠后金额: what the card pays
    QString paymentMethod; // a stored-value card pays "会员卡" whatever is chosen
    QString remark;
    double balanceShown = 0; // 卡中余额, checked first as the window showed it
    bool storedValueShown = true;
};

// Why the consumption must not run, checked before anything is read: card number, payment
// method, an amount and an amount after discount above 0 at their places (platform/amounts.h),
// and, for a stored-value card as shown, the balance shown covering the amount. Empty when it may.
QString manualConsumptionRefusal(const ManualConsumptionInput& input);

// Why this card must not be charged: a riding card (charging it now would end its ride
// without a record). Empty when it may.
QString manualCardRefusal(const ManualCard& card);

struct ManualConsumptionResult {
    QString djh;
    ManualCard card;   // as the save found it, locked
    double before = 0; // the stored value before and after (yye, xye); 0 when paid at the desk
    double after = 0;
    QString paymentMethod;
    double points = 0;
};

// In one transaction: the card locked and read again; refused (UserError, nothing written)
// when it is gone, changed type, kind or password since `checked` was read (and its password
// asked), is reported lost (kCardLostMessage), rides, or no longer holds the amount; the
// record with the stored balance before and after, the stored value debited relative to
// itself only while it holds the amount (a card paid at the desk has its ride columns cleared
// instead), the points. Throws UserError, DbError.
ManualConsumptionResult saveManualConsumption(Database& db, const ManualConsumptionInput& input,
                                              const ManualCard& checked, const QString& operatorName,
                                              const QDateTime& now);

// The receipt's buffer row (tb_fyjsbb, report/sgbb.rmf). `balance` is the balance before;
// the balance after is shown only for a stored-value card.
ReportRow manualReceipt(const ManualConsumptionInput& input, const QString& khmc, const QString& klx,
                        double balance, bool storedValue, const QString& paymentMethod);

inline const QString kNoManualCardMessage = QStringLiteral("没有您需要查询的数据 ");
inline const QString kManualCardUnknownMessage = QStringLiteral("没有找到卡号为%1的卡！");
inline const QString kManualAmountMessage = QStringLiteral("消费金额必须大于0！");
inline const QString kManualDiscountedMessage = QStringLiteral("优惠后金额必须大于0！");
inline const QString kManualRidingMessage = QStringLiteral("此卡正在计时消费中，请先结束计时再手工消费！");
inline const QString kManualCardChangedMessage =
    QStringLiteral("此卡的卡类型或密码已经改变（可能在其他收银台），请重新输入卡号！");
inline const QString kManualSuccessMessage = QStringLiteral("消费成功！");
