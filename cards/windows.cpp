// The card windows and what they are for:
//   TFormklx    "会员类型设置"  card types and their discounts                  cards/cardtypes.cpp
//   TFormblxk   "办理新卡"      issue one card, with photo and voucher;         cards/cardissue.cpp
//                               look a card up, correct it, reprint its voucher cards/carddatachange.cpp
//   TFormczpzb  "卡充值"        top-up and its voucher                          cards/topup.cpp
//   TFormplfkgl "批量发卡管理"  temporary cards for a range of numbers, and     cards/cardbatch.cpp
//                               (TFormqctj) their purge by issue date
//   TFormgsk    "卡挂失"        report a card lost                              cards/cardloss.cpp
//   TFormgsqx   "挂失取消"      cancel a loss report                            cards/cardloss.cpp
//   TFormgsbb   "挂失补办"      move a lost card to a new number                cards/reissue.cpp
//   Tdgdwfm     "口令修改"      change or reset a card's password               cards/cardpassword.cpp
//   Tdgdwfmtk   "退卡操作"      take a card back and pay it out                 cards/refund.cpp
#include "cards/blxk.h"
#include "cards/czpzb.h"
#include "cards/dgdw.h"
#include "cards/dgdwtk.h"
#include "cards/gsbb.h"
#include "cards/gsk.h"
#include "cards/gsqx.h"
#include "cards/klx.h"
#include "cards/plfkgl.h"
#include "shell/entries.h"

void registerCardWindows() {
    registerWindow("s_fylx", {"TFormklx", [] { return new TFormklx; }});
    registerWindow("s_blxk", {"TFormblxk", [] { return new TFormblxk; }});
    registerWindow("s_fycz", {"TFormczpzb", [] { return new TFormczpzb; }});
    registerWindow("N17", {"TFormplfkgl", [] { return new TFormplfkgl; }, false});
    registerWindow("s_fygs", {"TFormgsk", [] { return new TFormgsk; }});
    registerWindow("s_fygsqx", {"TFormgsqx", [] { return new TFormgsqx; }});
    registerWindow("s_fygsbb", {"TFormgsbb", [] { return new TFormgsbb; }});
    registerWindow("s_mmxg", {"Tdgdwfm", [] { return new Tdgdwfm; }});
    registerWindow("s_tkgl", {"Tdgdwfmtk", [] { return new Tdgdwfmtk; }});
}
