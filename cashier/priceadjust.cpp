/*
 * Turns a typed percentage into a factor and applies it to the sale or cost price of a batch of
 * fee items in one transaction. The work runs in two passes: the first locks, reads and computes
 * each item, the second writes, so a refusal comes before any update is sent.
 */
#include "cashier/priceadjust.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/helpers.h"

#include <algorithm>

namespace priceadjust {

// "5" gives 1.05 up and 0.95 down. A cut above 100 gives a negative factor, "120" down being -0.2,
// which the sign check in adjustFeeItemPrices then refuses for a positive price.
double factorFromText(bool up, const QString& percent) {
    if (percent.isEmpty())
        throw UserError(up ? QStringLiteral("上调百分比不能为空！") : QStringLiteral("下调百分比不能为空！"));
    const double p = numberFromText(percent);
    return up ? 1 + p / 100 : 1 - p / 100;
}

void adjustFeeItemPrices(Database& db, const QList<qint64>& items, Price price, double factor,
                         bool wholeUnits) {
    const bool sale = price == Price::Sale;
    // Locked in one order at every desk, so that two adjustments wait for each other instead
    // of deadlocking.
    QList<qint64> ordered = items;
    std::sort(ordered.begin(), ordered.end());
    Transaction t(db);
    struct Change {
        qint64 iid;
        QString name;
        double value;
    };
    QList<Change> changes;
    for (qint64 iid : ordered) {
        Query q(db, QStringLiteral("select xmmc, yhhdj, cbdj from sfxmb where iid= :iid"), Query::ForUpdate);
        q.bindInt(QStringLiteral("iid"), iid).exec();
        // An item deleted meanwhile is skipped and the others still change. An item listed twice
        // is read twice before any write, so both results are equal and the factor counts once.
        if (!q.next())
            continue;
        double value = q.number(sale ? QStringLiteral("yhhdj") : QStringLiteral("cbdj")) * factor;
        if (wholeUnits)
            value = roundTo(value, 0);
        if (value < 0)
            throw UserError(
                QStringLiteral("调整后“%1”的价格为负数，不能调整！").arg(q.text(QStringLiteral("xmmc"))));
        changes.append({iid, q.text(QStringLiteral("xmmc")), value});
    }
    for (const Change& c : changes) {
        Query q(db, sale ? QStringLiteral("update sfxmb set yhhdj= :t0 where iid= :iid")
                         : QStringLiteral("update sfxmb set cbdj= :t0 where iid= :iid"));
        q.bindMoney(QStringLiteral("t0"), c.value).bindInt(QStringLiteral("iid"), c.iid).exec();
        // Stock rows are found by item name, not by iid, so each row of that name takes the new
        // cost.
        if (!sale) {
            Query stock(db, QStringLiteral("update cpkcb set dj= :t0 where xmmc= :xmmc"));
            stock.bindMoney(QStringLiteral("t0"), c.value).bind(QStringLiteral("xmmc"), c.name).exec();
        }
    }
    t.commit();
}

} // namespace priceadjust
