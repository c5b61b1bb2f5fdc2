// The rental windows opened from the main window and what they are for:
//   TFormbklxcx "收费项目设置"    charging items and their deposits     rental/chargingitems.cpp
//   TFormjgsz   "计时收费方式设置" timing modes and their price ladder  rental/timingmode.cpp
//   TFormkztcx  "消费明细查询"    consumption records: list, void and   rental/records.cpp,
//                                its undoing, receipt reprints          rental/recordvoid.cpp,
//                                                                       rental/reprints.cpp
//   TFormsgxh   "手工消费"        an untimed amount charged to a card   rental/manualcharge.cpp
// The ride dialogs open from the swipe (rental/swiperoutes.h), not from here.
#include "rental/bklxcx.h"
#include "rental/cssy.h"
#include "rental/jgsz.h"
#include "rental/kztcx.h"
#include "rental/lsjs.h"
#include "rental/lsks.h"
#include "rental/sgxh.h"
#include "rental/swiperoutes.h"
#include "shell/entries.h"

void registerRentalWindows() {
    registerWindow("s_sfxmsz", {"TFormbklxcx", [] { return new TFormbklxcx; }});
    registerWindow("s_ctsz", {"TFormjgsz", [] { return new TFormjgsz; }});
    registerWindow("s_mbjzmxcx", {"TFormkztcx", [] { return new TFormkztcx; }});
    registerWindow("N13", {"TFormsgxh", [] { return new TFormsgxh; }});
    swipeRoutes().vehicleStart = runVehicleStart;
    swipeRoutes().vehicleSettlement = runVehicleSettlement;
    swipeRoutes().countCharge = runCountCharge;
}
