#include "platform/db/schema.h"
#include "cards/cardtypes.h"
#include "platform/amounts.h"
#include "platform/crypto/passwordhash.h"

namespace {

// The card queries find cards, vouchers, loss rows and refunds by the beginning of the card
// number or the holder's name (khkh like '123%'). SQLite's like ignores case, so its index
// must too; PostgreSQL's must compare characters as they are, whatever the server's collation.
void prefixIndexes(Database& db) {
    const QString index = db.backend() == Backend::SQLite
                              ? QStringLiteral("create index %1_%2_prefix on %1 (%2 collate nocase)")
                              : QStringLiteral("create index %1_%2_prefix on %1 (%2 varchar_pattern_ops)");
    const std::pair<const char*, const char*> columns[] = {{"fkb", "khkh"},   {"fkb", "khmc"},
                                                           {"czpzb", "khkh"}, {"czpzb", "khmc"},
                                                           {"gsb", "khkh"},   {"tkb", "khkh"}};
    for (const auto& [table, column] : columns)
        db.execute(index.arg(QLatin1StringView(table), QLatin1StringView(column)));
}

// A balance, total paid in, deposit or points value that relative updates summed as binary
// fractions may lie just below the decimal its card shows: each is brought to its places once,
// so that the card can spend what it shows.
void amountsAtPlaces(Database& db) {
    QStringList columns;
    for (const char* name : {"ye", "cvalue", "yjyj", "yjf", "kdhzjf"}) {
        const QString column = QString::fromLatin1(name);
        columns << column + u'=' + amountSql(column);
    }
    db.execute(QStringLiteral("update fkb set ") + columns.join(u','));
}

} // namespace

QList<SchemaStep> cardsSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("cards/schema/0100_card_types")),
        // The charging items were once the rental windows' own.
        SchemaStep::sql(QStringLiteral("cards/schema/0105_charging_items"))
            .formerly(QStringLiteral("rental/schema/0110_charging_items")),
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
        SchemaStep::sql(QStringLiteral("cards/schema/0190_card_query_indexes")),
        SchemaStep::run(QStringLiteral("cards/schema/0200_query_prefix_indexes"), prefixIndexes,
                        SchemaStep::Kind::Structure),
        SchemaStep::run(QStringLiteral("cards/schema/0210_amounts_at_places"), amountsAtPlaces,
                        SchemaStep::Kind::Structure),
    };
}
