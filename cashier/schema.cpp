#include "platform/db/schema.h"

QList<SchemaStep> cashierSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("cashier/schema/0100_grid_tables")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0110_bill_number_register")),
        SchemaStep::sql(QStringLiteral("cashier/schema/0200_generated_points")),
    };
}
