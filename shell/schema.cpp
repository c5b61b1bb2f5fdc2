#include "platform/db/schema.h"

QList<SchemaStep> shellSchemaSteps() {
    return {};
}
