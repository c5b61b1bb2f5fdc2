/*
 * Queries a period's signed bills, or the lines of those paid later, and exports the result. The
 * two radio buttons decide both which query runs and which of two grids is visible. The base form
 * supplies the dates, the database and the layout: fields, widgets and buttons are added first,
 * then finish receives the grids. The unit box and unitCodes_ run in parallel, so an item's index
 * finds its code.
 */
#include "cashier/qdcx.h"

#include "cashier/settlementgrid.h"
#include "cashier/xhmx.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "shell/datebox.h"
#include "shell/formparts.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

TFormqdcx::TFormqdcx(QWidget* parent)
    : SettlementForm("TFormqdcx", "签单挂帐查询", "日期从", true, parent),
      ComboBox1(formparts::choiceBox("ComboBox1", this)),
      rb1(new QRadioButton(QStringLiteral("签单挂帐"), this)),
      rb2(new QRadioButton(QStringLiteral("签单挂帐已收款"), this)),
      spSkinButton4(namedButton(this, "spSkinButton4", "查询")),
      spSkinButton3(namedButton(this, "spSkinButton3", "导出Excel")),
      spSkinButton1(namedButton(this, "spSkinButton1", "返回")), DBGrid1(new SettlementGrid(this)),
      DBGrid2(new SettlementGrid(this)) {
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setMinimumWidth(160);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2->setObjectName(QStringLiteral("rb2"));
    rb1->setChecked(true);
    fromBox->setDate(appclock::today().addDays(-30));
    toBox->setNextBox(ComboBox1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"khkh", "挂帐单位", 90},
                         {"fjh", "餐台号", 70},
                         {"djsj", "就餐时间", 140},
                         {"jzsj", "挂帐时间", 140},
                         {"xsje", "消费金额", 80},
                         {"zkhje", "打折后金额", 80},
                         {"btje", "吧台金额", 80},
                         {"cbje", "厨部金额", 80},
                         {"qtje", "其它金额", 80},
                         {"rs", "人数", 50},
                         {"fpje", "发票金额", 80},
                         {"reallsh", "结帐单号", 140},
                         {"sgdh", "手工单号", 90}});
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The lines with their station before the item.
    QList<GridColumn> lines = billLineColumns();
    // Each insert shifts what follows: columns A, B, C become A, fjh, B, C and then A, fjh, fjmc,
    // B, C. Swapping the two calls would need other positions.
    lines.insert(1, {"fjh", "房间号", 70});
    lines.insert(2, {"fjmc", "房间名称", 100});
    DBGrid2->setColumns(lines);
    addField("挂帐单位", ComboBox1);
    addWidget(rb1);
    addWidget(rb2);
    addButtons({spSkinButton4, spSkinButton3, spSkinButton1});
    finish({DBGrid1, DBGrid2});
    // rb1 was checked before its signal is connected below, so the first choice of grid has to be
    // made by hand.
    showMode();

    // One connection is enough: the two buttons exclude each other, so choosing either one toggles
    // rb1.
    connect(rb1, &QRadioButton::toggled, this, &TFormqdcx::showMode);
    connect(spSkinButton4, &QPushButton::clicked, this, &TFormqdcx::querySigned);
    connect(spSkinButton3, &QPushButton::clicked, this, &TFormqdcx::exportShown);
    connect(spSkinButton1, &QPushButton::clicked, this, &QWidget::close);

    // The entry for all units goes first in both lists, with an empty code, and stands outside the
    // guarded block. If the units cannot be loaded it is still there to be selected, and the
    // period can be queried for all.
    ComboBox1->addItem(QStringLiteral("所有"));
    unitCodes_ << QString();
    guarded([this] {
        for (const settlement::SigningUnit& u : settlement::signingUnits(db())) {
            // Entry and code are appended in the same step; adding or sorting one without the
            // other would query the wrong unit.
            ComboBox1->addItem(u.entry);
            unitCodes_ << u.code;
        }
    });
    ComboBox1->setCurrentIndex(0);
}

void TFormqdcx::showMode() {
    DBGrid1->setVisible(rb1->isChecked());
    DBGrid2->setVisible(!rb1->isChecked());
}

void TFormqdcx::querySigned() {
    if (!datesGiven(QStringLiteral("请输入日期！")))
        return;
    // The choice is checked in both modes, though the unit narrows only the signed bills; the
    // repaid lines are taken for the period alone.
    if (ComboBox1->currentIndex() < 0) {
        showMessage(QStringLiteral("请选择挂帐单位"));
        return;
    }
    guarded([this] {
        const settlement::Range period = range();
        const settlement::Listing rows =
            rb1->isChecked()
                ? settlement::signedBills(db(), period, unitCodes_.value(ComboBox1->currentIndex()))
                : settlement::repaidLines(db(), period);
        // Both grids show the one list: the other mode's grid keeps it until the next query.
        if (rows.isEmpty()) {
            // Both grids are emptied, since rows left from an earlier query could otherwise be
            // exported as the result of this one.
            DBGrid1->closeRows();
            DBGrid2->closeRows();
            showMessage(QStringLiteral("没有查询到您需要的数据！"));
            return;
        }
        DBGrid1->showRows(rows);
        DBGrid2->showRows(rows);
    });
}

// Follows the radio button, not the last query, so what is written is the grid on screen; an empty
// one does nothing.
void TFormqdcx::exportShown() {
    SettlementGrid* shown = rb1->isChecked() ? DBGrid1 : DBGrid2;
    if (shown->hasRecords())
        exportGridToExcel(*shown);
}
