#include "platform/db/schema.h"
#include "cards/cardtypes.h"

QList<SchemaStep> cardsSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("cards/schema/0100_card_types")),
        SchemaStep::sql(QStringLiteral("cards/schema/0110_card_records")),
        SchemaStep::run(QStringLiteral("cards/schema/0120_builtin_card_types"), cardtypes::seedBuiltInTypes,
                        SchemaStep::Kind::Seed),
        SchemaStep::sql(QStringLiteral("cards/schema/0130_vouchers_and_refunds")),
        // The branch code of a voucher is as wide as the card's (SQLite keeps any length).
        SchemaStep::run(
            QStringLiteral("cards/schema/0140_voucher_branch_code"),
            [](Database& db) {
                if (db.backend() == Backend::PostgreSQL)
                    db.execute(QStringLiteral("alter table czpzb alter column fd type varchar(40)"));
            },
            SchemaStep::Kind::Structure),
    };
}
