#include "platform/db/schema.h"

QList<SchemaStep> goodsSchemaSteps() {
    return {
        SchemaStep::sql(QStringLiteral("goods/schema/0100_goods_lines")),
    };
}

// The goods receipt, the financial report and the goods bill being entered, in the local
// scratch file.
QList<SchemaStep> goodsScratchSteps() {
    return {};
}
