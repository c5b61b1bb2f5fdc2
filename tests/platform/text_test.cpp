/*
 * Checks GBK encoding against known bytes and by a round trip, and pinyin initials against a table
 * of expected strings.
 */
#include "platform/text/gbk.h"
#include "platform/text/pinyin.h"

#include <gtest/gtest.h>

TEST(Gbk, RoundTripsChineseText) {
    const QString text = QStringLiteral("Torvan软件 收银系统：卡号①");
    const QByteArray bytes = gbk::encode(QStringLiteral("软件"));
    // Two bytes a character: C8 ED is 软, BC FE is 件.
    EXPECT_EQ(bytes, QByteArray("\xC8\xED\xBC\xFE"));
    EXPECT_EQ(gbk::decode(gbk::encode(text)), text);
    EXPECT_TRUE(gbk::decode(QByteArray()).isEmpty());
}

TEST(Pinyin, InitialsOfChineseLettersAndDigits) {
    // Latin letters come out in upper case, digits stay and a space is dropped.
    const struct {
        const char* text;
        const char* initials;
    } cases[] = {
        {"中国", "ZG"},
        {"可乐", "KL"},
        {"a1中", "A1Z"},
        {"雪碧 500ml", "XB500ML"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pinyinInitials(QString::fromUtf8(c.text)), QString::fromUtf8(c.initials)) << c.text;
}
