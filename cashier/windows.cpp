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
//   TFormqddw      签单单位设置             signing units and their discount rates         (grid)
//   TFormsygl      前台收银管理             stations picked for checkout, their lines and
//                                           room-time fee                                 cashierlist.cpp
//   TFormsgyh      Formsgyh                 (from TFormsygl) a discount amount granted     discountgrant.cpp
//   TFormqrjz      消费结帐                 (from TFormsygl) the checkout by payment mode,
//                                           then the station receipt                      checkout.cpp,
//                                                                                         stationreceipt.cpp
//   TForminputbox  请输入密码               (from TFormqrjz) the manual-discount password  basedata.cpp
// The grid windows share cashier/gridkeys.h (Enter, check boxes, delete) and their save
// checks sit with the data module's (shell/savechecks.cpp).
#include "cashier/ftsz.h"
#include "cashier/fwydj.h"
#include "cashier/qddw.h"
#include "cashier/qtcs.h"
#include "cashier/sfxm.h"
#include "cashier/sfxmdjxg.h"
#include "cashier/sygl.h"
#include "cashier/tcsz.h"
#include "cashier/xmcx.h"
#include "shell/entries.h"

void registerCashierWindows() {
    // Reached only from the outlook bar: registered under their class names.
    registerWindow("TFormftsz", {"TFormftsz", [] { return new TFormftsz; }});
    registerWindow("TFormsfxm", {"TFormsfxm", [] { return new TFormsfxm; }});
    registerWindow("TFormqtcs", {"TFormqtcs", [] { return new TFormqtcs; }});
    // Hidden menu items of the shipped configuration.
    registerWindow("s_sfxmcx", {"TFormxmcx", [] { return new TFormxmcx; }});
    registerWindow("s_fwydj", {"TFormfwydj", [] { return new TFormfwydj; }});
    registerWindow("s_tcsz", {"TFormtcsz", [] { return new TFormtcsz; }});
    registerWindow("s_sfxmtz", {"TFormsfxmdjxg", [] { return new TFormsfxmdjxg; }});
    registerWindow("s_qddwsz", {"TFormqddw", [] { return new TFormqddw; }});
    registerWindow("s_qtcy", {"TFormsygl", [] { return new TFormsygl; }});
}
