/*
 * Runs one catalogue search for both the first lookup and the repeats started in the picker, so a
 * given text finds the same rows either way. The first search lets its error reach the caller; a
 * repeat runs inside guarded.
 */
#include "goods/dcspxx.h"

#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "shell/guarded.h"

namespace {

void searchCatalogue(Database& db, QueryGrid& list, const QString& text) {
    list.open(db, goodscatalogue::listByName, [text](Query& q) { goodscatalogue::bindSearch(q, text); });
}

} // namespace

TFormdcspxx::TFormdcspxx(Database& db, QWidget* owner)
    : PickerDialog(QStringLiteral("商品信息查询"), QStringLiteral("输入商品编号或名称"),
                   {{QStringLiteral("spbh"), QStringLiteral("商品编号"), 100},
                    {QStringLiteral("spmc"), QStringLiteral("名称"), 160},
                    {QStringLiteral("dw"), QStringLiteral("单位"), 60},
                    {QStringLiteral("dj"), QStringLiteral("单价"), 70},
                    {QStringLiteral("sfdz"), QStringLiteral("允许打折否"), 80}},
                   owner) {
    setObjectName(QStringLiteral("TFormdcspxx"));
    // The lambda holds db by reference, so the database must outlive the picker.
    setSearch(
        [&db](QueryGrid& list, const QString& text) { guarded([&] { searchCatalogue(db, list, text); }); });
}

GoodsItemLookup lookupGoodsItem(Database& db, const QString& text, QWidget* owner) {
    GoodsItemLookup result;
    TFormdcspxx picker(db, owner);
    searchCatalogue(db, *picker.list(), text);
    // Taken before pickRow, because a repeated search can refill the list and matched speaks of
    // the text first passed in.
    result.matched = picker.list()->hasRecords();
    if (picker.pickRow())
        result.item = goodscatalogue::itemOf(*picker.list());
    return result;
}
