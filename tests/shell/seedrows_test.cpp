#include "platform/crypto/scramble.h"
#include "platform/db/query.h"
#include "shell/installation.h"
#include "shell/mainentries.h"
#include "shell/operatorlogin.h"
#include "tests/support/dbfixture.h"

#include <QSet>

class SeedRows : public DbTest {
protected:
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
    for (const mainentries::TopMenu& top : menus.mid(0, menus.size() - 1)) {
        groups << top.name;
        for (const mainentries::Entry& e : top.items)
            items << e.key();
    }
    EXPECT_EQ(groups.size(), 7);
    EXPECT_EQ(column("select ownerename from fcd order by iid", "ownerename"), groups);
    EXPECT_EQ(column("select funcename from scd order by iid", "funcename"), items);
    EXPECT_TRUE(items.contains("s_blxk") && items.contains("N15") && items.contains("s_zdbdy"));
    EXPECT_FALSE(items.contains("N9")) << "帮助 is not under rights";
    const QStringList owners = column("select ownerename from scd", "ownerename");
    EXPECT_TRUE(
        QSet<QString>(owners.begin(), owners.end()).subtract({groups.begin(), groups.end()}).isEmpty());
}

TEST_P(SeedRows, SuperUserWithScrambledPasswordAndEveryGrant) {
    Query q(db(), "select * from userk");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("dm"), "admin");
    EXPECT_EQ(q.text("userid"), "001");
    EXPECT_EQ(q.text("pd"), lock(installation().scrambleKey, "1"));
    EXPECT_NE(q.text("pd"), "1") << "never stored in clear";
    EXPECT_FALSE(q.next());

    const QStringList granted = operatorGrants(db(), "admin");
    const QStringList catalogue =
        column("select ownerename from fcd", "ownerename") + column("select funcename from scd", "funcename");
    EXPECT_EQ(QSet<QString>(granted.begin(), granted.end()),
              QSet<QString>(catalogue.begin(), catalogue.end()));
    EXPECT_EQ(granted.size(), catalogue.size());
}

// Codes are one per operator whatever their case and trailing blanks, as the login compared them.
TEST_P(SeedRows, OperatorCodesAreUniqueWithoutRegardToCase) {
    for (const char* code : {"ADMIN", "admin  "}) {
        Query q(db(), "insert into userk(dm,loginuser,pd,userid) values(:dm,:n,:pd,:id)");
        q.bind("dm", code).bind("n", "x").bind("pd", "x").bind("id", "009");
        EXPECT_THROW(q.exec(), DbError) << code;
    }
}

VQ_DB_TESTS(SeedRows);
