/*
 * Lists the consumption vouchers of member cards for a date range and sums their amounts. The date
 * boxes, the totals line and the preview come from SettlementForm; this class adds the card
 * number, the columns and the query. queryVouchers fills the grid, and the preview and showDetails
 * then work from what the grid holds.
 */
#include "cashier/fyxhcx.h"

#include "cashier/settlementgrid.h"
#include "cashier/settlementreports.h"
#include "cashier/xhmx.h"
#include "platform/text/displaytext.h"
#include "shell/datebox.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/readerkeys.h"

#include <QLineEdit>
#include <QPushButton>

TFormfyxhcx::TFormfyxhcx(QWidget* parent)
    : SettlementForm("TFormfyxhcx", "会员消费查询", "日期从", false, parent), Edit3(new QLineEdit(this)),
      spSkinButton2(namedButton(this, "spSkinButton2", "查询")),
      spSkinButton1(namedButton(this, "spSkinButton1", "打印预览")),
      spSkinButton3(namedButton(this, "spSkinButton3", "消费明细")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new SettlementGrid(this)) {
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setFixedWidth(120);
    markCardNumberBox(Edit3);
    toBox->setNextBox(Edit3);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The voucher keeps its operator as jsr.
    DBGrid1->setColumns({{"iid", "", 40, true},
                         {"xhpzh", "自动流水号", 140},
                         {"khkh", "会员卡号", 90},
                         {"khmc", "会员名称", 100},
                         {"xhje", "消费金额", 80},
                         {"kzk", "打几折", 60},
                         {"yhhje", "折扣后金额", 80},
                         {"xye", "会员现余额", 80},
                         {"yye", "会员原余额", 80},
                         {"kbz", "是否储值卡", 80},
                         {"drq", "消费日期", 90, false, ColumnKind::Date},
                         {"jsr", "操作员", 70}});
    addField("卡号", Edit3);
    addButtons({spSkinButton2, spSkinButton1, spSkinButton3, spSkinButton4});
    // The captions pair by position with the texts that queryVouchers gives to showTotals, so both
    // lists must change together.
    finish({DBGrid1}, {QStringLiteral("消费金额合计："), QStringLiteral("折扣后金额合计：")});

    connect(spSkinButton2, &QPushButton::clicked, this, &TFormfyxhcx::queryVouchers);
    connect(spSkinButton1, &QPushButton::clicked, this,
            [this] { preview(*DBGrid1, settlementreports::memberVouchers); });
    connect(spSkinButton3, &QPushButton::clicked, this, &TFormfyxhcx::showDetails);
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);
}

void TFormfyxhcx::queryVouchers() {
    if (!datesGiven())
        return;
    guarded([this] {
        // The query is passed as a function for listRows to run, along with the message for an
        // empty result. An empty card box is passed on as an empty text.
        const settlement::Listing vouchers = listRows(
            *DBGrid1, [&] { return settlement::memberVouchers(db(), fromDate(), toDate(), Edit3->text()); },
            QStringLiteral("没有查询到您需要的数据！"));
        if (vouchers.isEmpty())
            return;
        // The sums come back in the order of the names asked for. Vouchers of 100 and 50, charged
        // at 90 and 50, give totals[0] = 150 and totals[1] = 140.
        const QList<double> totals = vouchers.money({"xhje", "yhhje"});
        showTotals({numberText(totals[0]), numberText(totals[1])});
    });
}

void TFormfyxhcx::showDetails() {
    // Without a current record there is no voucher number to look up.
    if (!DBGrid1->hasRecords())
        return;
    showBillLines(this, DBGrid1->value(QStringLiteral("xhpzh")).toString());
}
