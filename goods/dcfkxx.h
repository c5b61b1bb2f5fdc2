#pragma once

#include "goods/goodscard.h"
#include "platform/db/database.h"
#include "platform/grid/pickerdialog.h"

#include <optional>

// The card picker "查询卡信息": offered when a typed card text matches several cards. Its
// "查询" searches the cards again.
class TFormdcfkxx : public PickerDialog {
    Q_OBJECT
public:
    explicit TFormdcfkxx(Database& db, QWidget* owner = nullptr);
};

// Looks the text up among the cards: no match, the one card, or the card picked from
// several (none when the picker is cancelled or its list is empty). Throws DbError.
struct GoodsCardLookup {
    bool matched = false;
    std::optional<GoodsCard> card;
};
GoodsCardLookup lookupGoodsCard(Database& db, const QString& text, QWidget* owner);
