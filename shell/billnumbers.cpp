#include "shell/billnumbers.h"

#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/sharedstate.h"

namespace {

constexpr int lastSerial = 99999;

QString nextNumber(Database& db, const QString& prefix, const QString& statement, const QString& parameter) {
    const QString stem = prefix + appclock::today().toString(QStringLiteral("yyMMdd")) + shared.operatorId;
    Query q(db, statement);
    q.bind(parameter, stem + u'%');
    q.exec();
    const QString largest = q.next() ? q.text(QStringLiteral("expr1000")) : QString();
    if (largest.isEmpty())
        return stem + QStringLiteral("00001");

    // The serial sits at a fixed place: operator ids are exactly three characters.
    const QString serial = largest.mid(11, 5);
    bool digits = serial.size() == 5;
    for (QChar c : serial)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits)
        throw UserError(QStringLiteral("单据号“%1”的流水号不是五位数字，无法生成新的单据号！").arg(largest));
    const int next = serial.toInt() + 1;
    if (next > lastSerial)
        throw UserError(QStringLiteral("操作员%1今天的单据流水号已用到%2，不能再生成新的单据号！")
                            .arg(shared.operatorId)
                            .arg(lastSerial));
    return stem + QStringLiteral("%1").arg(next, 5, 10, QChar(u'0'));
}

} // namespace

QString nextConsumptionBillNumber(Database& db) {
    return nextNumber(db, QStringLiteral("XH"),
                      QStringLiteral("select max(djh) as expr1000 from js_jsmxb where djh like :djh"),
                      QStringLiteral("djh"));
}

QString nextGoodsBillNumber(Database& db) {
    return nextNumber(db, QStringLiteral("SP"),
                      QStringLiteral("select max(djh) as expr1000 from js_spxhmxb where djh like :djh"),
                      QStringLiteral("djh"));
}

QString nextCheckoutBillNumber(Database& db) {
    return nextNumber(db, QStringLiteral("XH"),
                      QStringLiteral("select max(Zdlsh) as expr1000 from zdlshb where zdlsh like :tbj1"),
                      QStringLiteral("tbj1"));
}
