#include "tests/support/mainwindowfixture.h"

// The goods windows open from their menu items and left-panel buttons, maximised, and keep
// card swipes out while they are open.
class GoodsEntries : public MainWindowTest {};

TEST_P(GoodsEntries, MenuItemsAndButtonsOpenTheWindows) {
    loginAsSuperUser();
    const EntryWindow cases[] = {{"N6", "TFormspxxcx", "商品信息设置"},
                                 {"N7", "TFormspxhcx", "商品消费管理"},
                                 {"N8", "TFormspxhcxr", "商品消费查询"},
                                 {"s_flsrcx", "TFormcwcx", "财务统计"},
                                 {"spSkinSpeedButton8", "TFormspxhcxr", "商品消费查询"},
                                 {"spSkinSpeedButton7", "TFormcwcx", "财务统计"}};
    for (const EntryWindow& c : cases)
        checkEntryOpens(c);
}

VQ_DB_TESTS(GoodsEntries);
