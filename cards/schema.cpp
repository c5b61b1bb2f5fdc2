#include "platform/db/schema.h"

QList<SchemaStep> cardsSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("cards/schema/0100_card_types")),
    };
}
