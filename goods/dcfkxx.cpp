/*
 * Searches the cards by number, name or telephone and lets the user pick one. The dialog's own
 * search box and lookupGoodsCard share searchCards, so both list the same rows for the same text.
 */
#include "goods/dcfkxx.h"

#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "shell/guarded.h"

namespace {

void searchCards(Database& db, QueryGrid& list, const QString& text) {
    list.open(db, goodscards::search, [text](Query& q) { goodscards::bindSearch(q, text); });
}

} // namespace

TFormdcfkxx::TFormdcfkxx(Database& db, QWidget* owner)
    : PickerDialog(QStringLiteral("查询卡信息"), QStringLiteral("输入卡号或姓名电话"),
                   {{QStringLiteral("khkh"), QStringLiteral("卡号"), 110},
                    {QStringLiteral("khmc"), QStringLiteral("会员名称"), 110},
                    {QStringLiteral("tell"), QStringLiteral("联系电话"), 110},
                    {QStringLiteral("ye"), QStringLiteral("当前余额"), 80},
                    {QStringLiteral("kbz"), QStringLiteral("是否储值卡"), 80}},
                   owner) {
    setObjectName(QStringLiteral("TFormdcfkxx"));
    setConfirmNeedsRow(true);
    // The search keeps a reference to the database, which must therefore outlive the dialog.
    setSearch([&db](QueryGrid& list, const QString& text) { guarded([&] { searchCards(db, list, text); }); });
}

GoodsCardLookup lookupGoodsCard(Database& db, const QString& text, QWidget* owner) {
    GoodsCardLookup result;
    TFormdcfkxx picker(db, owner);
    searchCards(db, *picker.list(), text);
    // Recorded before the dialog is offered, so a caller can tell a text that matched nothing from
    // a list where the user picked no card; card is set only on a pick.
    result.matched = picker.list()->hasRecords();
    if (picker.pickRow())
        result.card = goodscards::cardOf(*picker.list());
    return result;
}
