/*
 * Checks the operator who grants a discount and the amount granted. A caller gets a Grantor from
 * the code and password, turns the typed text into a number, and compares that number with the
 * limit the Grantor carries.
 */
#include "cashier/discountgrant.h"

#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/operatorlogin.h"

namespace discountgrant {

std::optional<Grantor> findGrantor(Database& db, const QString& code, const QString& password) {
    const std::optional<OperatorRow> row = findOperator(db, code);
    if (!row || !passwordMatches(*row, password))
        return std::nullopt;
    Query q(db, QStringLiteral("select yfjejx from userk where dm= :dm"));
    q.bind(QStringLiteral("dm"), row->dm).exec();
    return Grantor{row->dm, q.next() ? q.number(QStringLiteral("yfjejx")) : 0};
}

double amountFromText(const QString& text) {
    if (text.isEmpty() || text == QStringLiteral("0"))
        throw UserError(QStringLiteral("请输入优惠金额！"));
    bool ok = false;
    const double amount = text.trimmed().toDouble(&ok);
    if (!ok || !storableNumber(amount))
        throw UserError(QStringLiteral("优惠金额格式输入不对！"));
    return amount;
}

bool withinLimit(const Grantor& grantor, double amount) {
    // Rounding both sides keeps binary remainders from refusing an amount equal to the limit.
    return roundMoney(amount) <= roundMoney(grantor.limit);
}

QString overLimitMessage(const Grantor& grantor) {
    return QStringLiteral("此操作员优惠金额最大不允许超过") + numberText(grantor.limit) +
           QStringLiteral("元");
}

} // namespace discountgrant
