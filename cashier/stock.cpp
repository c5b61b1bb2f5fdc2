/*
 * Describes the tables of stock-in and stock-out, builds the statements that list stock, and
 * changes the quantities in cpkcb. The listing functions run nothing themselves: they return the
 * SQL with a function that binds its values, and both test the same conditions, so a filter added
 * to one must be added to the other. applyChanges and removeOrphanRows open no transaction of
 * their own.
 */
#include "cashier/stock.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

#include <algorithm>

namespace stock {

namespace {

// The values follow the field order of Documents. All but the last are plain strings, so two
// swapped names would still compile and only show up in the SQL built from them.
const Documents inDocuments{"cprkb",
                            "cprkbbak",
                            "rksl",
                            "jhdj",
                            "rkje",
                            "rkrq",
                            "iid,pyjsm,xmmc,rksl,jhdj,rkje,cplb,gysmc,czy,rkrq,djh,dw,zt",
                            1};
// Unlike the stock-in columns, this list has no gysmc. Quantities are multiplied by the sign, so
// -1 makes a positive quantity lower the stock.
const Documents outDocuments{"cpckb",
                             "cpckbbak",
                             "cksl",
                             "ckdj",
                             "ckje",
                             "ckrq",
                             "iid,pyjsm,xmmc,cksl,ckdj,ckje,cplb,czy,ckrq,djh,dw,zt",
                             -1};

} // namespace

// The reference is to a constant that lives as long as the program, so callers may keep it.
const Documents& documentsOf(Direction direction) {
    return direction == Direction::In ? inDocuments : outDocuments;
}

QStringList categoryChoices(Database& db) {
    // The unfiltered entry goes in before the rows are read, because categoryOf recognises it by
    // its position and not by its text.
    QStringList choices{allCategories};
    Query q(db, QStringLiteral("select distinct xl from sfxmb where sfcykc= :sfcykc order by xl"));
    q.bindBool(QStringLiteral("sfcykc"), true).exec();
    while (q.next())
        choices << q.text(QStringLiteral("xl"));
    return choices;
}

QString categoryOf(int index, const QString& text) {
    return index > 0 ? text : QString();
}

// Typed codes and names are matched from their start, without regard to case, as the
// original server compared them.
static QString prefixPattern(const QString& typed) {
    // Has to be compared with an upper() column: ab becomes AB%. An empty text would give a bare
    // %, which a null column does not match, so the callers leave the condition out then.
    return typed.toUpper() + u'%';
}

Listing itemSearch(const QString& category, const QString& typed) {
    // The condition that is always true lets each filter be appended with "and", whichever of them
    // are present.
    QString statement = QStringLiteral("select * from cpkcb where 1=1");
    // The parentheses keep the "or" from letting a matching code escape the category filter. Both
    // places share the one value :t.
    if (!typed.isEmpty())
        statement += QStringLiteral(" and (upper(pyjsm) like :t or upper(xmmc) like :t)");
    if (!category.isEmpty())
        statement += QStringLiteral(" and cplb= :cplb");
    statement += QStringLiteral(" order by xmmc");
    // The texts are captured by copy, since the binding may run after the caller's strings are
    // gone. A value is bound only when its placeholder was put into the statement.
    return {statement, [category, typed](Query& q) {
                if (!typed.isEmpty())
                    q.bind(QStringLiteral("t"), prefixPattern(typed));
                if (!category.isEmpty())
                    q.bind(QStringLiteral("cplb"), category);
            }};
}

// A table name cannot be bound as a value, so it is put into the text itself; pass a fixed name,
// never typed input.
Listing byCategoryAndCode(const char* table, const QString& category, const QString& code) {
    QString statement = QStringLiteral("select * from %1 where 1=1").arg(QString::fromLatin1(table));
    if (!category.isEmpty())
        statement += QStringLiteral(" and cplb= :cplb");
    if (!code.isEmpty())
        statement += QStringLiteral(" and upper(pyjsm) like :pyjsm");
    statement += QStringLiteral(" order by cplb, iid");
    return {statement, [category, code](Query& q) {
                if (!category.isEmpty())
                    q.bind(QStringLiteral("cplb"), category);
                if (!code.isEmpty())
                    q.bind(QStringLiteral("pyjsm"), prefixPattern(code));
            }};
}

double stockAmount(double quantity, double unitCost) {
    return roundMoney(quantity * unitCost);
}

TRowDatas stockExportRows(Database& db, const QString& category, const QString& code) {
    TRowDatas rows;
    rows << TColDatas{QStringLiteral("产品类别"),
                      QStringLiteral("项目名称"),
                      QStringLiteral("单位"),
                      QStringLiteral("单价"),
                      QStringLiteral("库存数量"),
                      QStringLiteral("库存金额"),
                      QString()};
    QString statement = QStringLiteral("select cplb, xmmc, dw, dj, kcsl from cpkcb where 1=1");
    if (!category.isEmpty())
        statement += QStringLiteral(" and cplb= :cplb");
    // The code must match whole here, unlike in byCategoryAndCode: typing AB exports the code AB
    // only, while the stock list also shows ABC.
    if (!code.isEmpty())
        statement += QStringLiteral(" and upper(pyjsm)= :pyjsm");
    Query q(db, statement + QStringLiteral(" order by cplb, iid"));
    if (!category.isEmpty())
        q.bind(QStringLiteral("cplb"), category);
    if (!code.isEmpty())
        q.bind(QStringLiteral("pyjsm"), code.toUpper());
    q.exec();
    while (q.next()) {
        const double dj = q.number(QStringLiteral("dj"));
        const double kcsl = q.number(QStringLiteral("kcsl"));
        // The cells stand in the order of the captions, and stockExportNumberColumns points at the
        // fourth to sixth by index, so moving a cell means changing that list too.
        rows << TColDatas{q.text(QStringLiteral("cplb")),
                          q.text(QStringLiteral("xmmc")),
                          q.text(QStringLiteral("dw")),
                          numberText(dj),
                          numberText(kcsl),
                          numberText(stockAmount(kcsl, dj)),
                          QString()};
    }
    return rows;
}

// The list is taken by value, so sorting it leaves the caller's order alone. Several changes to
// one item add up: 5 and then -2 raise it by 3.
void applyChanges(Database& db, QList<Change> changes) {
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.xmmc < b.xmmc; });
    // A null quantity counts as zero; without coalesce the sum would stay null and the change
    // would be lost.
    Query q(db, QStringLiteral("update cpkcb set kcsl=coalesce(kcsl,0)+ :change where xmmc= :xmmc"));
    for (const Change& c : changes)
        q.bindNumber(QStringLiteral("change"), c.quantity).bind(QStringLiteral("xmmc"), c.xmmc).exec();
}

int removeOrphanRows(Database& db) {
    // A null kcsl does not equal zero, so such a row stays. Names that differ only in case count
    // as the same item.
    Query q(db, QStringLiteral("delete from cpkcb where kcsl= :empty and not exists "
                               "(select 1 from sfxmb where upper(sfxmb.xmmc)=upper(cpkcb.xmmc))"));
    q.bindNumber(QStringLiteral("empty"), 0).exec();
    return q.rowsAffected();
}

} // namespace stock
