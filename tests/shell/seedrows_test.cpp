/*
 * Checks the rows a database starts with, the rights catalogue and the super user with his grants,
 * and what the operator and password columns accept. The tests read the tables with plain SQL and
 * hold the result against what the program itself gives, such as the menu table or
 * operatorGrants(). DbTest prepares the rows before each test, so a test may delete and insert
 * without putting anything back.
 */
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "shell/installation.h"
#include "shell/mainentries.h"
#include "shell/operatorlogin.h"
#include "shell/seedrows.h"
#include "tests/support/dbfixture.h"

#include <QSet>

class SeedRows : public DbTest {
protected:
    // Values come in the order the statement gives. Without an "order by" that order is the
    // database's own, so such results are compared as sets.
    QStringList column(const QString& statement, const QString& name) {
        Query q(db(), statement);
        q.exec();
        QStringList values;
        while (q.next())
            values << q.text(name);
        return values;
    }
};

// The catalogue is the menu: one group per top menu under rights, one item per menu item.
TEST_P(SeedRows, RightsCatalogueFollowsTheMenu) {
    QStringList groups, items;
    const QList<mainentries::TopMenu> menus = mainentries::topMenus();
    // The last top menu is left out: of eight menus the first seven become groups. A menu added
    // behind the help menu would bring the help menu under rights here.
    for (const mainentries::TopMenu& top : menus.mid(0, menus.size() - 1)) {
        groups << top.name;
        for (const mainentries::Entry& e : top.items)
            items << e.key();
    }
    EXPECT_EQ(groups.size(), 7);
    EXPECT_EQ(column("select ownerename from fcd order by iid", "ownerename"), groups);
    EXPECT_EQ(column("select funcename from scd order by iid", "funcename"), items);
    // An entry missing from the menu and the catalogue alike would pass the comparisons above, so
    // some keys are pinned by name.
    EXPECT_TRUE(items.contains("s_blxk") && items.contains("N15") && items.contains("s_zdbdy"));
    EXPECT_FALSE(items.contains("N9")) << "帮助 is not under rights";
    // Subtracting the groups leaves the owners that no group answers to; one item filed under an
    // unknown group makes the set non-empty.
    const QStringList owners = column("select ownerename from scd", "ownerename");
    EXPECT_TRUE(
        QSet<QString>(owners.begin(), owners.end()).subtract({groups.begin(), groups.end()}).isEmpty());
}

TEST_P(SeedRows, SuperUserWithHashedPasswordAndEveryGrant) {
    Query q(db(), "select * from userk");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("dm"), "admin");
    EXPECT_EQ(q.text("userid"), "001");
    // The hash goes through verifyPassword() because each Argon2 hash carries its own salt, so its
    // text cannot be foretold.
    EXPECT_TRUE(verifyPassword(installation().adminPassword, q.text("pd")));
    EXPECT_FALSE(verifyPassword("2", q.text("pd")));
    EXPECT_TRUE(q.text("pd").startsWith("$argon2id$")) << "never stored in clear";
    EXPECT_FALSE(q.next());

    const QStringList granted = operatorGrants(db(), "admin");
    const QStringList catalogue =
        column("select ownerename from fcd", "ownerename") + column("select funcename from scd", "funcename");
    EXPECT_EQ(QSet<QString>(granted.begin(), granted.end()),
              QSet<QString>(catalogue.begin(), catalogue.end()));
    // The sets above hide duplicates; equal sizes show that no right was granted twice.
    EXPECT_EQ(granted.size(), catalogue.size());
}

// A database made before 开台点单 existed: its catalogue gains the item in its group and the
// super user the right; another operator's grants and the rows already there stay.
TEST_P(SeedRows, NewMenuItemsJoinAnOlderCatalogue) {
    // Both rows have to go. With the grant left in yhqxb, the later check on admin would pass even
    // if the seeding granted nothing.
    for (const char* statement :
         {"delete from scd where funcename= :f", "delete from yhqxb where funcename= :f"}) {
        Query q(db(), statement);
        q.bind("f", "s_ktdd").exec();
    }
    // Operator 7 holds a single right, so a new right handed to everyone would show in the
    // comparison of his grants.
    Query other(db(), "insert into yhqxb(loginuser,funcename,funccname) values(:u,:f,:c)");
    other.bind("u", "7").bind("f", "s_qtcy").bind("c", "前台收银管理").exec();
    const int before = int(rowCount("scd"));

    seedNewCatalogueItems(db());
    EXPECT_EQ(rowCount("scd"), before + 1);
    Query item(db(), "select ownerename,funccname from scd where funcename= :f");
    item.bind("f", "s_ktdd").exec();
    ASSERT_TRUE(item.next());
    EXPECT_EQ(item.text("ownerename"), "s_qtsygl");
    EXPECT_EQ(item.text("funccname"), "开台点单");
    EXPECT_FALSE(item.next());
    EXPECT_TRUE(operatorGrants(db(), "admin").contains("s_ktdd"));
    EXPECT_EQ(operatorGrants(db(), "7"), QStringList{"s_qtcy"});

    seedNewCatalogueItems(db()); // once there, nothing more
    EXPECT_EQ(rowCount("scd"), before + 1);
    EXPECT_EQ(operatorGrants(db(), "admin").count("s_ktdd"), 1);
}

// A hash fits both password columns whole: steps widen what the tables were first made with.
TEST_P(SeedRows, PasswordColumnsHoldAWholeHash) {
    // Only the width matters here, not a real hash. PostgreSQL refuses a value longer than its
    // varchar, so a narrow column fails at the insert; reading the value back shows that nothing
    // was cut.
    const QString widest(kPasswordHashWidth, u'$');
    Query op(db(), "insert into userk(dm,loginuser,pd,userid) values(:dm,:n,:pd,:id)");
    op.bind("dm", "op9").bind("n", "x").bind("pd", widest).bind("id", "009");
    op.exec();
    Query card(db(), "insert into fkb(khkh,mm) values(:khkh,:mm)");
    card.bind("khkh", "9001").bind("mm", widest);
    card.exec();
    for (const auto& [statement, key] : {std::pair{"select pd as v from userk where dm= :k", "op9"},
                                         std::pair{"select mm as v from fkb where khkh= :k", "9001"}}) {
        Query q(db(), statement);
        q.bind("k", key);
        q.exec();
        ASSERT_TRUE(q.next()) << statement;
        EXPECT_EQ(q.text("v"), widest) << statement;
    }
}

// Codes are one per operator whatever their case and trailing blanks, as the login compared them.
TEST_P(SeedRows, OperatorCodesAreUniqueWithoutRegardToCase) {
    // Both codes clash with the seeded admin. The user id 009 differs from his 001, so the refusal
    // is about the code.
    for (const char* code : {"ADMIN", "admin  "}) {
        Query q(db(), "insert into userk(dm,loginuser,pd,userid) values(:dm,:n,:pd,:id)");
        q.bind("dm", code).bind("n", "x").bind("pd", "x").bind("id", "009");
        EXPECT_THROW(q.exec(), DbError) << code;
    }
}

VQ_DB_TESTS(SeedRows);
