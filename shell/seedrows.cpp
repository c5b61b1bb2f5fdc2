/*
 * Writes the first rows of the rights tables from the main menu: groups into fcd, their items into
 * scd, and the super user's grants into yhqxb. The schema steps run the catalogue first, then the
 * super user, then the items added later. The first two insert without looking for existing rows,
 * so each is for one run on a fresh database. The last looks up each item first and can be
 * repeated.
 */
#include "shell/seedrows.h"

#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "shell/installation.h"
#include "shell/mainentries.h"

namespace {

// This code goes into userk's dm but into yhqxb's loginuser; in userk, loginuser holds the
// displayed name instead.
const QString superUser = QStringLiteral("admin");

// The top menus that rights govern: all but the last one, "帮助".
QList<mainentries::TopMenu> ruledMenus() {
    QList<mainentries::TopMenu> menus = mainentries::topMenus();
    // The last menu is dropped by position, not by name, so a menu placed after it would itself
    // escape the rights and bring the help menu under them.
    menus.removeLast();
    return menus;
}

// Inserts without checking for an earlier grant; callers must call it once per name.
void grant(Database& db, const QString& name, const QString& caption) {
    Query q(db, QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) values(:t0,:t1,:t2)"));
    q.bind(QStringLiteral("t0"), superUser)
        .bind(QStringLiteral("t1"), name)
        .bind(QStringLiteral("t2"), caption);
    q.exec();
}

} // namespace

void seedRightsCatalogue(Database& db) {
    for (const mainentries::TopMenu& top : ruledMenus()) {
        const QString group = QString::fromLatin1(top.name);
        Query g(db, QStringLiteral("insert into fcd(ownerename,ownercname) values(:ownerename,:ownercname)"));
        g.bind(QStringLiteral("ownerename"), group)
            .bind(QStringLiteral("ownercname"), QString::fromUtf8(top.caption));
        g.exec();
        for (const mainentries::Entry& item : top.items) {
            Query q(db, QStringLiteral("insert into scd(ownerename,funcename,funccname) "
                                       "values(:ownerename,:funcename,:funccname)"));
            q.bind(QStringLiteral("ownerename"), group)
                .bind(QStringLiteral("funcename"), item.key())
                .bind(QStringLiteral("funccname"), item.text());
            q.exec();
        }
    }
}

// On a new database the catalogue step has already stored each item, so this finds them all and
// adds nothing. Only scd rows are written here: an item's group must already have its row in fcd.
void seedNewCatalogueItems(Database& db) {
    Query known(db, QStringLiteral("select count(*) as expr1000 from scd where funcename= :funcename"));
    Query add(db, QStringLiteral("insert into scd(ownerename,funcename,funccname) "
                                 "values(:ownerename,:funcename,:funccname)"));
    Query super(db, QStringLiteral("select count(*) as expr1000 from userk where dm= :dm"));
    super.bind(QStringLiteral("dm"), superUser).exec();
    // Looked up once before the loop. Without a super user row the items still join the catalogue,
    // but no grant is written for an account that does not exist.
    const bool hasSuperUser = super.next() && super.integer(QStringLiteral("expr1000")) > 0;
    for (const mainentries::TopMenu& top : ruledMenus()) {
        for (const mainentries::Entry& item : top.items) {
            known.bind(QStringLiteral("funcename"), item.key()).exec();
            // A known item skips the grant as well, so a grant is not written a second time.
            if (known.next() && known.integer(QStringLiteral("expr1000")) > 0)
                continue;
            add.bind(QStringLiteral("ownerename"), QString::fromLatin1(top.name))
                .bind(QStringLiteral("funcename"), item.key())
                .bind(QStringLiteral("funccname"), item.text())
                .exec();
            if (hasSuperUser)
                grant(db, item.key(), item.text());
        }
    }
}

void seedSuperUser(Database& db) {
    Query q(db, QStringLiteral("insert into userk(dm,loginuser,pd,grant1,userid,yfjejx) "
                               "values(:dm,:loginuser,:pd,:grant1,:userid,:yfjejx)"));
    // The password is stored as a hash, never as the installation's plain text.
    q.bind(QStringLiteral("dm"), superUser)
        .bind(QStringLiteral("loginuser"), QStringLiteral("管理员"))
        .bind(QStringLiteral("pd"), runWideHash(installation().adminPassword))
        .bind(QStringLiteral("grant1"), QString())
        .bind(QStringLiteral("userid"), QStringLiteral("001"))
        .bindMoney(QStringLiteral("yfjejx"), 0);
    q.exec();
    // Groups are granted as well as items, each with its own row: a menu of four items gives five
    // grants.
    for (const mainentries::TopMenu& top : ruledMenus()) {
        grant(db, QString::fromLatin1(top.name), QString::fromUtf8(top.caption));
        for (const mainentries::Entry& item : top.items)
            grant(db, item.key(), item.text());
    }
}
