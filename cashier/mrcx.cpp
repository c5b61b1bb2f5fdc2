/*
 * Drives two query windows: one lists settled bills by day, the other sums income by class. Each
 * constructor builds the buttons and the grid, names the columns and total captions, and connects
 * the clicks. A query click first checks the dates, then loads the grid inside guarded() and works
 * out the totals from the same Listing that filled it. Preview and export are handed the grid
 * itself and not the dates, so a query has to come first.
 */
#include "cashier/mrcx.h"

#include "cashier/settlementgrid.h"
#include "cashier/settlementreports.h"
#include "platform/text/displaytext.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QPushButton>

TFormmrcx::TFormmrcx(QWidget* parent)
    : SettlementForm("TFormmrcx", "日营业查询", "时间从", true, parent),
      spSkinButton2(namedButton(this, "spSkinButton2", "查询")),
      spSkinButton1(namedButton(this, "spSkinButton1", "打印预览")),
      spSkinButton3(namedButton(this, "spSkinButton3", "导出Excel")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new SettlementGrid(this)) {
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The first entry of each column is the field name it shows. queryBusiness adds up xsje, btje,
    // cbje, qtje, fpje and rs by the same names, so a renamed field has to change in both places.
    DBGrid1->setColumns({{"djrq", "日期", 90, false, ColumnKind::Date},
                         {"xsje", "销售金额", 80},
                         {"zkhje", "折扣后金额", 80},
                         {"btje", "吧台金额", 80},
                         {"cbje", "厨部金额", 80},
                         {"qtje", "其它金额", 80},
                         {"rs", "人数", 50},
                         {"fpje", "发票金额", 80},
                         {"zjje", "赠卷金额", 80},
                         {"xjjer", "现金收取金额", 90},
                         {"yhkjer", "银行卡收取金额", 100},
                         {"qdjer", "签单金额", 80},
                         {"sgsryhje", "其它优惠", 80},
                         {"jzsj", "结帐时间", 140}});
    addButtons({spSkinButton2, spSkinButton1, spSkinButton3, spSkinButton4});
    // The six captions and the six values that queryBusiness passes to showTotals are linked by
    // position alone: move one and the other must move too.
    finish({DBGrid1}, {QStringLiteral("销售合计"), QStringLiteral("吧台合计"), QStringLiteral("厨部合计"),
                       QStringLiteral("其它合计"), QStringLiteral("人数合计"), QStringLiteral("发票合计")});

    connect(spSkinButton2, &QPushButton::clicked, this, &TFormmrcx::queryBusiness);
    connect(spSkinButton1, &QPushButton::clicked, this,
            [this] { preview(*DBGrid1, settlementreports::business); });
    connect(spSkinButton3, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);
}

void TFormmrcx::queryBusiness() {
    if (!datesGiven())
        return;
    guarded([this] {
        const settlement::Listing bills = listRows(
            *DBGrid1, [&] { return settlement::dailyBusiness(db(), range()); },
            QStringLiteral("没有您需要查询的数据！"));
        // An empty period ends here, so no totals are worked out for it; queryIncome goes on and
        // shows its 0.
        if (bills.isEmpty())
            return;
        const QList<double> money = bills.money({"xsje", "btje", "cbje", "qtje", "fpje"});
        // money follows the order of the field list, from 0 for xsje to 4 for fpje. The captions
        // put the guests fifth, so the rs sum goes in before money[4]. rs counts people, hence
        // sum() and not money().
        showTotals({numberText(money[0]), numberText(money[1]), numberText(money[2]), numberText(money[3]),
                    numberText(bills.sum(QStringLiteral("rs"))), numberText(money[4])});
    });
}

TFormflsrcx::TFormflsrcx(QWidget* parent)
    : SettlementForm("TFormflsrcx", "分类收入查询", "日期从", true, parent),
      spSkinButton2(namedButton(this, "spSkinButton2", "查询")),
      spSkinButton1(namedButton(this, "spSkinButton1", "打印预览")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new SettlementGrid(this)) {
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"xl", "类别", 160}, {"expr1001", "收入金额", 120}});
    addButtons({spSkinButton2, spSkinButton1, spSkinButton4});
    // One caption, for the one value queryIncome passes.
    finish({DBGrid1}, {QStringLiteral("销售金额合计")});

    connect(spSkinButton2, &QPushButton::clicked, this, &TFormflsrcx::queryIncome);
    connect(spSkinButton1, &QPushButton::clicked, this,
            [this] { preview(*DBGrid1, settlementreports::classIncome); });
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);
}

void TFormflsrcx::queryIncome() {
    if (!datesGiven())
        return;
    guarded([this] {
        const settlement::Listing income = listRows(
            *DBGrid1, [&] { return settlement::incomeByClass(db(), range()); },
            QStringLiteral("没有找到您需要的数据！"));
        // Also after the message: the total then reads 0 beside the empty list.
        showTotals({numberText(income.money(QStringLiteral("expr1001")))});
    });
}
