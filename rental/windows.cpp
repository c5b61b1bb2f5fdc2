// The rental windows, by the menu item that opens them:
//   TFormbklxcx  收费项目设置    charging items and their deposits           rental/chargingitems.cpp
//   TFormjgsz    计时收费方式设置  timing modes and their price ladder         rental/timingmode.cpp
//   TFormkztcxr  卡状态查询      cards with the running fee of their ride;   rental/cardstatus.cpp,
//                                lock, unlock, cancel a start                rental/runningfee.cpp
//   TFormjfmxcx  积分明细查询    points rows of the member cards             rental/ridelogs.cpp
//   TFormhccx    换车查询        vehicle changes during rides                rental/ridelogs.cpp
// Opened from the ride dialogs: TFormfyhch and TFormhcje (换车, rental/vehiclechange.cpp),
// TFormdcfy (选择租车人), and from the card status list TFormsdsj and TFormqxcx.
#include "rental/bklxcx.h"
#include "rental/cssy.h"
#include "rental/hccx.h"
#include "rental/jfmxcx.h"
#include "rental/jgsz.h"
#include "rental/kztcxr.h"
#include "rental/lsjs.h"
#include "rental/lsks.h"
#include "rental/swiperoutes.h"
#include "shell/entries.h"

void registerRentalWindows() {
    registerWindow("s_sfxmsz", {"TFormbklxcx", [] { return new TFormbklxcx; }});
    registerWindow("s_ctsz", {"TFormjgsz", [] { return new TFormjgsz; }});
    registerWindow("s_ryycx", {"TFormkztcxr", [] { return new TFormkztcxr; }});
    registerWindow("s_jzfstj", {"TFormjfmxcx", [] { return new TFormjfmxcx; }});
    registerWindow("N20", {"TFormhccx", [] { return new TFormhccx; }});
    swipeRoutes().vehicleStart = runVehicleStart;
    swipeRoutes().vehicleSettlement = runVehicleSettlement;
    swipeRoutes().countCharge = runCountCharge;
}
