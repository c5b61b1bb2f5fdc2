#include "platform/db/schema.h"
#include "platform/crypto/passwordhash.h"
#include "shell/operators.h"
#include "shell/seedrows.h"

QList<SchemaStep> shellSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("shell/schema/0100_operators")),
        SchemaStep::sql(QStringLiteral("shell/schema/0110_rights_catalogue")),
        SchemaStep::sql(QStringLiteral("shell/schema/0120_operator_log")),
        SchemaStep::run(QStringLiteral("shell/schema/0130_rights_catalogue_rows"), seedRightsCatalogue),
        // Before the super user's row: a password hash is longer than the old digest was.
        SchemaStep::widenText(QStringLiteral("shell/schema/0135_operator_password_hash"),
                              QStringLiteral("userk"), QStringLiteral("pd"), kPasswordHashWidth),
        SchemaStep::run(QStringLiteral("shell/schema/0140_super_user"), seedSuperUser),
        SchemaStep::sql(QStringLiteral("shell/schema/0150_bill_numbers")),
        // Bill numbers carry the operator id: one id, one operator.
        SchemaStep::run(QStringLiteral("shell/schema/0160_unique_operator_ids"),
                        operators::makeOperatorIdsUnique, SchemaStep::Kind::Structure),
        // 开台点单 (s_ktdd) came after the first databases were made.
        SchemaStep::run(QStringLiteral("shell/schema/0170_order_entry_right"), seedNewCatalogueItems,
                        SchemaStep::Kind::Structure),
    };
}
