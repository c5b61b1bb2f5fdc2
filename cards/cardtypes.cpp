#include "cards/cardtypes.h"

#include "platform/db/query.h"

namespace cardtypes {

QStringList builtIn() {
    return {count, year, halfYear, quarter, month, member};
}

int periodMonths(const QString& klx) {
    if (klx == year)
        return 12;
    if (klx == halfYear)
        return 6;
    if (klx == quarter)
        return 3;
    if (klx == month)
        return 1;
    return 0;
}

void seedBuiltInTypes(Database& db) {
    for (const QString& klx : builtIn()) {
        Query q(db, "insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values(:klx,:jfl,:zk,:sfymm,:sfczk)");
        q.bind("klx", klx).bindNumber("jfl", 0).bindNumber("zk", 10);
        q.bindBool("sfymm", true).bindBool("sfczk", true);
        q.exec();
    }
}

} // namespace cardtypes

std::optional<CardTypeRow> readCardType(Database& db, const QString& klx) {
    Query q(db, "select * from fyklxb where klx= :klx order by iid");
    q.bind("klx", klx);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return CardTypeRow{q.text("klx"), q.isNull("zk") ? 10 : q.number("zk"), q.number("jfl"), q.flag("sfymm"),
                       q.flag("sfczk")};
}

bool typeAsksPassword(Database& db, const QString& klx) {
    const std::optional<CardTypeRow> type = readCardType(db, klx);
    return type && type->sfymm;
}

void takeCardIssueTurn(Database& db) {
    Query types(db, "select iid from fyklxb order by klx,iid", Query::ForUpdate);
    types.exec();
}

void pushTypeDiscounts(Database& db) {
    Transaction t(db);
    // The types are read inside the transaction and locked: a discount saved at another desk
    // meanwhile waits for the push, and the push writes what the types hold now, not what they
    // held before it began. takeCardIssueTurn takes these rows in the same order.
    QList<std::pair<QString, double>> discounts;
    Query types(db, "select * from fyklxb order by klx,iid", Query::ForUpdate);
    types.exec();
    while (types.next())
        discounts.append({types.text("klx"), types.isNull("zk") ? 10 : types.number("zk")});
    for (const auto& [klx, zk] : discounts) {
        Query q(db, "update fkb set kzk= :kzk where klx= :klx ");
        q.bindNumber("kzk", zk).bind("klx", klx);
        q.exec();
    }
    t.commit();
}
