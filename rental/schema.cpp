#include "platform/db/schema.h"

QList<SchemaStep> rentalSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("rental/schema/0100_consumption_records")),
        SchemaStep::sql(QStringLiteral("rental/schema/0120_points_log")),
        // The renters of vehicle cards and their photos.
        SchemaStep::sql(QStringLiteral("rental/schema/0130_renters")),
        // Timing modes and their fee ladder.
        SchemaStep::sql(QStringLiteral("rental/schema/0200_timing_modes")),
        // A record's remark as long as the ride dialogs' remark box.
        SchemaStep::widenText(QStringLiteral("rental/schema/0210_record_remark"), QStringLiteral("js_jsmxb"),
                              QStringLiteral("bzsm"), 245),
        // Lendable items and their loans; the logs of cancelled starts and of vehicle changes.
        SchemaStep::sql(QStringLiteral("rental/schema/0300_lending")),
        SchemaStep::sql(QStringLiteral("rental/schema/0310_ride_logs")),
        // Whether a record's void deleted the goods lines paid with it.
        SchemaStep::sql(QStringLiteral("rental/schema/0320_voided_goods")),
        // The index the financial statistics sum the records from.
        SchemaStep::sql(QStringLiteral("rental/schema/0330_record_sums")),
        // What each points row added to the card's points.
        SchemaStep::sql(QStringLiteral("rental/schema/0340_points_increment")),
    };
}

// The ride receipts' print buffers in the local scratch file.
QList<SchemaStep> rentalScratchSteps() {
    return {
        SchemaStep::sql(QStringLiteral("rental/scratch/0100_receipt_buffers")),
    };
}
