/*
 * Stores packages in two tables linked by the package name tcmc: tcmlb has the package itself,
 * tcszb its items. The two item list functions form a pair, one building the statement and the
 * other binding its values, and must be given the same code and category. addLine creates the
 * package row when it is missing, and deletePackage clears both tables, each as one transaction.
 */
#include "cashier/packages.h"

#include "platform/db/query.h"
#include "platform/text/searchcode.h"
#include "platform/usererror.h"

namespace packages {

QString itemListStatement(const QString& code, const QString& category) {
    // A filter enters the statement only when it is set. With a code and a category the result is
    // "where pyjsm like :pyjsm and xl= :xl"; with neither, the where is left out altogether.
    QStringList conditions;
    if (!code.isEmpty())
        conditions << QStringLiteral("pyjsm like :pyjsm");
    if (category != allCategories)
        conditions << QStringLiteral("xl= :xl");
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return QStringLiteral("select * from sfxmb") + where + QStringLiteral(" order by xmmc");
}

// Repeats the two tests of itemListStatement so that exactly the placeholders in the statement get
// a value; change them together. The code "AB" is bound as "AB%", which matches from the start of
// pyjsm.
void bindItemList(Query& q, const QString& code, const QString& category) {
    if (!code.isEmpty())
        q.bind(QStringLiteral("pyjsm"), code + u'%');
    if (category != allCategories)
        q.bind(QStringLiteral("xl"), category);
}

QStringList itemCategories(Database& db) {
    Query q(db, QStringLiteral("select distinct xl from sfxmb order by xl"));
    q.exec();
    QStringList categories;
    while (q.next())
        categories << q.text(QStringLiteral("xl"));
    return categories;
}

void addLine(Database& db, const Line& line) {
    const QString code = pinyinSearchCode(line.package);
    Transaction t(db);
    // The pair of package and item has to be new; the same item may stand in other packages. The
    // refusal comes before the first insert.
    Query held(db,
               QStringLiteral("select count(*) as expr1000 from tcszb where tcmc= :tcmc and xmmc= :xmmc"));
    held.bind(QStringLiteral("tcmc"), line.package).bind(QStringLiteral("xmmc"), line.item.xmmc).exec();
    if (held.next() && held.integer(QStringLiteral("expr1000")) > 0)
        throw UserError(QStringLiteral("同一套餐名称中存在相同的项目名称"));
    // Only the first line of a package inserts its name; later lines find the row and skip this.
    Query known(db, QStringLiteral("select count(*) as expr1000 from tcmlb where tcmc= :tcmc"));
    known.bind(QStringLiteral("tcmc"), line.package).exec();
    if (!known.next() || known.integer(QStringLiteral("expr1000")) == 0) {
        Query q(db, QStringLiteral("insert into tcmlb(pyjsmtc,tcmc) values(:pyjsmtc,:tcmc)"));
        q.bind(QStringLiteral("pyjsmtc"), code).bind(QStringLiteral("tcmc"), line.package).exec();
    }
    Query q(db, QStringLiteral("insert into tcszb(pyjsmtc,tcmc,xmmc,dw,yfhdj,djrq,czy,pyjsm,dl,xl,sl) "
                               "values(:pyjsmtc,:tcmc,:xmmc,:dw,:yfhdj,:djrq,:czy,:pyjsm,:dl,:xl,:sl)"));
    q.bind(QStringLiteral("pyjsmtc"), code).bind(QStringLiteral("tcmc"), line.package);
    q.bind(QStringLiteral("xmmc"), line.item.xmmc).bind(QStringLiteral("dw"), line.item.dw);
    q.bindMoney(QStringLiteral("yfhdj"), line.price).bindDate(QStringLiteral("djrq"), line.date);
    q.bind(QStringLiteral("czy"), line.operatorName).bind(QStringLiteral("pyjsm"), line.item.pyjsm);
    q.bind(QStringLiteral("dl"), line.item.dl).bind(QStringLiteral("xl"), line.item.xl);
    q.bindNumber(QStringLiteral("sl"), line.quantity);
    q.exec();
    t.commit();
}

// Leaves the tcmlb row alone, so a package stays listed by name after its last line is gone. An
// iid that matches nothing passes silently.
void deleteLine(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("delete from tcszb where iid= :iid"));
    q.bindInt(QStringLiteral("iid"), iid).exec();
}

void deletePackage(Database& db, const QString& name) {
    // Without the transaction, a failure after the first delete would leave the package name with
    // no items.
    Transaction t(db);
    Query lines(db, QStringLiteral("delete from tcszb where tcmc= :tcmc"));
    lines.bind(QStringLiteral("tcmc"), name).exec();
    Query package(db, QStringLiteral("delete from tcmlb where tcmc= :tcmc"));
    package.bind(QStringLiteral("tcmc"), name).exec();
    t.commit();
}

} // namespace packages
