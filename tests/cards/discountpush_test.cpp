#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "tests/cards/cardrows.h"
#include "tests/support/dbfixture.h"

class DiscountPush : public DbTest {
protected:
    void addType(const char* klx, std::optional<double> zk) {
        Query q(db(), "insert into fyklxb(klx,zk) values(:klx,:zk)");
        q.bind("klx", klx);
        zk ? q.bindNumber("zk", *zk) : q.bindNull("zk");
        q.exec();
    }
    void setDiscount(const char* klx, double zk) {
        Query q(db(), "update fyklxb set zk= :zk where klx= :klx");
        q.bindNumber("zk", zk).bind("klx", klx);
        q.exec();
    }
    void addCard(const char* khkh, const char* klx, double kzk) { addCardOfType(db(), khkh, klx, kzk); }
    double discountOf(const char* khkh) { return cardDiscount(db(), khkh); }
};

// Each card after the push: its type's current discount, or its own when it has no type.
TEST_P(DiscountPush, CopiesEachTypesDiscountIntoItsCards) {
    setDiscount("会员卡", 8.5);
    addType("VIP卡", 7.5);
    addType("白金卡", 10);
    addType("空折扣卡", std::nullopt);

    const struct {
        const char* khkh;
        const char* klx;
        double before;
        double after;
    } cases[] = {
        {"1", "会员卡", 10, 8.5}, // a changed built-in type
        {"2", "会员卡", 9, 8.5},  // every card of the type
        {"3", "VIP卡", 10, 7.5},  // a type of the shop's own
        {"4", "白金卡", 6, 10},   // discount taken away
        {"5", "年卡", 9.5, 10},   // an unchanged type still overwrites a card's own value
        {"6", "已删除卡", 9, 9},  // a type that no longer exists: kept
        {"7", "", 8, 8},          // no type: kept
        {"8", "空折扣卡", 7, 10}, // an empty discount is no discount, never free rides
        {"9", "vip卡", 9, 7.5},   // type names compare without regard to case
    };
    for (const auto& c : cases)
        addCard(c.khkh, c.klx, c.before);

    pushTypeDiscounts(db());

    for (const auto& c : cases)
        EXPECT_EQ(discountOf(c.khkh), c.after) << c.khkh << " " << c.klx;
}

TEST_P(DiscountPush, NoCardsNoTypes) {
    Query q(db(), "delete from fyklxb");
    q.exec();
    EXPECT_NO_THROW(pushTypeDiscounts(db()));
    EXPECT_EQ(rowCount("fkb"), 0);
}

VQ_DB_TESTS(DiscountPush);
