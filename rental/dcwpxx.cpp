/*
 * Runs one item search for two callers: lookupLendableItem fills the picker's list before the
 * dialog opens, and the search box inside the dialog refills that same list.
 */
#include "rental/dcwpxx.h"

#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/guarded.h"

namespace {

void searchItems(Database& db, QueryGrid& list, const QString& text) {
    list.open(db, lending::searchItems, [text](Query& q) { lending::bindItemSearch(q, text); });
}

} // namespace

TFormdcwpxx::TFormdcwpxx(Database& db, QWidget* owner)
    : PickerDialog(QStringLiteral("物品查询"), QStringLiteral("输入物品编号或名称"),
                   {{QStringLiteral("wpbh"), QStringLiteral("物品编号"), 110},
                    {QStringLiteral("wpmc"), QStringLiteral("物品名称"), 170},
                    {QStringLiteral("dw"), QStringLiteral("单位"), 60},
                    {QStringLiteral("sl"), QStringLiteral("库存数量"), 80}},
                   owner) {
    setObjectName(QStringLiteral("TFormdcwpxx"));
    // The lambda keeps only a reference to the database, so db must outlive the dialog. A search
    // from inside the dialog runs under guarded, while the first search of lookupLendableItem lets
    // a DbError reach its caller.
    setSearch([&db](QueryGrid& list, const QString& text) { guarded([&] { searchItems(db, list, text); }); });
}

LendableItemLookup lookupLendableItem(Database& db, const QString& text, QWidget* owner) {
    LendableItemLookup result;
    TFormdcwpxx picker(db, owner);
    searchItems(db, *picker.list(), text);
    result.matched = picker.list()->hasRecords();
    if (!result.matched)
        return result;
    // Rows are tested again because a search inside the dialog can have emptied the list.
    if (dialogs().runModal(picker) == QDialog::Accepted && picker.list()->hasRecords())
        result.item = lending::itemOf(*picker.list());
    return result;
}
