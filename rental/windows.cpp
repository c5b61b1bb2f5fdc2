#include "rental/bklxcx.h"
#include "rental/cssy.h"
#include "rental/jgsz.h"
#include "rental/lsjs.h"
#include "rental/lsks.h"
#include "rental/swiperoutes.h"
#include "shell/entries.h"

void registerRentalWindows() {
    registerWindow("s_sfxmsz", {"TFormbklxcx", [] { return new TFormbklxcx; }});
    registerWindow("s_ctsz", {"TFormjgsz", [] { return new TFormjgsz; }});
    swipeRoutes().vehicleStart = runVehicleStart;
    swipeRoutes().vehicleSettlement = runVehicleSettlement;
    swipeRoutes().countCharge = runCountCharge;
}
