#pragma once

#include "cashier/stocksheets.h"
#include "platform/db/query.h"

#include <QString>
#include <limits>

// Stock rows, sheet lines and archived documents as the stock tests need them.
namespace stockrows {

inline void addItem(Database& db, const QString& name, const QString& category, bool stockKept = true) {
    Query q(db, "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,pyjsm) "
                "values(:xh,:xmmc,:dl,:xl,:dw,:cbdj,:yhhdj,:kc,:py)");
    q.bindInt("xh", 1).bind("xmmc", name).bind("dl", "饮品").bind("xl", category).bind("dw", "瓶");
    q.bindMoney("cbdj", 1).bindMoney("yhhdj", 2).bindBool("kc", stockKept).bind("py", "");
    q.exec();
}

inline void addStock(Database& db, const QString& name, double quantity, double cost = 4,
                     const QString& category = "饮料", const QString& code = {}) {
    Query q(db, "insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,kcje) values(:l,:x,:p,:d,:dj,:k,:je)");
    q.bind("l", category).bind("x", name).bind("p", code).bind("d", "瓶").bindMoney("dj", cost);
    q.bindNumber("k", quantity).bindMoney("je", 0);
    q.exec();
}

// The stock on hand of the item; NaN when it has no stock row.
inline double stockOf(Database& db, const QString& name) {
    Query q(db, "select kcsl from cpkcb where xmmc= :x");
    q.bind("x", name).exec();
    return q.next() ? q.number("kcsl") : std::numeric_limits<double>::quiet_NaN();
}

inline stocksheets::NewLine line(const QString& item, const QString& quantity, const QString& price = "0") {
    stocksheets::NewLine l;
    l.xmmc = item;
    l.pyjsm = "KL";
    l.cplb = "饮料";
    l.dw = "瓶";
    l.quantity = quantity;
    l.price = price;
    l.czy = "管理员";
    l.djh = "shown";
    return l;
}

// Adds the lines to the sheet and saves it: the document's number.
inline QString document(Database& db, stock::Direction d, const QList<stocksheets::NewLine>& lines) {
    for (const stocksheets::NewLine& l : lines)
        stocksheets::addLine(db, d, l);
    return stocksheets::saveSheet(db, d).djh;
}

inline qint64 count(Database& db, const QString& table) {
    Query q(db, QStringLiteral("select count(*) as expr1001 from %1").arg(table));
    q.exec();
    return q.next() ? q.integer("expr1001") : -1;
}

} // namespace stockrows
