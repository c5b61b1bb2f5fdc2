#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "shell/installation.h"
#include "tests/support/dbfixture.h"

class CardRecords : public DbTest {
protected:
    void addCard(const QString& khkh, const QString& snr = {}, const QString& tell = {}) {
        Query q(db(), "insert into fkb(khkh,snr,tell) values(:khkh,:snr,:tell)");
        q.bind("khkh", khkh).bind("snr", snr).bind("tell", tell);
        q.exec();
    }
};

TEST_P(CardRecords, FreshDatabaseHoldsTheSixBuiltInTypes) {
    Query q(db(), "select * from fyklxb order by iid");
    q.exec();
    QStringList names;
    while (q.next()) {
        names << q.text("klx");
        EXPECT_TRUE(q.flag("sfymm")) << q.text("klx").toStdString();
        EXPECT_TRUE(q.flag("sfczk")) << q.text("klx").toStdString();
        EXPECT_EQ(q.number("zk"), 10);
        EXPECT_EQ(q.number("jfl"), 0);
    }
    EXPECT_EQ(names, QStringList({"次数卡", "年卡", "半年卡", "季卡", "月卡", "会员卡"}));
    EXPECT_EQ(names, cardtypes::builtIn());
}

TEST(CardTypes, PeriodTypes) {
    for (const auto& [klx, months] : {std::pair{"年卡", 12},
                                      {"半年卡", 6},
                                      {"季卡", 3},
                                      {"月卡", 1},
                                      {"次数卡", 0},
                                      {"会员卡", 0},
                                      {"VIP年卡", 0}})
        EXPECT_EQ(cardtypes::periodMonths(klx), months) << klx;
}

// What a card holds before anything but its number is written: idle, unlocked, no money,
// no points, no ride figures.
TEST_P(CardRecords, NewCardAndLossRowDefaults) {
    addCard("1001");
    Query q(db(), "select * from fkb where khkh= :khkh");
    q.bind("khkh", "1001");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("sfzy"), "否");
    EXPECT_EQ(q.text("sdf"), "否");
    for (const char* zero : {"ye", "cvalue", "yjf", "kdhzjf", "sc", "dqxhje", "yjyj", "xhrs", "hcsc"}) {
        EXPECT_FALSE(q.isNull(zero)) << zero;
        EXPECT_EQ(q.number(zero), 0) << zero;
    }
    EXPECT_EQ(q.number("kzk"), 10);
    EXPECT_TRUE(q.isNull("yxrq"));

    Query g(db(), "insert into gsb(khkh,sfzh) values(:khkh,:sfzh)");
    g.bind("khkh", "1001").bind("sfzh", "张三");
    g.exec();
    EXPECT_FALSE(isCardLost(db(), "1001"));
    Query lost(db(), "update gsb set gsflag=:hgf1 where khkh=:hgf2");
    lost.bind("hgf1", "Y").bind("hgf2", "1001");
    lost.exec();
    EXPECT_TRUE(isCardLost(db(), "1001"));
    EXPECT_FALSE(isCardLost(db(), "1002"));
}

TEST_P(CardRecords, CardNumberIsUnique) {
    addCard("1001");
    EXPECT_THROW(addCard("1001"), DbError);
    EXPECT_EQ(rowCount("fkb"), 1);
}

// A text that matches several cards: the card whose number it is, then the card whose chip
// serial it is, then the card whose holder's phone it is; the first issued within one kind.
TEST_P(CardRecords, LookupByNumberSerialOrPhone) {
    addCard("1001", "-1294967296", "13900000001");
    addCard("1002", "1002", "13900000002");
    addCard("1003", "1003", "1005"); // a phone that reads as a later card's number
    addCard("1004", "1005", "");     // and a chip serial that does too
    addCard("1005");
    addCard("1006", "", "777"); // an earlier phone ...
    addCard("1007", "777", ""); // ... gives way to a later chip serial
    addCard("1008", "", "555");
    addCard("1009", "", "555");
    addCard("1010", "888", "");
    addCard("1011", "888", "");
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {
        {"1002", "1002"}, {"-1294967296", "1001"}, {"13900000002", "1002"}, {"1005", "1005"},
        {"777", "1007"},  {"555", "1008"},         {"888", "1010"},         {"9999", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findCardNumber(db(), c.typed), QString::fromUtf8(c.found)) << c.typed;
}

// The default password is hashed once and that hash reused; another setting gets its own.
TEST(CardPasswords, DefaultIsAnInstallationSetting) {
    EXPECT_EQ(installation().defaultCardPassword, "649");
    const QString shipped = defaultCardPasswordHash();
    EXPECT_TRUE(verifyPassword("649", shipped));
    EXPECT_EQ(defaultCardPasswordHash(), shipped);

    installation().defaultCardPassword = "7070";
    const QString other = defaultCardPasswordHash();
    installation() = Installation{};
    EXPECT_TRUE(verifyPassword("7070", other));
    EXPECT_FALSE(verifyPassword("649", other));
    EXPECT_TRUE(verifyPassword("649", defaultCardPasswordHash()));
}

TEST(CardPasswords, EachCardPasswordHashIsSalted) {
    const QString first = cardPasswordHash("1234");
    EXPECT_NE(cardPasswordHash("1234"), first);
    EXPECT_TRUE(verifyPassword("1234", first));
    EXPECT_FALSE(verifyPassword("1243", first));
}

VQ_DB_TESTS(CardRecords);
