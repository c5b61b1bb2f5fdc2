#pragma once

#include "platform/db/database.h"

#include <QString>

class DataGrid;
class Query;

// The card a goods bill is for, as the lookup found it. The bill keeps this copy: typing in
// the card box afterwards drops it rather than charging another card with its data.
struct GoodsCard {
    QString khkh;
    QString khmc;
    QString kbz; // "是": a stored-value card
    QString klx; // card type
    double ye = 0;
    double kzk = 10;
};

// Whether the card pays its goods from its stored balance. A count card's balance counts
// uses, not money: it pays cash like a card without stored value.
bool paysFromBalance(const GoodsCard& card);

// What the card's type decides for a goods bill: the points rate in percent and whether
// the card password is asked. A type without a row earns nothing and asks nothing.
struct GoodsCardType {
    double jfl = 0;
    bool sfymm = false;
};
GoodsCardType goodsCardType(Database& db, const QString& klx);

namespace goodscards {

// The cards whose number, holder's name or phone begins with the text, or whose chip serial
// is the text, by number. Bind with bindSearch.
extern const QString search;
void bindSearch(Query& q, const QString& text);
// The current row of a list of card rows.
GoodsCard cardOf(const DataGrid& list);

} // namespace goodscards
