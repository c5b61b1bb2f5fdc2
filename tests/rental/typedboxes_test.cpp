#include "platform/db/query.h"
#include "rental/cssy.h"
#include "rental/fyhch.h"
#include "rental/fyjs.h"
#include "rental/fyks.h"
#include "rental/hcje.h"
#include "rental/jcghcx.h"
#include "rental/lsjs.h"
#include "rental/lsks.h"
#include "rental/sgxh.h"
#include "rental/xzbkcx.h"
#include "rental/xzwp.h"
#include "tests/support/dbfixture.h"
#include "tests/support/typedboxes.h"

#include <QAbstractButton>

// The rental windows and ride dialogs take no more characters into a box than the column its
// text is saved into, or the loans are looked up in, holds, alike on both databases: remarks,
// the renter, charging items, lendable items and loans.
class RentalTypedTexts : public DbTest {};

TEST_P(RentalTypedTexts, EveryBoxHoldsItsColumn) {
    expectWindowsHoldTheirColumns({
        {"TFormfyks", [] { return new TFormfyks; }, {{"Edit5", "fkb.bzsm", 245}}},
        {"TFormlsks",
         [] { return new TFormlsks; },
         {{"Edit9", "fkb.xmz", 40},
          {"Edit10", "fkb.sfzhz", 40, u'1'},
          {"Edit11", "fkb.lxdh", 40, u'1'},
          {"Edit5", "fkb.bzsm", 245}}},
        {"TFormfyjs", [] { return new TFormfyjs; }, {{"Edit13", "js_jsmxb.bzsm", 245}}},
        {"TFormlsjs", [] { return new TFormlsjs; }, {{"Edit13", "js_jsmxb.bzsm", 245}}},
        {"TFormcssy", [] { return new TFormcssy; }, {{"Edit13", "js_jsmxb.bzsm", 245}}},
        {"TFormfyhch", [] { return new TFormfyhch; }, {{"Edit6", "x_hcb.bzsm", 252}}},
        {"TFormhcje", [] { return new TFormhcje; }, {{"Edit6", "x_hcb.bzsm", 252}}},
        {"TFormsgxh", [] { return new TFormsgxh; }, {{"Edit8", "js_jsmxb.bzsm", 245}}},
        {"TFormxzbkcx", [] { return new TFormxzbkcx; }, {{"Edit1", "js_xmb.sflb", 80}}},
        {"TFormxzwp",
         [] { return new TFormxzwp; },
         {{"Edit1", "x_wpb.wpbh", 40, u'W'}, {"Edit2", "x_wpb.wpmc", 80}, {"Edit3", "x_wpb.dw", 20}}},
        {"TFormjcghcx",
         [] { return new TFormjcghcx; },
         {{"Edit1", "x_wpjmxb.khkh", 40, u'8'},
          {"Edit2", "x_wpjmxb.khmc", 80},
          {"Edit3", "x_wpjmxb.wpbh", 40, u'W'},
          {"Edit7", "x_wpjmxb.khkh", 40},
          {"Edit8", "x_wpjmxb.khkh", 40}}},
    });
}

// What the boxes of a new lendable item took is stored, on both databases (PostgreSQL would
// have taken longer names and codes: they are compared without case there).
TEST_P(RentalTypedTexts, WhatTheItemBoxesTookIsStored) {
    TFormxzwp window;
    window.show();
    typeInto(window, {{"Edit1", QString(41, u'W')},
                      {"Edit2", QString(81, u'盔')},
                      {"Edit3", QString(21, u'个')},
                      {"Edit4", "3"}});
    window.findChild<QAbstractButton*>("BitBtn1")->click();
    EXPECT_EQ(dialogs.lastMessage(), "保存成功！");
    Query q(db(), "select * from x_wpb");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("wpbh"), QString(40, u'W'));
    EXPECT_EQ(q.text("wpmc"), QString(80, u'盔'));
    EXPECT_EQ(q.text("dw"), QString(20, u'个'));
}

VQ_DB_TESTS(RentalTypedTexts);
