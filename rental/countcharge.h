#pragma once

#include "platform/db/database.h"
#include "platform/report/reporttemplate.h"

#include <QDateTime>
#include <QString>

// Charging uses to a count card ("次数卡"): its balance counts uses. No timing, no points,
// no deposit.

// What the operator confirms in the per-use charge, read from its boxes.
struct CountChargeInput {
    QString khkh, khmc, klx;
    QString cx; // the card's charging item
    QString remark;
    QString startText; // the card's start as shown; the receipt prints it
    QDateTime end;     // the moment the dialog was shown
    double kzk = 10;
    double usesLeft = 0;  // "卡中次数" as shown
    double uses = 1;      // "消费次数"
    double usesTaken = 1; // "优惠后次数": what the card pays
    double hours = 0;
};

// Why the charge must not run, checked before anything is written; empty when it may: card
// number, uses and uses after discount at least 1, enough uses left as shown, a discount not
// below 0.
QString countChargeRefusal(const CountChargeInput& input);

struct CountChargeResult {
    QString djh;
    double usesBefore = 0; // the card's stored uses, as the record keeps them (yye, xye)
    double usesAfter = 0;
};

// In one transaction: the card locked; the record (uses before and after from the card's
// stored balance) and the card with the uses taken relative to its stored balance, only while
// that holds them, its ride columns, remark and charging item cleared. Throws UserError for a
// refused input, SettlementRefused (kNotEnoughUsesMessage) when the card no longer holds the
// uses, e.g. another desk took the last one, and SettlementError, having written nothing.
CountChargeResult chargeCountCard(Database& db, const CountChargeInput& input, const QString& operatorName,
                                  const QDateTime& now);

// The receipt's buffer row (tb_fyjsbb, first 15 columns): the uses left from usesLeft. After a
// charge, usesLeft is the stored figure the record keeps (CountChargeResult::usesBefore).
ReportRow countChargeReceipt(const CountChargeInput& input);

inline const QString kUsesBelowOneMessage = QStringLiteral("消费次数不能小于1！");
inline const QString kUsesTakenBelowOneMessage = QStringLiteral("优惠后次数不能小于1！");
inline const QString kNotEnoughUsesMessage =
    QStringLiteral("卡中金额(余次)不足付本次消费金额(余次)，请先充值！");
