#include "platform/db/schema.h"
#include "cards/cardtypes.h"

QList<SchemaStep> cardsSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("cards/schema/0100_card_types")),
        SchemaStep::sql(QStringLiteral("cards/schema/0110_card_records")),
        SchemaStep::run(QStringLiteral("cards/schema/0120_builtin_card_types"), cardtypes::seedBuiltInTypes,
                        SchemaStep::Kind::Seed),
        SchemaStep::sql(QStringLiteral("cards/schema/0130_vouchers_and_refunds")),
    };
}
