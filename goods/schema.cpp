#include "platform/db/schema.h"

QList<SchemaStep> goodsSchemaSteps() {
    return {};
}

// The goods receipt, the financial report and the goods bill being entered, in the local
// scratch file.
QList<SchemaStep> goodsScratchSteps() {
    return {};
}
