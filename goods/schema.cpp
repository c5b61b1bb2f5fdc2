#include "platform/db/schema.h"

QList<SchemaStep> goodsSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("goods/schema/0100_goods_lines")),
        SchemaStep::sql(QStringLiteral("goods/schema/0110_goods_catalogue")),
    };
}

// The goods receipt, the financial report and the goods bill being entered, in the local
// scratch file.
QList<SchemaStep> goodsScratchSteps() {
    return {
        SchemaStep::sql(QStringLiteral("goods/scratch/0100_goods_bill_lines")),
        SchemaStep::sql(QStringLiteral("goods/scratch/0110_goods_receipt")),
        SchemaStep::sql(QStringLiteral("goods/scratch/0120_finance_report")),
    };
}
