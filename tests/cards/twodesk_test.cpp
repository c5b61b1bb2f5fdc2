#include "cards/topup.h"
#include "platform/db/query.h"
#include "tests/cards/carddesk.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

#include <QSet>

// Two desks of one operator on one card at the same moment: every top-up is credited once
// and every voucher number is used once.
class CardTwoDesks : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setUpCardDesk();
        Query q(db(), "insert into fkb(khkh,khmc,klx,ye,cvalue,kbz,kzk) values(:k,:m,:t,:ye,:cv,:kbz,:kzk)");
        q.bind("k", "C1").bind("m", "张三").bind("t", "会员卡").bindMoney("ye", 100).bindMoney("cv", 100);
        q.bind("kbz", "是").bindNumber("kzk", 10);
        q.exec();
    }

    double cardValue(const char* column) {
        Query q(db(), "select * from fkb where khkh= :k");
        q.bind("k", "C1");
        q.exec();
        q.next();
        return q.number(column);
    }
};

TEST_P(CardTwoDesks, TopUpsOfOneCardAreEachCreditedOnce) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int, int) {
        topUpCard(desk, {"C1", "张三", "", "会员卡", "现金", 10, 10, {}});
    });
    for (const auto& d : desks) {
        EXPECT_TRUE(d.failures.isEmpty()) << d.failures.join(u'\n').toStdString();
        EXPECT_EQ(d.done, rounds);
    }
    EXPECT_DOUBLE_EQ(cardValue("ye"), 100 + 2 * rounds * 10);
    EXPECT_DOUBLE_EQ(cardValue("cvalue"), 100 + 2 * rounds * 10);
    Query v(db(), "select count(*) as n, count(distinct czpzh) as d, sum(czje) as s from czpzb");
    v.exec();
    v.next();
    EXPECT_EQ(v.integer("n"), 2 * rounds);
    EXPECT_EQ(v.integer("d"), 2 * rounds);
}

VQ_DB_TESTS(CardTwoDesks);
