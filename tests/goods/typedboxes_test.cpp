#include "goods/spxhcx.h"
#include "goods/xzsp.h"
#include "platform/db/query.h"
#include "tests/goods/goodsfixture.h"
#include "tests/support/typedboxes.h"

// The goods windows take no more characters into a box than the column its text is saved into
// holds, alike on both databases: the goods bill's lines and the catalogue's items.
class GoodsTypedTexts : public GoodsTest {};

TEST_P(GoodsTypedTexts, EveryBoxHoldsItsColumn) {
    expectWindowsHoldTheirColumns({
        {"TFormspxhcx",
         [] { return new TFormspxhcx; },
         {{"Edit5", "js_spxhmxb.spbh", 40, u'S'},
          {"Edit6", "js_spxhmxb.spmc", 80},
          {"Edit7", "js_spxhmxb.dw", 20}}},
        {"TFormxzsp",
         [] { return new TFormxzsp; },
         {{"Edit1", "js_spmcb.spbh", 40, u'S'},
          {"Edit2", "js_spmcb.spmc", 80},
          {"Edit3", "js_spmcb.dw", 20}}},
    });
}

// What the boxes of a new catalogue item took is stored, on both databases (PostgreSQL would
// have taken a longer name or number: they are compared without case there).
TEST_P(GoodsTypedTexts, WhatTheItemBoxesTookIsStored) {
    TFormxzsp window;
    window.show();
    typeInto(window, {{"Edit1", QString(41, u'S')},
                      {"Edit2", QString(81, u'茶')},
                      {"Edit3", QString(21, u'瓶')},
                      {"Edit4", "3"}});
    click(window, "BitBtn1");
    EXPECT_EQ(dialogs.lastMessage(), "保存成功！");
    Query q(db(), "select * from js_spmcb");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("spbh"), QString(40, u'S'));
    EXPECT_EQ(q.text("spmc"), QString(80, u'茶'));
    EXPECT_EQ(q.text("dw"), QString(20, u'瓶'));
}

VQ_DB_TESTS(GoodsTypedTexts);
