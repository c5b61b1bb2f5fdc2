/*
 * Sums the bills of a period by settlement method and shows three totals below the list.
 * queryMethods keeps the whole result in shown_, because the report needs the sales and net sums
 * as well as the grid's rows.
 */
#include "cashier/jsfstj.h"

#include "cashier/settlementgrid.h"
#include "cashier/settlementreports.h"
#include "platform/text/displaytext.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QPushButton>

TFormjsfstj::TFormjsfstj(QWidget* parent)
    : SettlementForm("TFormjsfstj", "结算方式统计", "日期从", true, parent),
      spSkinButton2(namedButton(this, "spSkinButton2", "查询")),
      spSkinButton1(namedButton(this, "spSkinButton1", "打印预览")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new SettlementGrid(this)) {
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(
        {{"jsfs", "结算方式", 160}, {"expr1001", "销售金额", 120}, {"expr1002", "打折后金额", 120}});
    addButtons({spSkinButton2, spSkinButton1, spSkinButton4});
    // The captions match the three values given to showTotals by position.
    finish({DBGrid1}, {QStringLiteral("销售金额合计"), QStringLiteral("打折后金额合计"),
                       QStringLiteral("签单还应收款：")});

    connect(spSkinButton2, &QPushButton::clicked, this, &TFormjsfstj::queryMethods);
    connect(spSkinButton1, &QPushButton::clicked, this, [this] {
        // The sums are read from shown_ when the preview is made, so they belong to the latest
        // successful query.
        preview(*DBGrid1, [this](const QList<ReportRow>& rows) {
            return settlementreports::settlementMethods(rows, shown_.sales, shown_.net);
        });
    });
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);
}

// The fixed rows "签单" and "其中签单回款" are always there: a period without bills lists them
// at 0 and never says that nothing was found.
void TFormjsfstj::queryMethods() {
    if (!datesGiven())
        return;
    guarded([this] {
        // If the query throws, the assignment does not happen, and shown_ and the grid both keep
        // the previous result.
        shown_ = settlement::settlementMethods(db(), range());
        DBGrid1->showRows(shown_.rows);
        showTotals({numberText(shown_.sales), numberText(shown_.net), numberText(shown_.signedNet)});
    });
}
