#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <functional>

// The financial statistics: money taken at card issue and top-up, cash takings of cards
// without stored value, refunds and the net income, each split by payment method; the
// consumption paid from stored value (counted as income when the card was issued or topped
// up), the uses of count cards and the deposits still held.

// An amount and its split by payment method. Methods other than the four named ones, and
// none, are "其它".
struct MethodSplit {
    double total = 0;
    double cash = 0;   // 现金
    double wechat = 0; // 微信
    double alipay = 0; // 支付宝
    double bank = 0;   // 银行卡
    double other = 0;  // 其它

    void add(const QString& skfs, double amount);
};

struct FinancePeriod {
    QDateTime start; // both ends included
    QDateTime end;
    QString operatorName = QStringLiteral("所有"); // "所有", or only that operator's records
};

struct FinanceTotals {
    FinancePeriod period;
    MethodSplit issue;       // 发卡金额
    MethodSplit topUp;       // 卡充值金额
    MethodSplit cashTakings; // 非储值卡现收金额: rides and charges by method, goods under 其它
    MethodSplit refunds;     // 退卡金额
    MethodSplit income;      // 合计金额: issue + top-up + cash takings − refunds, per method
    double storedValueConsumption = 0; // 储值卡消费金额
    double countCardUses = 0;          // 次数卡消费次数: uses, never money
    double depositsHeld = 0;           // 未退押金金额
};

// Voided records and goods still on account count nowhere. Count-card records hold uses,
// not money: they count only as uses. `progress` hears 0..100 as the sums are read.
// Throws DbError.
FinanceTotals computeFinanceTotals(Database& db, const FinancePeriod& period,
                                   const std::function<void(int)>& progress = {});
