/*
 * Lists the commission rows of a date range, for one waiter or for everyone, and sums them. The
 * query button checks the dates and the choice, fills the grid through
 * settlement::waiterCommission and then writes the two totals; the preview button hands the same
 * grid to the commission report, so it works from the rows listed last.
 */
#include "cashier/ygtc.h"

#include "cashier/settlementgrid.h"
#include "cashier/settlementreports.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "shell/datebox.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QPushButton>

TFormygtc::TFormygtc(QWidget* parent)
    : SettlementForm("TFormygtc", "服务员提成查询", "日期从", false, parent),
      ComboBox1(formparts::choiceBox("ComboBox1", this)),
      spSkinButton2(namedButton(this, "spSkinButton2", "查询")),
      spSkinButton1(namedButton(this, "spSkinButton1", "打印预览")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new SettlementGrid(this)) {
    ComboBox1->setMinimumWidth(110);
    toBox->setNextBox(ComboBox1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"xmmc", "项目名称", 160},
                         {"xmdj", "销售单价", 80},
                         {"sl", "销售数量", 80},
                         {"dwtcje", "单个提成金额", 100},
                         {"ztcje", "总提成金额", 100},
                         {"ygxm", "员工姓名", 90},
                         {"rq", "日期", 100, false, ColumnKind::Date}});
    addField("员工姓名", ComboBox1);
    addButtons({spSkinButton2, spSkinButton1, spSkinButton4});
    // The two captions pair by position with the texts queryCommission gives showTotals: quantity
    // first, commission second.
    finish({DBGrid1}, {QStringLiteral("数量合计"), QStringLiteral("总提成金额合计")});

    connect(spSkinButton2, &QPushButton::clicked, this, &TFormygtc::queryCommission);
    connect(spSkinButton1, &QPushButton::clicked, this,
            [this] { preview(*DBGrid1, settlementreports::commission); });
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);

    // Added before the names are read, so the box has this entry at index 0 even when reading the
    // waiters fails. queryCommission relies on index 0 meaning everyone.
    ComboBox1->addItem(QStringLiteral("所有员工"));
    guarded([this] { ComboBox1->addItems(settlement::waiters(db())); });
    ComboBox1->setCurrentIndex(0);
}

void TFormygtc::queryCommission() {
    if (!datesGiven())
        return;
    if (ComboBox1->currentIndex() < 0) {
        showMessage(QStringLiteral("请选择员工！"));
        return;
    }
    guarded([this] {
        // The choice is made by position, not by text: index 0 gives a null string, meaning no
        // single waiter, and index 2 gives the second waiter's name.
        const QString waiter = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
        const settlement::Listing rows = listRows(
            *DBGrid1, [&] { return settlement::waiterCommission(db(), fromDate(), toDate(), waiter); },
            QStringLiteral("没有查询到您需要的数据！"));
        if (rows.isEmpty())
            return;
        showTotals(
            {numberText(rows.sum(QStringLiteral("sl"))), numberText(rows.money(QStringLiteral("ztcje")))});
    });
}
