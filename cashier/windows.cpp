// The station cashier's windows, by the entry that opens them:
//   TFormftsz      餐台设置                 stations: batches, grid, delete, clear       stations.cpp
//   TFormqtcs      其它参数设置             pick lists, meal periods, receipt header,
//                                           discount password, stock mode                basedata.cpp
//   TFormsfxm      收费项目设置             fee items in a grid; their stock rows         feeitems.cpp
//   TFormxmcx      收费项目查询             fee items found, exported, deleted            feeitems.cpp
//   TFormfwydj     服务员登记               waiters in a grid                             gridlists.cpp
//   TFormtcsz      套餐设置                 packages and their lines                      packages.cpp
//   TFormxztc      新增套餐                 (from TFormtcsz) composes a package           packages.cpp
//   TFormsfxmdjxg  收费项目价格批量调整     prices raised or lowered by a percentage      priceadjust.cpp
//   TFormcprk      产品入库                 items onto the shared stock-in sheet; its
//                                           save archives one document, adds the stock   stocksheets.cpp
//   TFormgysmc     Formgysmc                (from TFormcprk) picks a line's supplier      gysmc.cpp
//   TFormcpck      产品出库                 the same for stock taken out                  stocksheets.cpp
//   TFormcppd      库存盘点                 a count on the shared count sheet; finishing
//                                           sets the counted quantities                   stockcount.cpp
//   TFormpdcx      盘点查询                 the counts finished                           stockcount.cpp
//   TFormkccx      库存查询                 stock on hand and its amount                  stock.cpp
//   TFormcprkcx    产品入库查询             stock-in documents: void whole or a line      stockhistory.cpp
//   TFormcpckcx    产品出库查询             the same for stock-out documents              stockhistory.cpp
// The stock printouts (TFormkcbb, TFormpdbb, TFormgzsckbbtong1, TFormgzsckbbtong8) are built in
// stockreports.cpp from the rows their windows list.
//   TFormqddw      签单单位设置             signing units and their discount rates         (grid)
//   TFormktdd      开台点单                 a free station opened for a bill; its lines
//                                           ordered, given free, taken back, removed      orderentry.cpp
//   TFormsygl      前台收银管理             stations picked for checkout, their lines and
//                                           room-time fee                                 cashierlist.cpp
//   TFormsgyh      Formsgyh                 (from TFormsygl) a discount amount granted     discountgrant.cpp
//   TFormqrjz      消费结帐                 (from TFormsygl) the checkout by payment mode,
//                                           then the station receipt                      checkout.cpp,
//                                                                                         stationreceipt.cpp
//   TForminputbox  请输入密码               (from TFormqrjz) the manual-discount password  basedata.cpp
//   Txs_cptsfm     销售分析图示             takings per business day or month as bars:
//                                           zoom, pages, 3D, bar styles, saved bitmap      saleschart.cpp,
//                                                                                         settlementqueries.cpp
//   TFormqdbj      签单补交                 a signing unit's signed bills                 (list)
//   Tformqrjzbj    签单补交                 (from TFormqdbj) pays a signed bill later     resettle.cpp
//   TFormqkbj      欠款补交                 the bills settled in arrears; a look at one   reprint.cpp
//   TFormqrqkbj    欠款补交                 (from TFormqkbj) pays an arrears bill later,
//                                           a member card too                             resettle.cpp
//   TFormyjzbwjz   已结帐单置未结帐         a settled bill put back to unsettled           reversal.cpp
//   TFormzdbdy     帐单补打印               a settled bill's receipt again                 reprint.cpp
//   TFormhbzh      合并餐台                 one occupied station's lines onto another     stationmoves.cpp
//   TFormhct       换餐台                   an occupied station's bill onto a free one    stationmoves.cpp
//   TFormftyd      餐台预定                 a station reserved for a meal period of a day  reservations.cpp
//   TFormftydcx    预定查询                 reservations listed, cancelled, printed       reservations.cpp
//   TFormjzmxcx    每笔结帐明细查询         every checkout of a period, its amounts summed   jzmxcx.cpp
//   TFormxhmx      消费明细查询             (from TFormjzmxcx, TFormfyxhcx) a bill's lines   xhmx.cpp
//   TFormmrcx      日营业查询               the bills of a period by business day            mrcx.cpp
//   TFormflsrcx    分类收入查询             the income of a period by item class             mrcx.cpp
//   TFormjsfstj    结算方式统计             takings by settlement method, signed bills       jsfstj.cpp
//   TFormygtc      服务员提成查询           waiters' commissions                            ygtc.cpp
//   TFormsffx      收费项目销售分析         sales by fee item, best sellers first            sffx.cpp
//   TFormtdcx      商品退单赠单查询         lines taken back or given free                   tdcx.cpp
//   TFormqdcx      签单挂帐查询             bills on account of signing units, repaid lines  qdcx.cpp
//   TFormfyxhcx    会员消费查询             member cards' consumption vouchers               fyxhcx.cpp
// These read what checkout wrote through cashier/settlementqueries.h; their printouts are
// built in settlementreports.cpp from the rows the lists hold. The first four are reached from
// the outlook bar under their class names: their guarding items (s_mbjzmxcx, s_ryycx, s_flsrcx,
// s_jzfstj) are the menu items of the ride, points and finance queries, which keep them.
// The grid windows share cashier/gridkeys.h (Enter, check boxes, delete) and their save
// checks sit with the data module's (shell/savechecks.cpp).
#include "cashier/cpck.h"
#include "cashier/cpckcx.h"
#include "cashier/cppd.h"
#include "cashier/cprk.h"
#include "cashier/cprkcx.h"
#include "cashier/ftsz.h"
#include "cashier/ftyd.h"
#include "cashier/ftydcx.h"
#include "cashier/fwydj.h"
#include "cashier/fyxhcx.h"
#include "cashier/hbzh.h"
#include "cashier/hct.h"
#include "cashier/jsfstj.h"
#include "cashier/jzmxcx.h"
#include "cashier/kccx.h"
#include "cashier/ktdd.h"
#include "cashier/mrcx.h"
#include "cashier/pdcx.h"
#include "cashier/qdbj.h"
#include "cashier/qdcx.h"
#include "cashier/qddw.h"
#include "cashier/qkbj.h"
#include "cashier/qtcs.h"
#include "cashier/sffx.h"
#include "cashier/sfxm.h"
#include "cashier/sfxmdjxg.h"
#include "cashier/sygl.h"
#include "cashier/tcsz.h"
#include "cashier/tdcx.h"
#include "cashier/xmcx.h"
#include "cashier/xs_cpts.h"
#include "cashier/ygtc.h"
#include "cashier/yjzbwjz.h"
#include "cashier/zdbdy.h"
#include "shell/entries.h"

void registerCashierWindows() {
    // Reached only from the outlook bar: registered under their class names.
    registerWindow("TFormftsz", {"TFormftsz", [] { return new TFormftsz; }});
    registerWindow("TFormsfxm", {"TFormsfxm", [] { return new TFormsfxm; }});
    registerWindow("TFormqtcs", {"TFormqtcs", [] { return new TFormqtcs; }});
    registerWindow("TFormzdbdy", {"TFormzdbdy", [] { return new TFormzdbdy; }});
    registerWindow("TFormjzmxcx", {"TFormjzmxcx", [] { return new TFormjzmxcx; }});
    registerWindow("TFormmrcx", {"TFormmrcx", [] { return new TFormmrcx; }});
    registerWindow("TFormflsrcx", {"TFormflsrcx", [] { return new TFormflsrcx; }});
    registerWindow("TFormjsfstj", {"TFormjsfstj", [] { return new TFormjsfstj; }});
    // Hidden menu items of the shipped configuration.
    registerWindow("s_sfxmcx", {"TFormxmcx", [] { return new TFormxmcx; }});
    registerWindow("s_fwydj", {"TFormfwydj", [] { return new TFormfwydj; }});
    registerWindow("s_tcsz", {"TFormtcsz", [] { return new TFormtcsz; }});
    registerWindow("s_sfxmtz", {"TFormsfxmdjxg", [] { return new TFormsfxmdjxg; }});
    // 库存管理
    registerWindow("s_cprk", {"TFormcprk", [] { return new TFormcprk; }});
    registerWindow("s_cpck", {"TFormcpck", [] { return new TFormcpck; }});
    registerWindow("s_cppd", {"TFormcppd", [] { return new TFormcppd; }});
    registerWindow("s_kccx", {"TFormkccx", [] { return new TFormkccx; }});
    registerWindow("s_cprkcx", {"TFormcprkcx", [] { return new TFormcprkcx; }});
    registerWindow("s_cpckcx", {"TFormcpckcx", [] { return new TFormcpckcx; }});
    registerWindow("s_pdcx", {"TFormpdcx", [] { return new TFormpdcx; }});
    registerWindow("s_qddwsz", {"TFormqddw", [] { return new TFormqddw; }});
    registerWindow("s_ktdd", {"TFormktdd", [] { return new TFormktdd; }});
    registerWindow("s_qtcy", {"TFormsygl", [] { return new TFormsygl; }});
    registerWindow("s_qdbj", {"TFormqdbj", [] { return new TFormqdbj; }});
    registerWindow("s_qkbj", {"TFormqkbj", [] { return new TFormqkbj; }});
    registerWindow("s_yjzbwjz", {"TFormyjzbwjz", [] { return new TFormyjzbwjz; }});
    registerWindow("s_hbct", {"TFormhbzh", [] { return new TFormhbzh; }});
    registerWindow("s_hct", {"TFormhct", [] { return new TFormhct; }});
    // 台号预订管理
    registerWindow("s_ftyd", {"TFormftyd", [] { return new TFormftyd; }});
    registerWindow("s_ydcx", {"TFormftydcx", [] { return new TFormftydcx; }});
    // 消费查询管理, and 会员卡管理 > 会员消费查询
    registerWindow("s_xsfs", {"Txs_cptsfm", [] { return new Txs_cptsfm; }});
    registerWindow("s_ygtc", {"TFormygtc", [] { return new TFormygtc; }});
    registerWindow("s_sfxmfs", {"TFormsffx", [] { return new TFormsffx; }});
    registerWindow("s_sptdcx", {"TFormtdcx", [] { return new TFormtdcx; }});
    registerWindow("s_gdcx", {"TFormqdcx", [] { return new TFormqdcx; }});
    registerWindow("s_fyxhcx", {"TFormfyxhcx", [] { return new TFormfyxhcx; }});
}
