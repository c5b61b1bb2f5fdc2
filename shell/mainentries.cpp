/*
 * Holds the fixed tables behind the menu and the buttons, and looks an entry up by name. A menu
 * row carries the item's name, caption, way of opening, closing rule, swipe rule and flag bits; a
 * button row names the item that guards it and the entry it opens. find() searches the menu rows
 * first, then entries derived from the outlook buttons, so both kinds of window are reached
 * through one call. The tables are constant and live as long as the program, so the references and
 * pointers handed out stay valid.
 */
#include "shell/mainentries.h"

namespace mainentries {

namespace {

// Child opens a window inside the main window's MDI area, Modal a dialog that must be finished
// first. These short forms keep each table row on one line; the Flag values need none, since Flag
// is an unscoped enum.
constexpr Opens Child = Opens::Child;
constexpr Opens Modal = Opens::Modal;
// Every Child row in the table takes either All or Keep.
constexpr Closes All = Closes::All;
constexpr Closes Keep = Closes::KeepStation;
// The rows that open no child window take NoClose: the modal dialogs, the help folder, the exit
// and the caption-only item. Using them leaves the open windows as they are.
constexpr Closes NoClose = Closes::None;
// The fifth field of a row. The last field is a sum of Flag bits: Hidden | Off | HiddenLineAfter |
// Station, as on s_fwydj, is 1 + 2 + 8 + 16 = 27, and has(Off) tests 27 & 2. After a top menu's
// rows an optional last true marks a hidden menu of the station cashier; left out, it is false.
constexpr Swipe Blocks = Swipe::Blocks;
constexpr Swipe Leaves = Swipe::Leaves;

// Windows of the station cashier and stock, the station lookup, the operator-log query and the
// generated-points query leave the swipe flag alone; every other child blocks swipes while open.
const QList<TopMenu> menus = {
    {"s_jcsjgl",
     "基础数据管理",
     false,
     {
         {"s_sfxmsz", "收费项目设置", Child, Keep, Blocks, Off},
         {"s_ctsz", "计时收费方式设置", Child, Keep, Blocks, Off},
         {"s_sfxmtz", "收费项目价格批量调整", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_tcsz", "套餐设置", Child, All, Leaves, Hidden | Off | LineAfter | Station},
         {"N6", "商品信息设置", Child, Keep, Blocks, HiddenLineAfter},
         {"N16", "借出归还物品信息设置", Child, Keep, Blocks, Hidden | Lending},
         {"s_qddwsz", "签单单位设置", Child, All, Leaves, Hidden | Off | Station},
         {"s_fwydj", "服务员登记", Child, Keep, Leaves, Hidden | Off | HiddenLineAfter | Station},
         {"s_sfxmcx", "收费项目查询", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_qtcs", "其它参数设置", Child, All, Blocks, Off},
     }},
    {"s_thydgl",
     "台号预订管理",
     true,
     {
         {"s_ftyd", "台号预定", Child, All, Leaves, Shown},
         {"s_ydcx", "预定查询", Child, Keep, Leaves, Shown},
     },
     true},
    {"s_qtsygl",
     "前台收银/积分兑换管理",
     false,
     {
         {"s_ktgl", "开台管理", Child, Keep, Leaves, Hidden | Off},
         {"s_ktdd", "开台点单", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_qtcy", "前台收银管理", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_hbct", "合并台号", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_hct", "换台号", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_qdbj", "签单补交", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_qkbj", "欠款补交", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_yjzbwjz", "已结帐单置未结帐", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_zdbdy", "说明:前台收银刷卡自动处理", Opens::Nothing, NoClose, Leaves, Off},
         {"N7", "商品消费管理", Child, Keep, Blocks, Shown},
         {"s_jfdh", "积分兑换", Child, Keep, Blocks, Off | LineAfter},
         {"N13", "手工直接输入卡号消费(不计时消费)", Child, Keep, Blocks, HiddenLineAfter},
         {"N15", "物品借出与归还", Modal, NoClose, Blocks, Hidden | Lending},
     }},
    {"s_hykgl",
     "会员卡管理",
     false,
     {
         {"s_fylx", "会员类型设置", Child, All, Blocks, Off},
         {"s_blxk", "办理新卡(单个)", Child, All, Blocks, Off},
         {"N17", "批量发卡管理(临时卡)", Child, All, Blocks, Shown},
         {"s_fycz", "会员充值", Child, All, Blocks, Off},
         {"s_fygs", "会员卡挂失", Child, All, Blocks, Off},
         {"s_fygsqx", "会员卡挂失取消", Child, All, Blocks, Off},
         {"s_fygsbb", "会员挂失补办", Child, All, Blocks, Off},
         {"s_mmxg", "密码修改", Child, All, Blocks, Off},
         {"s_tkgl", "退卡管理", Child, All, Blocks, Off | LineAfter},
         {"s_fkcx", "发卡查询", Child, Keep, Blocks, Off},
         {"s_czcx", "充值查询", Child, Keep, Blocks, Off},
         {"s_fyyecx", "会员余额查询/积分查询", Child, All, Blocks, Off},
         {"s_gscx", "挂失查询", Child, All, Blocks, Off},
         {"s_fybkcx", "会员补卡查询", Child, All, Blocks, Off},
         {"s_tkcx", "退卡查询", Child, All, Blocks, Off},
         {"s_fysrcx", "会员生日查询", Child, All, Blocks, Off},
         {"s_fyxhcx", "会员消费查询", Child, Keep, Leaves, Hidden | Off | Station},
     }},
    {"s_kcgl",
     "库存管理",
     true,
     {
         {"s_cprk", "产品入库", Child, Keep, Leaves, Off},
         {"s_cpck", "产品出库", Child, Keep, Leaves, Off},
         {"s_cppd", "库存盘点", Child, Keep, Leaves, Off | LineAfter},
         {"s_kccx", "库存查询", Child, Keep, Leaves, Off},
         {"s_cprkcx", "产品入库查询", Child, Keep, Leaves, Off},
         {"s_cpckcx", "产品出库查询", Child, Keep, Leaves, Off},
         {"s_pdcx", "盘点查询", Child, Keep, Leaves, Off},
     },
     true},
    {"s_xfcxgl",
     "消费查询管理",
     false,
     {
         {"s_ryycx", "卡计时状态查询", Child, Keep, Blocks, Off},
         {"s_mbjzmxcx", "计时消费明细查询", Child, Keep, Blocks, Off},
         {"s_flsrcx", "财务统计", Child, Keep, Blocks, Off},
         {"s_jzfstj", "积分明细查询", Child, Keep, Blocks, Off},
         {"s_jfdhcx", "积分兑换查询", Child, Keep, Blocks, Off},
         {"s_ygtc", "服务员提成查询", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_sfxmfs", "收费项目销售分析", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_sptdcx", "商品退单赠单查询", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_gdcx", "签单挂帐查询", Child, Keep, Leaves, Hidden | Off | Station},
         {"s_xsfs", "销售趋势分析", Child, All, Leaves, Hidden | Off | HiddenLineAfter | Station},
         {"s_xfjfsc", "消费积分生成查询", Child, Keep, Leaves, Hidden | Off | LineAfter | Station},
         {"N8", "商品消费查询", Child, Keep, Blocks, LineAfter},
         {"N20", "换车查询", Child, Keep, Blocks, Shown},
     }},
    {"s_xtwh",
     "系统维护",
     false,
     {
         {"s_czygl", "操作记帐员管理", Child, All, Blocks, Off},
         {"s_sqgl", "操作授权管理", Child, All, Blocks, Off},
         {"s_sjbf", "数据备份恢复", Child, All, Blocks, Hidden | Off | Backup},
         {"s_czrz", "操作员登录日志查询", Child, All, Leaves, Hidden | Off | LineAfter},
         {"s_csh", "系统初始化", Child, All, Blocks, Off},
     }},
    {"s_bz",
     "帮助",
     false,
     {
         {"N9", "帮助", Opens::HelpFolder, NoClose, Leaves, Shown},
         {"N4", "在线帮助", Modal, NoClose, Leaves, LineAfter},
         {"N10", "退出", Opens::Exit, NoClose, Leaves, Shown},
     }},
};

// Here guard and entry are the same item, so a button opens just what its menu item opens. The
// list order is the order on the panel, which is why spSkinSpeedButton8 stands before
// spSkinSpeedButton7. A button with true at the end is guarded by an item that ships hidden; keep
// the two in step when an item's Hidden flag changes.
const QList<Button> panel = {
    {"spSkinSpeedButton1", "收费项目设置", "s_sfxmsz", "s_sfxmsz", false},
    {"spSkinSpeedButton2", "计时方式", "s_ctsz", "s_ctsz", false},
    {"spSkinSpeedButton3", "办理新卡", "s_blxk", "s_blxk", false},
    {"spSkinSpeedButton4", "充值", "s_fycz", "s_fycz", false},
    {"spSkinSpeedButton5", "卡状态查询", "s_ryycx", "s_ryycx", false},
    {"spSkinSpeedButton6", "计时消费查询", "s_mbjzmxcx", "s_mbjzmxcx", false},
    {"spSkinSpeedButton8", "商品消费查询", "N8", "N8", false},
    {"spSkinSpeedButton7", "财务统计", "s_flsrcx", "s_flsrcx", false},
    {"spSkinSpeedButton9", "数据备份恢复", "s_sjbf", "s_sjbf", true},
    {"spSkinSpeedButton12", "物品借出与归还", "N15", "N15", true},
};

// The station windows whose only entry is a button of the hidden outlook bar. Each registers
// under its class name, because its guarding item opens another window.
const QList<Button> outlook = {
    {"TFormftsz", "餐台设置", "s_ctsz", "TFormftsz", false},
    {"TFormsfxm", "收费项目设置", "s_sfxmsz", "TFormsfxm", false},
    {"TFormqtcs", "其它参数设置", "s_qtcs", "TFormqtcs", false},
    {"TFormjzmxcx", "每笔结帐明细查询", "s_mbjzmxcx", "TFormjzmxcx", false},
    {"TFormmrcx", "日营业查询", "s_ryycx", "TFormmrcx", false},
    {"TFormflsrcx", "分类收入查询", "s_flsrcx", "TFormflsrcx", false},
    {"TFormjsfstj", "结算方式统计", "s_jzfstj", "TFormjsfstj", false},
    {"TFormzdbdy", "帐单补打印", "s_zdbdy", "TFormzdbdy", false},
};

// Turns each outlook button into an Entry, so that find() can return these windows like menu
// items. The guard is not carried over: an Entry has no field for it, and the right must be
// checked on the button before the entry is used.
QList<Entry> outlookEntries() {
    QList<Entry> entries;
    // The flags are Shown, that is 0, because these entries have no menu item that could be hidden
    // or disabled. Name and caption are pointers to string literals, so copying them out of the
    // table is enough.
    for (const Button& b : outlook)
        entries.append({b.entry, b.caption, Child, Keep, Leaves, Shown});
    return entries;
}

} // namespace

// The order matters beyond the look of the menu: applyRights leaves out the last top menu by its
// position, not by its name. A new menu must go before s_bz, or it would escape the rights and the
// help menu would fall under them.
const QList<TopMenu>& topMenus() {
    return menus;
}

// Each guard must be the name of an item in the menu table, since the button depends on that
// item's state.
const QList<Button>& panelButtons() {
    return panel;
}

// The guard and the entry differ here: TFormzdbdy is guarded by s_zdbdy, an item that opens
// nothing itself and is in the menu for its right.
const QList<Button>& outlookButtons() {
    return outlook;
}

// Compares the whole name, with case. "s_ctsz" gives the menu item 计时收费方式设置, while "TFormftsz"
// passes all menu rows and is found among the outlook entries as 餐台设置. The names of the top menus
// are not searched, so "s_kcgl" gives nullptr.
const Entry* find(const QString& name) {
    for (const TopMenu& top : menus)
        for (const Entry& e : top.items)
            if (name == QLatin1StringView(e.name))
                return &e;
    // Built once, on the first call that finds no menu item, and kept: the pointer returned below
    // points into this list, so it must not be a plain local.
    static const QList<Entry> stations = outlookEntries();
    for (const Entry& e : stations)
        if (name == QLatin1StringView(e.name))
            return &e;
    return nullptr;
}

} // namespace mainentries
