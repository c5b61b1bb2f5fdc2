#include "cards/chargingitems.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

#include <optional>

namespace {

// The deposit box as a number; nullopt with the message when it is not one or below 0.
std::optional<double> depositOf(const QString& text, QString& message) {
    try {
        const double je = numberFromText(text);
        if (je < 0) {
            message = QStringLiteral("押金不能小于0！");
            return std::nullopt;
        }
        return je;
    } catch (const UserError& e) {
        message = e.text();
        return std::nullopt;
    }
}

} // namespace

QList<ChargingItem> chargingItems(Database& db) {
    QList<ChargingItem> items;
    Query q(db, "select * from  js_xmb order by sflb  ");
    q.exec();
    while (q.next())
        items.append({q.integer("iid"), q.text("sflb"), q.number("je")});
    return items;
}

QStringList chargingItemNames(Database& db) {
    QStringList names;
    Query q(db, "select   distinct sflb from js_xmb order by sflb ");
    q.exec();
    while (q.next())
        names << q.text("sflb");
    return names;
}

double chargingItemDeposit(Database& db, const QString& sflb) {
    Query q(db, "select *   from js_xmb where sflb= :sflb ");
    q.bind("sflb", sflb);
    q.exec();
    return q.first() ? q.number("je") : 0;
}

QString addChargingItem(Database& db, const QString& typedName, const QString& deposit) {
    const QString name =
        typedName.trimmed(); // names compare without case; blanks typed around them do not count
    if (name.isEmpty())
        return QStringLiteral("项目名称不能为空！");
    QString message;
    const std::optional<double> je = depositOf(deposit.isEmpty() ? QStringLiteral("0") : deposit, message);
    if (!je)
        return message;
    // Delete and insert together: a failed insert must not lose the item it replaces. When
    // another desk saves the same name at the same moment, its row stands between the delete
    // and the insert: the name is unique, so this save then sets that row's deposit instead.
    Transaction t(db);
    Query del(db, "delete from js_xmb where sflb= :sflb ");
    del.bind("sflb", name);
    del.exec();
    Query ins(db, "insert into js_xmb(sflb,je) values(:sflb,:je) on conflict (sflb) do update set je= :je2");
    ins.bind("sflb", name).bindMoney("je", *je).bindMoney("je2", *je);
    ins.exec();
    t.commit();
    return {};
}

QString changeChargingItemDeposit(Database& db, qint64 iid, const QString& deposit) {
    QString message;
    const std::optional<double> je = depositOf(deposit, message);
    if (!je)
        return message;
    Query q(db, " update js_xmb set je= :je  where iid= :iid   ");
    q.bindMoney("je", *je).bindInt("iid", iid);
    q.exec();
    if (q.rowsAffected() != 1)
        return kChargingItemGoneMessage;
    return {};
}

void deleteChargingItem(Database& db, qint64 iid) {
    Query q(db, "delete from js_xmb where iid= :iid ");
    q.bindInt("iid", iid);
    q.exec();
}
