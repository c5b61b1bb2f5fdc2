#include "shell/billnumbers.h"

#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/sharedstate.h"

#include <algorithm>

namespace {

// One numbering: the prefix, the day and operator it counts for, and how the operator is
// told when no number can follow.
struct Series {
    QString prefix;
    QDate day;
    int digits;      // of the serial
    QString kind;    // "单据": the message says "单据号", "单据流水号"
    QString dayText; // "今天"
    // Stored numbers of the day without their serial are passed over (numbers typed by hand
    // into the number box of stock documents); otherwise they stop the series with a message.
    bool passOverMalformed = false;
};

// The largest number of the series stored in `statement`'s table, or empty.
QString largestStored(Database& db, const QString& statement, const QString& parameter, const QString& stem) {
    // Each statement also bounds the number by the range [stem, stem with its last character
    // raised): the index then finds the largest number at once, where "like" alone would walk
    // the whole index on the first number of an operator's day.
    QString above = stem;
    above.back() = QChar(above.back().unicode() + 1);
    Query q(db, statement);
    q.bind(parameter, stem + u'%').bind(QStringLiteral("lo"), stem).bind(QStringLiteral("hi"), above);
    q.exec();
    return q.next() ? q.text(QStringLiteral("expr1000")) : QString();
}

// Whether the number carries its serial where the series puts it: operator ids are exactly
// three characters.
bool hasSerial(const Series& series, const QString& number) {
    const QString serial = number.mid(11, series.digits);
    bool digits = serial.size() == series.digits;
    for (QChar c : serial)
        digits = digits && c >= u'0' && c <= u'9';
    return digits;
}

// The largest number of the day in `statement`'s table that carries its serial, the numbers
// read from the largest down (the statement orders them so), or empty.
QString largestWellFormed(Database& db, const Series& series, const QString& statement,
                          const QString& parameter, const QString& stem) {
    QString above = stem;
    above.back() = QChar(above.back().unicode() + 1);
    Query q(db, statement);
    q.bind(parameter, stem + u'%').bind(QStringLiteral("lo"), stem).bind(QStringLiteral("hi"), above);
    q.exec();
    while (q.next()) {
        const QString number = q.text(QStringLiteral("expr1000"));
        if (number.size() == stem.size() + series.digits && hasSerial(series, number))
            return number;
    }
    return {};
}

// The number after `largest` in the series (the first when it is empty).
QString numberAfter(const Series& series, const QString& stem, const QString& largest) {
    if (largest.isEmpty())
        return stem + QStringLiteral("1").rightJustified(series.digits, u'0');

    const QString serial = largest.mid(11, series.digits);
    const bool digits = hasSerial(series, largest);
    const QString width = series.digits == 4 ? QStringLiteral("四") : QStringLiteral("五");
    if (!digits)
        throw UserError(QStringLiteral("%1号“%2”的流水号不是%3位数字，无法生成新的%1号！")
                            .arg(series.kind, largest, width));
    const int last = QStringLiteral("9").repeated(series.digits).toInt();
    const int next = serial.toInt() + 1;
    if (next > last)
        throw UserError(QStringLiteral("操作员%1%2的%3流水号已用到%4，不能再生成新的%3号！")
                            .arg(shared.operatorId, series.dayText, series.kind)
                            .arg(last));
    return stem + QStringLiteral("%1").arg(next, series.digits, 10, QChar(u'0'));
}

QString stemOf(const Series& series) {
    return series.prefix + series.day.toString(QStringLiteral("yyMMdd")) + shared.operatorId;
}

// The number after the largest of the series, stored with its bill or only handed out.
QString followingNumber(Database& db, const Series& series, const QString& statement,
                        const QString& parameter) {
    const QString stem = stemOf(series);
    const QString handedOut = QStringLiteral("select max(number) as expr1000 from bill_numbers where number "
                                             "like :n and number>= :lo and number< :hi");
    const QString stored = series.passOverMalformed
                               ? largestWellFormed(db, series, statement, parameter, stem)
                               : largestStored(db, statement, parameter, stem);
    return numberAfter(series, stem,
                       std::max(stored, largestStored(db, handedOut, QStringLiteral("n"), stem)));
}

// Takes the next number: one above the largest of the series, whether stored with its bill
// or only handed out, and registers it in bill_numbers. When another desk registered that
// number first, the next one is tried.
QString nextNumber(Database& db, const Series& series, const QString& statement, const QString& parameter) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QString number = followingNumber(db, series, statement, parameter);
        const bool ownTransaction = !db.inTransaction(); // a number shown when a bill starts
        Transaction t(db);
        if (ownTransaction)
            t.describe({}, number);
        Query take(db, QStringLiteral("insert into bill_numbers(number,taken) values(:n,:t) "
                                      "on conflict (number) do nothing"));
        take.bind(QStringLiteral("n"), number).bindDateTime(QStringLiteral("t"), appclock::now());
        take.exec();
        t.commit();
        if (take.rowsAffected() == 1)
            return number;
    }
    throw UserError(QStringLiteral("其他收银台正在同时生成%1号，请稍后再试！").arg(series.kind));
}

Series billSeries(const QString& prefix) {
    return {prefix, appclock::today(), 5, QStringLiteral("单据"), QStringLiteral("今天")};
}

} // namespace

QString nextConsumptionBillNumber(Database& db) {
    return nextNumber(
        db, billSeries(QStringLiteral("XH")),
        QStringLiteral(
            "select max(djh) as expr1000 from js_jsmxb where djh like :djh and djh>= :lo and djh< :hi"),
        QStringLiteral("djh"));
}

QString nextGoodsBillNumber(Database& db) {
    return nextNumber(
        db, billSeries(QStringLiteral("SP")),
        QStringLiteral(
            "select max(djh) as expr1000 from js_spxhmxb where djh like :djh and djh>= :lo and djh< :hi"),
        QStringLiteral("djh"));
}

QString nextCheckoutBillNumber(Database& db) {
    return nextNumber(db, billSeries(QStringLiteral("XH")),
                      QStringLiteral("select max(Zdlsh) as expr1000 from zdlshb where zdlsh like :tbj1 and "
                                     "zdlsh>= :lo and zdlsh< :hi"),
                      QStringLiteral("tbj1"));
}

QString nextTopUpVoucherNumber(Database& db) {
    const Series series{QStringLiteral("CZ"), shared.businessDate, 4, QStringLiteral("充值凭证"),
                        QStringLiteral("在营业日期") +
                            shared.businessDate.toString(QStringLiteral("yyyy-MM-dd"))};
    return nextNumber(
        db, series,
        QStringLiteral(
            "select max(czpzh) as expr1000 from czpzb where czpzh like :tbj1 and czpzh>= :lo and czpzh< :hi"),
        QStringLiteral("tbj1"));
}

namespace {

// Stock documents: every line of a document carries its number, so the numbers are read
// whole, from the largest down.
Series stockSeries(const QString& prefix) {
    Series series = billSeries(prefix);
    series.passOverMalformed = true;
    return series;
}

const QString stockInNumbers = QStringLiteral(
    "select djh as expr1000 from cprkbbak where djh like :djh and djh>= :lo and djh< :hi order by djh desc");
const QString stockOutNumbers = QStringLiteral(
    "select djh as expr1000 from cpckbbak where djh like :djh and djh>= :lo and djh< :hi order by djh desc");

} // namespace

QString nextStockInNumber(Database& db) {
    return nextNumber(db, stockSeries(QStringLiteral("RK")), stockInNumbers, QStringLiteral("djh"));
}

QString nextStockOutNumber(Database& db) {
    return nextNumber(db, stockSeries(QStringLiteral("CK")), stockOutNumbers, QStringLiteral("djh"));
}

QString upcomingStockInNumber(Database& db) {
    return followingNumber(db, stockSeries(QStringLiteral("RK")), stockInNumbers, QStringLiteral("djh"));
}

QString upcomingStockOutNumber(Database& db) {
    return followingNumber(db, stockSeries(QStringLiteral("CK")), stockOutNumbers, QStringLiteral("djh"));
}
