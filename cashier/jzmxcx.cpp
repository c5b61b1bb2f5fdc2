/*
 * Reads the checkouts of a date range into a grid, for one cashier or for all, and shows five sums
 * below it. The date boxes, the listing, the totals line and the preview are inherited from
 * SettlementForm; this class supplies the columns, the query and the report. The query has to come
 * first, since both the preview and the detail view work from what DBGrid1 holds at that moment.
 */
#include "cashier/jzmxcx.h"

#include "cashier/settlementgrid.h"
#include "cashier/settlementreports.h"
#include "cashier/xhmx.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QPushButton>

TFormjzmxcx::TFormjzmxcx(QWidget* parent)
    : SettlementForm("TFormjzmxcx", "每笔结帐明细查询", "结帐时间从", true, parent),
      ComboBox1(formparts::choiceBox("ComboBox1", this)),
      spSkinButton2(namedButton(this, "spSkinButton2", "查询")),
      spSkinButton1(namedButton(this, "spSkinButton1", "打印预览")),
      spSkinButton3(namedButton(this, "spSkinButton3", "查看明细")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new SettlementGrid(this)) {
    ComboBox1->setMinimumWidth(110);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("双击查看消费明细"));
    DBGrid1->setColumns({{"fjh", "台号", 70},
                         {"jzsj", "时间", 140},
                         {"xsje", "消费金额", 80},
                         {"zkhje", "打折后金额", 80},
                         {"btje", "吧台金额", 80},
                         {"cbje", "厨部金额", 80},
                         {"qtje", "其它金额", 80},
                         {"jzfs", "结帐方式", 90},
                         {"reallsh", "结帐单号", 140},
                         {"khkh", "会员卡号/签单", 100},
                         {"rs", "人数", 50},
                         {"fpje", "发票金额", 80},
                         {"zjje", "赠卷金额", 80},
                         {"lsxje", "卡余额不足另收金额", 120, true},
                         {"sgsryhje", "其它优惠", 80},
                         {"sgdh", "手工单号", 90}});
    addField("收银员", ComboBox1);
    addButtons({spSkinButton2, spSkinButton1, spSkinButton3, spSkinButton4});
    // The captions pair by position with the sums that queryCheckouts passes to showTotals, so
    // both lists must keep the same order.
    finish({DBGrid1},
           {QStringLiteral("消费金额合计"), QStringLiteral("打折后合计"), QStringLiteral("吧台金额合计"),
            QStringLiteral("厨部金额合计"), QStringLiteral("其它金额合计")});

    connect(spSkinButton2, &QPushButton::clicked, this, &TFormjzmxcx::queryCheckouts);
    connect(spSkinButton1, &QPushButton::clicked, this,
            [this] { preview(*DBGrid1, settlementreports::checkouts); });
    connect(spSkinButton3, &QPushButton::clicked, this, &TFormjzmxcx::showDetails);
    connect(DBGrid1, &DataGrid::recordDoubleClicked, this, &TFormjzmxcx::showDetails);
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);

    // The entry for all employees goes in before the database is read, so index 0 exists even if
    // reading the settlers fails.
    ComboBox1->addItem(QStringLiteral("所有员工"));
    guarded([this] { ComboBox1->addItems(settlement::settlers(db())); });
    ComboBox1->setCurrentIndex(0);
}

void TFormjzmxcx::queryCheckouts() {
    if (ComboBox1->currentIndex() < 0) {
        showMessage(QStringLiteral("请先选择收银员"));
        return;
    }
    if (!datesGiven())
        return;
    guarded([this] {
        // Index 0 becomes an empty name, which stands for no restriction to one settler; from
        // index 1 on, the entry's text is the name to match.
        const QString settler = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
        const settlement::Listing bills = listRows(
            *DBGrid1, [&] { return settlement::checkoutList(db(), range(), settler); },
            QStringLiteral("没有您需要查询的数据！"));
        if (bills.isEmpty())
            return;
        QStringList totals;
        // The field order follows the captions given to finish: xsje fills the first total, qtje
        // the fifth.
        for (double total : bills.money({"xsje", "zkhje", "btje", "cbje", "qtje"}))
            totals << numberText(total);
        showTotals(totals);
    });
}

void TFormjzmxcx::showDetails() {
    // The button can be pressed before anything is listed; without a current row there is no bill
    // number to look up.
    if (!DBGrid1->hasRecords())
        return;
    showBillLines(this, DBGrid1->value(QStringLiteral("reallsh")).toString());
}
