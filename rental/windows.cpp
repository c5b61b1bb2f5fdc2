// The rental windows opened from the main window, and what they are for:
//   TFormbklxcx  "收费项目设置"          charging items and their deposits      rental/chargingitems.cpp
//   TFormjgsz    "计时方法管理"          timing modes and their price ladders   rental/timingmode.cpp
//   TFormwpgl    "物品信息管理"          lendable items and their stock         rental/lending.cpp
//   TFormjcghcx  "物品借出与归还管理"    lending, return and query of loans     rental/lending.cpp
//                                        (also run from the ride dialogs)
//   TFormftgl    "开台管理"              a chip card read on the reader, with   rental/stationlookup.cpp
//                                        its vehicle type and deposit due
// The ride dialogs are opened by the swipe (rental/swipe.cpp) through the routes below.
#include "rental/bklxcx.h"
#include "rental/cssy.h"
#include "rental/ftgl.h"
#include "rental/jcghcx.h"
#include "rental/jgsz.h"
#include "rental/lsjs.h"
#include "rental/lsks.h"
#include "rental/swiperoutes.h"
#include "rental/wpgl.h"
#include "shell/entries.h"

void registerRentalWindows() {
    registerWindow("s_sfxmsz", {"TFormbklxcx", [] { return new TFormbklxcx; }});
    registerWindow("s_ctsz", {"TFormjgsz", [] { return new TFormjgsz; }});
    registerWindow("N16", {"TFormwpgl", [] { return new TFormwpgl; }});
    registerWindow("N15", {"TFormjcghcx", [] { return new TFormjcghcx; }});
    registerWindow("s_ktgl", {"TFormftgl", [] { return new TFormftgl; }});
    swipeRoutes().vehicleStart = runVehicleStart;
    swipeRoutes().vehicleSettlement = runVehicleSettlement;
    swipeRoutes().countCharge = runCountCharge;
}
