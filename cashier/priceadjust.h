#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

// The batch change of fee-item prices by a percentage. Throws DbError when the database fails
// and UserError (its text for the operator) when it refuses; nothing is written then.
namespace priceadjust {

enum class Price {
    Sale, // yhhdj
    Cost, // cbdj, carried into the item's stock row as its unit cost
};

// The factor of a percentage typed in the up or down box: 1 + p/100 up, 1 - p/100 down.
// Refuses an empty box, with the box's message, and a text that is not a number.
double factorFromText(bool up, const QString& percent);

// Multiplies the price of each item by the factor, rounded to whole units when asked (half to
// even), in one transaction. Each item's price is read as it is stored, so that an adjustment
// made meanwhile at another desk is built on, not undone. A price that would become negative
// refuses the whole adjustment.
void adjustFeeItemPrices(Database& db, const QList<qint64>& items, Price price, double factor,
                         bool wholeUnits);

} // namespace priceadjust
