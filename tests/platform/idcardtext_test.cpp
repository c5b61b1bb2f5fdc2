/*
 * Checks parseIdCardText on raw bytes built by the fixture, two bytes to a character. A table of
 * cases compares name, address and ID number; one default card at the end covers sex, nation and
 * birth date, which the table leaves out.
 */
#include "platform/devices/idcardtext.h"
#include "tests/support/idcardfixture.h"

#include <gtest/gtest.h>

using namespace idcardfixture;

// The fields by position, as the reader pads them, and the text's end at its first zero.
TEST(IdCardText, FieldsByPosition) {
    // The cases cut or overwrite the text by character index. Index 30 is the fifth character of
    // the address, which starts at 26, so four characters remain before the zero. The first 70
    // characters, 140 bytes, end nine digits into the ID number, which starts at 61.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* name;
        const char* address;
        const char* idNumber;
    } cases[] = {
        {"a full name", wzBytes({"欧阳娜娜娜娜娜娜娜娜娜娜娜娜娜"}), "欧阳娜娜娜娜娜娜娜娜娜娜娜娜娜",
         "北京市东城区安定门大街12号", "11010119900307123X"},
        {"a short name loses its padding", wzBytes({}), "王小明", "北京市东城区安定门大街12号",
         "11010119900307123X"},
        {"blanks at both ends", wzBytes({" 李 四", "2", "01", "19851201", "  上海市  "}), "李 四", "上海市",
         "11010119900307123X"},
        {"a zero character ends the text in the address",
         utf16Bytes(fixedWidthText({}).replace(30, 1, QChar(0))), "王小明", "北京市东", ""},
        {"a zero character inside the name", utf16Bytes(QStringLiteral("王") + QChar(0) + fixedWidthText({})),
         "王", "", ""},
        {"a file cut short in the ID number", wzBytes({}).left(2 * 70), "王小明",
         "北京市东城区安定门大街12号", "110101199"},
        {"an odd last byte is ignored", wzBytes({}) + QByteArray(1, 'x'), "王小明",
         "北京市东城区安定门大街12号", "11010119900307123X"},
        {"an empty file", QByteArray(), "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const IdCardText card = parseIdCardText(c.bytes);
        EXPECT_EQ(card.name, QString::fromUtf8(c.name));
        EXPECT_EQ(card.address, QString::fromUtf8(c.address));
        EXPECT_EQ(card.idNumber, QString::fromUtf8(c.idNumber));
    }
    const IdCardText full = parseIdCardText(wzBytes({}));
    EXPECT_EQ(full.sex, "1");
    EXPECT_EQ(full.nation, "01");
    EXPECT_EQ(full.birthDate, "19900307");
}
