/*
 * Finds cards by typed text and turns a found row into the copy a goods bill works with, including
 * whether its balance can pay. The search statement and bindSearch belong together, as the
 * placeholders of one are filled by the other.
 */
#include "goods/goodscard.h"

#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"

bool paysFromBalance(const GoodsCard& card) {
    return card.kbz == QStringLiteral("是") && card.klx != cardtypes::count;
}

GoodsCardType goodsCardType(Database& db, const QString& klx) {
    const std::optional<CardTypeRow> row = readCardType(db, klx);
    return row ? GoodsCardType{row->jfl, row->sfymm} : GoodsCardType{};
}

namespace goodscards {

const QString search = QStringLiteral("select * from fkb where khkh like :khkh or khmc like :khmc or tell "
                                      "like :tell or snr= :snr order by khkh");

// For "13" the first three columns are compared with "13%" and snr with "13" itself.
void bindSearch(Query& q, const QString& text) {
    const QString prefix = text + u'%';
    q.bind(QStringLiteral("khkh"), prefix)
        .bind(QStringLiteral("khmc"), prefix)
        .bind(QStringLiteral("tell"), prefix)
        .bind(QStringLiteral("snr"), text);
}

GoodsCard cardOf(const DataGrid& list) {
    GoodsCard card;
    card.khkh = list.text(QStringLiteral("khkh"));
    card.khmc = list.text(QStringLiteral("khmc"));
    card.kbz = list.text(QStringLiteral("kbz"));
    card.klx = list.text(QStringLiteral("klx"));
    card.ye = list.number(QStringLiteral("ye"));
    // A null discount, or a closed list, counts as 10, which is full price; a 0 here would make
    // goods free. isOpen is tested first so that value is not asked of a closed list.
    card.kzk = list.isOpen() && !list.value(QStringLiteral("kzk")).isNull()
                   ? list.number(QStringLiteral("kzk"))
                   : 10;
    return card;
}

} // namespace goodscards
