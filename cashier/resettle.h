#pragma once

#include "cashier/basedata.h"
#include "cashier/checkout.h"
#include "cashier/stationreceipt.h"
#include "platform/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The later payment of a settled bill that still owes its money: a signed bill of a signing
// unit (签单补交) or a bill settled in arrears (欠款补交). The bill is settled again in place, by
// the checkout's rules: it keeps its number; its lines are relabelled with the mode and a mark
// in their remark (in the card modes priced again at the card's rate; an arrears bill paid
// otherwise at rate 10, its amounts kept); its summary is written anew with the mode and marked
// paid later ("是"), its category sums before discount (the card modes': as the card priced
// them); a card pays as at the checkout (kind, password, loss, balance, member voucher), its
// points earned on what the bill owed before the card priced it. It draws no number, frees no
// station, books no commission and moves no stock. Everything happens in one transaction on the bill's
// own lines, and only while the bill still owes: a bill is paid later once.
namespace resettle {

enum class Kind { Signed, Arrears };

// What a bill owing its money holds as its mode (jzfs).
inline const QString signedState = QStringLiteral("签单");
inline const QString arrearsState = QStringLiteral("欠款结帐");

// The modes the dialog lists: the checkout's, where the arrears dialog shows "欠款结帐" in place of
// the first "." and the signed-bill dialog lists the first twelve.
QStringList modeTexts(Kind kind);

// A bill as its list shows it; nullopt when there is none of that number. Throws DbError.
struct ShownBill {
    QString reallsh;
    QString jzfs;
    QString khkh; // the signing unit of a signed bill
    QString fjh, fjmc, zdlsh;
    QDateTime djrq;
    double xsje = 0;
    double zkhje = 0; // what the bill owes: its total after discount
    double sgsryhje = 0;
};
std::optional<ShownBill> readBill(Database& db, const QString& reallsh);

// The name the bill's station has now (the bill's own when the station is gone). Throws DbError.
QString stationName(Database& db, const ShownBill& bill);

// The numbers of the bills in arrears, in the order of their station serials. Throws DbError.
QStringList arrearsNumbers(Database& db);

// Refuses, with the dialog's message, a mode that cannot pay the bill (UserError).
void checkMode(Kind kind, int mode);

struct Request {
    Kind kind = Kind::Signed;
    int mode = -1;
    ShownBill bill;
    // E: a discount on what the bill owes, or in the cash-and-voucher mode the part paid by
    // voucher; from 0 up to what is payable.
    double amount = 0;
    // A discount is given only with the manual-discount password, as at the checkout.
    QString discountPassword;
    double invoiceAmount = 0; // 0 when no invoice is asked for
    QString cardNumber, cardPassword; // the card modes
    // 收到, in the modes that take it (paymentmodes::takesReceived); unset: paid exactly.
    std::optional<double> received;
    QString operatorName;
    QDate businessDate;
    QString branch; // strfd
    QDateTime now;
};

struct Result : checkout::Result {
    QString settler;     // who the summary and the receipt name as having settled the bill
    QString stationName; // the station's name as it is now
};

// The bill's lines priced at the rate, after discount: what the card and unit boxes show.
// Computed in memory. Throws DbError.
double previewTotal(Database& db, const QString& reallsh, double rate);

// The later payment. Refusals (UserError, nothing written): a mode the dialog cannot confirm,
// an amount below 0 or above what is payable, an amount received below what is due in hand
// (checkout::checkReceived), a discount without the manual-discount password,
// an unknown, lost or wrong-kind card or a wrong card password, a short balance, a bill without
// lines, and a bill that is no longer owing (paid later, or put back, at another desk meanwhile).
// A failure of the database throws DbError, having written nothing.
Result resettleBill(Database& db, const Request& request);

// The station receipt of a later payment: the plain layout, the member layout in the card modes.
stationreceipt::Receipt receiptOf(const Request& request, const Result& result,
                                  const basedata::ReceiptHeader& header);

inline const QString kPaidElsewhereMessage =
    QStringLiteral("此帐单已经补交（可能在其他收银台），不能重复补交！");
inline const QString kPutBackMessage =
    QStringLiteral("此帐单已经置成未结帐（可能在其他收银台），不能补交！");
inline const QString kNoLinesMessage = QStringLiteral("此帐单的消费记录已经不存在，不能补交！");
inline const QString kPasswordMessage = QStringLiteral("密码不对！");

} // namespace resettle
