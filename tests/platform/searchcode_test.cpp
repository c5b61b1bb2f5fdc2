#include "platform/text/searchcode.h"

#include <gtest/gtest.h>

// The search codes of fee items, waiters and packages: the first letters of the pinyin, upper
// case; letters and digits pass through; what has no reading gives nothing.
TEST(PinyinSearchCode, Examples) {
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {"茶水", "CS"},       {"果汁", "GZ"},        {"王芳", "WF"},   {" 矿泉水 ", "KQS"}, {"红茶", "HC"},
        {"可乐2瓶", "KL2P"},  {"A01 大厅", "A01DT"}, {"coke", "COKE"}, {"★茶·水！", "CS"},  {"", ""},
        {"绿茶套餐", "LCTC"}, {"服务员", "FWY"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pinyinSearchCode(QString::fromUtf8(c.text)), QString::fromUtf8(c.code)) << c.text;
}
