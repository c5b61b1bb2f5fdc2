#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "tests/support/dbfixture.h"

// A type's name is unique only by the grid's check on a new row: a row renamed in the grid can
// take a name that exists. Every reader of a type by name then takes the first in list order.
class CardTypeRead : public DbTest {
protected:
    void addType(const char* klx, double zk, double jfl, bool sfymm) {
        Query q(db(), "insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values(:klx,:zk,:jfl,:sfymm,:sfczk)");
        q.bind("klx", klx)
            .bindNumber("zk", zk)
            .bindNumber("jfl", jfl)
            .bindBool("sfymm", sfymm)
            .bindBool("sfczk", true);
        q.exec();
    }
};

TEST_P(CardTypeRead, TwoRowsOfOneNameGiveTheFirstInListOrder) {
    addType("贵宾卡", 7.5, 5, true);
    addType("贵宾卡", 9, 1, false);
    // Rewritten after the second: PostgreSQL's scan then meets it last.
    db().execute("update fyklxb set zk=7.5 where klx='贵宾卡' and jfl=5");

    const std::optional<CardTypeRow> type = readCardType(db(), "贵宾卡");
    ASSERT_TRUE(type);
    EXPECT_DOUBLE_EQ(type->zk, 7.5);
    EXPECT_DOUBLE_EQ(type->jfl, 5);
    EXPECT_TRUE(type->sfymm);
    EXPECT_TRUE(typeAsksPassword(db(), "贵宾卡"));

    EXPECT_FALSE(readCardType(db(), "无此类型"));
    EXPECT_FALSE(typeAsksPassword(db(), "无此类型")) << "a type without a row asks no password";
}

VQ_DB_TESTS(CardTypeRead);
