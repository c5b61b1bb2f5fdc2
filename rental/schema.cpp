#include "platform/db/schema.h"

QList<SchemaStep> rentalSchemaSteps() {
    return {};
}

// The ride receipts' print buffers in the local scratch file.
QList<SchemaStep> rentalScratchSteps() {
    return {};
}
