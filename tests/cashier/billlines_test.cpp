#include "cashier/billlines.h"
#include "platform/text/displaytext.h"

#include <gtest/gtest.h>

using billlines::BillLine;

namespace {

BillLine line(qint64 iid, const QString& item, double quantity, double price, const QString& mark = {},
              const QString& fjh = "A01") {
    BillLine l;
    l.iid = iid;
    l.fjh = fjh;
    l.xmmc = item;
    l.xmmcbz = mark.isEmpty() ? item : item + "(" + mark + ")";
    l.sl = quantity;
    l.yfhdj = l.zkdj = price;
    l.xsje = quantity * price;
    l.zkhje = mark == "赠单" ? 0 : l.xsje;
    l.hbbz = "N";
    return l;
}

QStringList shown(const QList<BillLine>& lines) {
    QStringList out;
    for (const BillLine& l : lines)
        out << QStringLiteral("%1:%2 %3 %4/%5 %6")
                   .arg(l.iid)
                   .arg(l.xmmcbz, numberText(l.sl), numberText(l.xsje), numberText(l.zkhje), l.fjh);
    return out;
}

} // namespace

// Lines fold by item, price and kind: a free or taken-back line never into a paid one, a line
// at another price never; the first line keeps its station and id; lines not flagged "N" stay.
TEST(BillLines, MergeByNamePriceAndKind) {
    BillLine unflagged = line(8, "茶水", 1, 10);
    unflagged.hbbz.clear();
    const QList<BillLine> lines = {line(1, "茶水", 2, 10),
                                   line(2, "茶水", 1, 12),
                                   line(3, "茶水", 1, 10, "赠单"),
                                   line(4, "茶水", -1, 10, "退单"),
                                   line(5, "茶水", 1, 10, {}, "A02"),
                                   line(6, "茶水", 1, 10, "赠单"),
                                   line(7, "茶水", -1, 10),
                                   unflagged,
                                   line(9, "果盘", 1, 30)};
    EXPECT_EQ(shown(billlines::merge(lines)),
              QStringList({"1:茶水 3 30/30 A01", "2:茶水 1 12/12 A01", "3:茶水(赠单) 2 20/0 A01",
                           "4:茶水(退单) -2 -20/-20 A01", "8:茶水 1 10/10 A01", "9:果盘 1 30/30 A01"}));
}

// Every amount comes from the line's amount before discount: pricing again at another rate
// gives that rate's amounts, a free line stays free by its mark even when priced at 10, and a
// line of an item without discounts or without a quantity keeps its full amount.
TEST(BillLines, PricingStartsFromTheSaleAmount) {
    billlines::ItemRuleMap rules;
    rules.insert("茶水", {true, true, true, 1});
    rules.insert("香烟", {false, true, true, 0});
    QList<BillLine> lines = {line(1, "茶水", 3, 10),          line(2, "茶水", 1, 10, "赠单"),
                             line(3, "茶水", -1, 10, "退单"), line(4, "香烟", 1, 20),
                             line(5, "茶水", 0, 10),          line(6, "包厢费用", 1, 15)};
    billlines::price(lines, rules, {8, true});
    billlines::price(lines, rules, {7.5, true});
    QStringList priced;
    for (const BillLine& l : lines)
        priced << QStringLiteral("%1 %2 %3").arg(numberText(l.zkhje), numberText(l.zkd), numberText(l.zkdj));
    EXPECT_EQ(priced,
              QStringList({"22.5 7.5 7.5", "0 10 10", "-7.5 7.5 7.5", "20 10 20", "0 10 10", "15 10 15"}));
    EXPECT_DOUBLE_EQ(billlines::totalAfterDiscount(lines), 50);
    EXPECT_DOUBLE_EQ(billlines::totalBeforeDiscount(lines), 65);

    billlines::price(lines, rules, {10, false});
    EXPECT_DOUBLE_EQ(billlines::totalAfterDiscount(lines), 55)
        << "back at full price, the free line still free";
}
