/*
 * Turns a voucher's data into named report fields and prints them or shows them in the preview.
 * Each public function pairs one template with its field builder and hands both to the shared
 * print() or preview(), so a reprint has the same captions and texts as the first printing.
 * Nothing is looked up in the database: the figures are those the caller puts into the struct.
 */
#include "cards/vouchers.h"

#include "platform/amounts.h"
#include "platform/paths.h"
#include "platform/report/reportdata.h"
#include "shell/global.h"
#include "shell/helpers.h"

namespace {

const QString issueTemplate = QStringLiteral("report/cxbb.rmf");
const QString topUpTemplate = QStringLiteral("report/scpz.rmf");

// Each amount becomes text once, and the capitals are made from that text instead of the double,
// so figure and words cannot differ by a rounding.
ReportRow issueFields(const IssueVoucher& v) {
    const QString cash = moneyText(v.cash);
    const QString balance = moneyText(v.balance);
    return {{"bkrq", v.date},
            {"jbr", v.jbr},
            {"kh", v.khkh},
            {"ckr", v.khmc},
            {"cxx", cash},
            {"cxd", amountInChineseCapitals(cash)},
            {"gzcaption", v.countCard ? QStringLiteral("可用次数") : QStringLiteral("余额:")},
            {"gzxx", balance},
            {"gzdx", amountInChineseCapitals(balance)},
            {"qryxrq", v.validUntil},
            {"qskfs", v.skfs}};
}

// The amounts arrive as text and go in as given. countCard changes three captions only; the
// caption of the credited amount and the capitals of the new balance are the same for both kinds
// of card.
ReportRow topUpFields(const TopUpVoucher& v) {
    return {{"title", v.title},
            {"czpzh", v.czpzh},
            {"khkh", v.khkh},
            {"czrq", v.czrq},
            {"khmc", v.khmc},
            {"bcczje", QStringLiteral("充值金额")},
            {"bccz", v.amount},
            {"qrlabel6", v.countCard ? QStringLiteral("余次") : QStringLiteral("余额")},
            {"qrlabel7", v.countCard ? QStringLiteral("原余次") : QStringLiteral("原余额")},
            {"qrlabel8", v.countCard ? QStringLiteral("次") : QStringLiteral("额")},
            {"xye", v.newBalance},
            {"yye", v.oldBalance},
            {"dx", amountInChineseCapitals(v.newBalance)},
            {"qskfs", v.skfs},
            {"qyxrq", v.validUntil},
            {"jz", v.jz}};
}

// The setting is read again before each copy, and 0 or less prints nothing. With 3 copies set and
// the second failing, the third is not tried.
void print(const QString& templateName, const ReportRow& fields) {
    const QString path = paths::inProgramFolder(templateName);
    for (int copy = 0; copy < copiesSetting(); ++copy) {
        // A copy that did not print has been told; the next would fail alike.
        if (!printTemplate(path, fields, {}, QString()))
            return;
    }
}

// Shown once, whatever number of copies is set.
void preview(const QString& templateName, const ReportRow& fields) {
    previewTemplate(paths::inProgramFolder(templateName), fields, {}, QString());
}

} // namespace

void printIssueVoucher(const IssueVoucher& voucher) {
    print(issueTemplate, issueFields(voucher));
}

void previewIssueVoucher(const IssueVoucher& voucher) {
    preview(issueTemplate, issueFields(voucher));
}

void printTopUpVoucher(const TopUpVoucher& voucher) {
    print(topUpTemplate, topUpFields(voucher));
}

void previewTopUpVoucher(const TopUpVoucher& voucher) {
    preview(topUpTemplate, topUpFields(voucher));
}
