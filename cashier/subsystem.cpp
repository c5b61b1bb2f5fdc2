#include "cashier/subsystem.h"

#include "cashier/basedata.h"
#include "cashier/savechecks.h"
#include "goods/subsystem.h"
#include "shell/dbware.h"
#include "shell/handlers.h"
#include "shell/sharedstate.h"

// Beside this file: the windows (windows.cpp) and the schema steps (schema.cpp).
void registerCashierWindows();
QList<SchemaStep> cashierSchemaSteps();

void registerCashier() {
    static const bool done = [] {
        registerGoods();
        registerCashierWindows();
        registerSchemaSteps(cashierSchemaSteps());
        registerCashierSaveChecks();
        // The stock mode saved in the station settings holds from one run to the next.
        addLoginStep([] { shared.stockDecrementAtCheckout = basedata::storedStockMode(dbhouse->adoacccon); });
        return true;
    }();
    (void)done;
}
