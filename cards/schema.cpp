#include "platform/db/schema.h"
#include "cards/cardtypes.h"
#include "platform/crypto/passwordhash.h"

QList<SchemaStep> cardsSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("cards/schema/0100_card_types")),
        SchemaStep::sql(QStringLiteral("cards/schema/0110_card_records")),
        SchemaStep::run(QStringLiteral("cards/schema/0120_builtin_card_types"), cardtypes::seedBuiltInTypes,
                        SchemaStep::Kind::Seed),
        SchemaStep::sql(QStringLiteral("cards/schema/0130_vouchers_and_refunds")),
        // The branch code of a voucher is as wide as the card's; a remark as long as its box.
        SchemaStep::widenText(QStringLiteral("cards/schema/0140_voucher_branch_code"),
                              QStringLiteral("czpzb"), QStringLiteral("fd"), 40),
        SchemaStep::widenText(QStringLiteral("cards/schema/0150_card_remark"), QStringLiteral("fkb"),
                              QStringLiteral("bzsm"), 245),
        // A card password is stored as its hash.
        SchemaStep::widenText(QStringLiteral("cards/schema/0160_card_password_hash"), QStringLiteral("fkb"),
                              QStringLiteral("mm"), kPasswordHashWidth),
        SchemaStep::sql(QStringLiteral("cards/schema/0170_reissue_log")),
        SchemaStep::sql(QStringLiteral("cards/schema/0180_points_exchange")),
    };
}
