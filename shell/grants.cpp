/*
 * Writes and deletes an operator's rows in yhqxb, taking names and captions from the catalogues
 * fcd (groups) and scd (items). Granting a group or an item goes through grantOne, which replaces
 * a row; granting everything empties the operator's rows first and then only adds. The three
 * granting operations run in a transaction that takes effect at commit, so an exception on the way
 * leaves the earlier grants as they were.
 */
#include "shell/grants.h"

#include "platform/db/query.h"

namespace grants {

namespace {

// Adds without looking for an existing row, so the caller must have deleted it before.
void addGrant(Database& db, const QString& code, const QString& name, const QString& caption) {
    Query add(db, QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) values(:t0,:t1,:t2)"));
    add.bind(QStringLiteral("t0"), code).bind(QStringLiteral("t1"), name).bind(QStringLiteral("t2"), caption);
    add.exec();
}

// Delete-then-add: a name granted again keeps one row.
void grantOne(Database& db, const QString& code, const QString& name, const QString& caption) {
    Query remove(db, QStringLiteral("delete from yhqxb where funcename=:fdde and loginuser= :user"));
    remove.bind(QStringLiteral("fdde"), name).bind(QStringLiteral("user"), code);
    remove.exec();
    addGrant(db, code, name, caption);
}

// A group that fcd does not know gets an empty caption; its row is written all the same.
QString groupCaption(Database& db, const QString& group) {
    Query q(db, QStringLiteral("select ownercname from fcd where ownerename= :g"));
    q.bind(QStringLiteral("g"), group);
    q.exec();
    return q.next() ? q.text(QStringLiteral("ownercname")) : QString();
}

} // namespace

void grantGroup(Database& db, const QString& code, const QString& group) {
    const QString user = code.trimmed();
    Transaction t(db);
    grantOne(db, user, group, groupCaption(db, group));
    Query items(db, QStringLiteral("select funcename,funccname from scd where ownerename= :g order by iid"));
    items.bind(QStringLiteral("g"), group);
    items.exec();
    // The items are read to the end before the first grant, so the deletes and inserts do not run
    // between two fetches.
    QList<std::pair<QString, QString>> rows;
    while (items.next())
        rows.append({items.text(QStringLiteral("funcename")), items.text(QStringLiteral("funccname"))});
    for (const auto& [name, caption] : rows)
        grantOne(db, user, name, caption);
    t.commit();
}

void grantItem(Database& db, const QString& code, const QString& group, const QString& item) {
    const QString user = code.trimmed();
    Transaction t(db);
    // Granting two items of one group replaces the group's row the second time instead of adding
    // another.
    grantOne(db, user, group, groupCaption(db, group));
    Query q(db, QStringLiteral("select funccname from scd where ownerename= :g and funcename= :f"));
    q.bind(QStringLiteral("g"), group).bind(QStringLiteral("f"), item);
    q.exec();
    grantOne(db, user, item, q.next() ? q.text(QStringLiteral("funccname")) : QString());
    t.commit();
}

void grantAll(Database& db, const QString& code) {
    const QString user = code.trimmed();
    Transaction t(db);
    Query remove(db, QStringLiteral("delete from yhqxb where loginuser=:swqdqq"));
    remove.bind(QStringLiteral("swqdqq"), user);
    remove.exec();
    // Uses addGrant directly because the operator's rows are gone already. Nothing here removes
    // doubles, so a name must occur once in both catalogues together to get one row.
    const auto copy = [&](const QString& select, const char* nameField, const char* captionField) {
        Query rows(db, select);
        rows.exec();
        QList<std::pair<QString, QString>> names;
        while (rows.next())
            names.append(
                {rows.text(QString::fromLatin1(nameField)), rows.text(QString::fromLatin1(captionField))});
        for (const auto& [name, caption] : names)
            addGrant(db, user, name, caption);
    };
    copy(QStringLiteral("select * from fcd order by iid"), "ownerename", "ownercname");
    copy(QStringLiteral("select * from scd order by iid"), "funcename", "funccname");
    t.commit();
}

void revokeGrant(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("delete from yhqxb where iid= :iid"));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
}

int revokeAll(Database& db, const QString& code) {
    Query q(db, QStringLiteral("delete from yhqxb where loginuser=:ssw2"));
    q.bind(QStringLiteral("ssw2"), code.trimmed());
    q.exec();
    return q.rowsAffected();
}

} // namespace grants
