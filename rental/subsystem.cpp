#include "rental/subsystem.h"

#include "cards/subsystem.h"
#include "rental/swipe.h"
#include "shell/dbware.h"
#include "shell/handlers.h"

// Beside this file: the windows (windows.cpp) and the schema steps (schema.cpp).
void registerRentalWindows();
QList<SchemaStep> rentalSchemaSteps();
QList<SchemaStep> rentalScratchSteps();

void registerRental() {
    static const bool done = [] {
        registerCards();
        registerRentalWindows();
        registerSchemaSteps(rentalSchemaSteps(), rentalScratchSteps());
        setSwipeHandler(dispatchSwipe);
        return true;
    }();
    (void)done;
}
