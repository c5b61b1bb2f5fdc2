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
// The grid windows share cashier/gridkeys.h (Enter, check boxes, delete) and their save
// checks sit with the data module's (shell/savechecks.cpp).
#include "cashier/ftsz.h"
#include "cashier/fwydj.h"
#include "cashier/qtcs.h"
#include "cashier/sfxm.h"
#include "cashier/sfxmdjxg.h"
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
}
