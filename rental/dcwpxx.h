#pragma once

#include "platform/grid/pickerdialog.h"
#include "rental/lending.h"

#include <optional>

// The item picker "物品查询" of the lending page: the items found, with their stock, and a
// search of its own.
class TFormdcwpxx : public PickerDialog {
    Q_OBJECT
public:
    explicit TFormdcwpxx(Database& db, QWidget* owner = nullptr);
};

// The item search of the lending page: the items whose code is the text or whose name begins
// with it. `matched` says whether any was found; the picker is then shown, even for one item,
// and `item` is the one confirmed (none when cancelled or confirmed on an emptied list).
// Throws DbError.
struct LendableItemLookup {
    bool matched = false;
    std::optional<lending::Item> item;
};
LendableItemLookup lookupLendableItem(Database& db, const QString& text, QWidget* owner);
