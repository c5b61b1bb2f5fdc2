#include "platform/crypto/passwordhash.h"

#include <gtest/gtest.h>

TEST(PasswordHash, VerifiesOnlyThePasswordItWasMadeFrom) {
    const QString stored = hashPassword("123456");
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    EXPECT_LT(stored.size(), kPasswordHashWidth);
    EXPECT_FALSE(stored.contains("123456"));
    EXPECT_TRUE(verifyPassword("123456", stored));
    for (const char* wrong : {"123457", "12345", "1234567", "", " 123456", "123456 ", "0123456"})
        EXPECT_FALSE(verifyPassword(wrong, stored)) << wrong;

    const QString chinese = hashPassword(QStringLiteral("密码"));
    EXPECT_TRUE(verifyPassword(QStringLiteral("密码"), chinese));
    EXPECT_FALSE(verifyPassword(QStringLiteral("密"), chinese));
    EXPECT_TRUE(verifyPassword("", hashPassword("")));
}

// Salted: the same password never gives the same text twice, so equal passwords cannot be
// told apart in the table, and a table of precomputed hashes is of no use.
TEST(PasswordHash, TwoHashesOfOnePasswordDifferAndBothVerify) {
    const QString first = hashPassword("649");
    const QString second = hashPassword("649");
    EXPECT_NE(first, second);
    EXPECT_TRUE(verifyPassword("649", first));
    EXPECT_TRUE(verifyPassword("649", second));
}

// What a row may hold that was not made by hashPassword never matches, and never fails
// otherwise: an empty column, a clear text, the fast digest of an older build, a damaged hash.
TEST(PasswordHash, ForeignOrDamagedStoredValuesNeverMatch) {
    const QString good = hashPassword("123456");
    QString flipped = good;
    const qsizetype at = good.size() - 10;
    flipped[at] = good[at] == u'A' ? u'B' : u'A';
    const QString cases[] = {
        {},
        QStringLiteral("123456"),
        QStringLiteral("83fb381d0341866b00d626a7e7fd8affa944f1ee218dc467e232260f68c2d2b3"),
        QStringLiteral("$argon2id$"),
        good.left(good.size() - 1),
        good.left(good.size() / 2),
        flipped,
        good + u' ',
        u' ' + good,
        good + QString(200, u'A'),
        good.left(20) + QStringLiteral("密") + good.mid(21),
        QString(500, u'$'),
    };
    for (const QString& stored : cases)
        EXPECT_FALSE(verifyPassword("123456", stored)) << stored.toStdString();
    EXPECT_TRUE(verifyPassword("123456", good)) << "the damaged copies were copies";
}
