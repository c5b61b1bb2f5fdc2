// The rental windows, by the menu item that opens them:
//   TFormbklxcx  收费项目设置      charging items and their deposits           cards/chargingitems.cpp
//   TFormjgsz    计时收费方式设置  timing modes and their price ladder         rental/timingmode.cpp
//   TFormkztcxr  卡状态查询        cards with the running fee of their ride;   rental/cardstatus.cpp,
//                                  lock, unlock, cancel a start                rental/runningfee.cpp
//   TFormjfmxcx  积分明细查询      points rows of the member cards             rental/ridelogs.cpp
//   TFormhccx    换车查询          vehicle changes during rides                rental/ridelogs.cpp
//   TFormwpgl    物品信息管理      lendable items and their stock              rental/lending.cpp
//   TFormjcghcx  物品借出与归还管理 lending, return and query of loans          rental/lending.cpp
//                                  (also run from the ride dialogs)
//   TFormftgl    开台管理          a chip card read on the reader, with its    rental/stationlookup.cpp
//                                  vehicle type and deposit due
//   TFormkztcx   消费明细查询      consumption records: list, void and its     rental/records.cpp,
//                                  undoing, receipt reprints                   rental/recordvoid.cpp,
//                                                                              rental/reprints.cpp
//   TFormsgxh    手工消费          an untimed amount charged to a card         rental/manualcharge.cpp
// Opened from the ride dialogs: TFormfyhch and TFormhcje (换车, rental/vehiclechange.cpp),
// TFormdcfy (选择租车人), and from the card status list TFormsdsj and TFormqxcx. The ride
// dialogs themselves are opened by the swipe (rental/swipe.cpp) through the routes below.
#include "rental/bklxcx.h"
#include "rental/cssy.h"
#include "rental/ftgl.h"
#include "rental/hccx.h"
#include "rental/jcghcx.h"
#include "rental/jfmxcx.h"
#include "rental/jgsz.h"
#include "rental/kztcxr.h"
#include "rental/kztcx.h"
#include "rental/lsjs.h"
#include "rental/lsks.h"
#include "rental/sgxh.h"
#include "rental/swiperoutes.h"
#include "rental/wpgl.h"
#include "shell/entries.h"

void registerRentalWindows() {
    registerWindow("s_sfxmsz", {"TFormbklxcx", [] { return new TFormbklxcx; }});
    registerWindow("s_ctsz", {"TFormjgsz", [] { return new TFormjgsz; }});
    registerWindow("N16", {"TFormwpgl", [] { return new TFormwpgl; }});
    registerWindow("N15", {"TFormjcghcx", [] { return new TFormjcghcx; }});
    registerWindow("s_ktgl", {"TFormftgl", [] { return new TFormftgl; }});
    registerWindow("s_ryycx", {"TFormkztcxr", [] { return new TFormkztcxr; }});
    registerWindow("s_jzfstj", {"TFormjfmxcx", [] { return new TFormjfmxcx; }});
    registerWindow("N20", {"TFormhccx", [] { return new TFormhccx; }});
    registerWindow("s_mbjzmxcx", {"TFormkztcx", [] { return new TFormkztcx; }});
    registerWindow("N13", {"TFormsgxh", [] { return new TFormsgxh; }});
    swipeRoutes().vehicleStart = runVehicleStart;
    swipeRoutes().vehicleSettlement = runVehicleSettlement;
    swipeRoutes().countCharge = runCountCharge;
}
