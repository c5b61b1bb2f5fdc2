#pragma once

#include <QString>

// The vouchers of the card desk: the issue voucher (report/cxbb.rmf) and the top-up voucher
// (report/scpz.rmf). Printed at once as many times as the setting strjdyfs says, or shown in
// the print preview for a reprint. A template that cannot be loaded is said in a message;
// the issue or top-up it belongs to stands.

struct IssueVoucher {
    QString date; // "日期:"; at issue today as yyyy-MM-dd
    QString jbr;  // "经办人:"
    QString khkh;
    QString khmc;
    double cash = 0;        // "充值金额:"
    double balance = 0;     // "余额:", or uses of a count card
    bool countCard = false; // the balance is captioned "可用次数"
    QString validUntil;     // "有效期至:"
    QString skfs;           // "收款方式:"
};
void printIssueVoucher(const IssueVoucher& voucher);
void previewIssueVoucher(const IssueVoucher& voucher);

struct TopUpVoucher {
    QString title = QStringLiteral("充值凭证表");
    QString czrq;  // "日期"
    QString czpzh; // "NO."
    QString khkh;
    QString khmc;
    QString amount;     // "充值金额"
    QString newBalance; // "余额"; also written out in capitals
    QString oldBalance; // "原余额"
    QString skfs;
    QString validUntil;
    QString jz;             // "记帐:"
    bool countCard = false; // "余次", "原余次", "次"
};
void printTopUpVoucher(const TopUpVoucher& voucher);
void previewTopUpVoucher(const TopUpVoucher& voucher);
