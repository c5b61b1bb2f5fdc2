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
//   TFormjfdh   "积分兑换"        spend a member's points                         cards/pointsexchange.cpp
//   TFormjfdhcx "积分兑换查询"    list, print (积分兑换明细表) and reverse         cards/pointsexchange.cpp
//                                 exchanges
//   TFormfkcx   "办理卡新查询"    cards issued, member export, print (发卡报表)    cards/cardqueries.cpp
//   TFormczcx   "充值查询"        issue and top-up vouchers, print (充值查询报表)  cards/cardqueries.cpp
//   TFormyecx   "余额查询"        balances and points, print (余额查询报表)        cards/cardqueries.cpp
//   TFormgscx   "挂失查询"        cards reported lost                             cards/cardqueries.cpp
//   TFormbkcx   "补卡查询"        reissued cards (unit bkcx2)                     cards/cardqueries.cpp
//   TFormtkcx   "退卡查询"        refunded cards, export                          cards/cardqueries.cpp
//   TFormsrcx   "生日查询"        birthdays between two days, export              cards/cardqueries.cpp
//   TFormjfsc   "消费积分生成查询" points of settled station bills, export         cards/cardqueries.cpp
//   The printouts are drawn by the banded report engine from cards/queryreports.cpp.
#include "cards/bkcx2.h"
#include "cards/blxk.h"
#include "cards/czcx.h"
#include "cards/czpzb.h"
#include "cards/dgdw.h"
#include "cards/dgdwtk.h"
#include "cards/fkcx.h"
#include "cards/gsbb.h"
#include "cards/gscx.h"
#include "cards/gsk.h"
#include "cards/gsqx.h"
#include "cards/jfdh.h"
#include "cards/jfdhcx.h"
#include "cards/jfsc.h"
#include "cards/klx.h"
#include "cards/plfkgl.h"
#include "cards/srcx.h"
#include "cards/tkcx.h"
#include "cards/yecx.h"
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
    registerWindow("s_jfdh", {"TFormjfdh", [] { return new TFormjfdh; }});
    registerWindow("s_jfdhcx", {"TFormjfdhcx", [] { return new TFormjfdhcx; }});
    registerWindow("s_fkcx", {"TFormfkcx", [] { return new TFormfkcx; }});
    registerWindow("s_czcx", {"TFormczcx", [] { return new TFormczcx; }});
    registerWindow("s_fyyecx", {"TFormyecx", [] { return new TFormyecx; }});
    registerWindow("s_gscx", {"TFormgscx", [] { return new TFormgscx; }});
    registerWindow("s_fybkcx", {"TFormbkcx", [] { return new TFormbkcx; }});
    registerWindow("s_tkcx", {"TFormtkcx", [] { return new TFormtkcx; }});
    registerWindow("s_fysrcx", {"TFormsrcx", [] { return new TFormsrcx; }});
    registerWindow("s_xfjfsc", {"TFormjfsc", [] { return new TFormjfsc; }});
}
