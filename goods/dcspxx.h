#pragma once

#include "goods/goodscatalogue.h"
#include "platform/grid/pickerdialog.h"

#include <optional>

// The goods picker "商品信息查询": offered when a typed goods number or name matches several
// catalogue items. Its "查询" searches the catalogue again.
class TFormdcspxx : public PickerDialog {
    Q_OBJECT
public:
    explicit TFormdcspxx(Database& db, QWidget* owner = nullptr);
};

// Looks the text up in the catalogue (number or name beginning with it): no match, the one
// item, or the item picked from several; no item when the picker is cancelled or confirmed
// on an empty list. Throws DbError.
struct GoodsItemLookup {
    bool matched = false;
    std::optional<GoodsItem> item;
};
GoodsItemLookup lookupGoodsItem(Database& db, const QString& text, QWidget* owner);
