#include "goods/subsystem.h"

#include "rental/subsystem.h"
#include "shell/dbware.h"

// Beside this file: the windows (windows.cpp) and the schema steps (schema.cpp).
void registerGoodsWindows();
QList<SchemaStep> goodsSchemaSteps();
QList<SchemaStep> goodsScratchSteps();

void registerGoods() {
    static const bool done = [] {
        registerRental();
        registerGoodsWindows();
        registerSchemaSteps(goodsSchemaSteps(), goodsScratchSteps());
        return true;
    }();
    (void)done;
}
