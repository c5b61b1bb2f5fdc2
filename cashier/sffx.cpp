/*
 * Builds the sales analysis window on top of SettlementForm, which supplies the period, the
 * database and the listing and preview steps. A query puts its rows into DBGrid1, and the preview
 * then prints from that grid, so paper and screen show the same result. The grid, the query and
 * the report share the field names xmmc, sl, xsje and zkhje.
 */
#include "cashier/sffx.h"

#include "cashier/settlementgrid.h"
#include "cashier/settlementreports.h"
#include "cashier/stationform.h"
#include "shell/datebox.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

TFormsffx::TFormsffx(QWidget* parent)
    : SettlementForm("TFormsffx", "收费项目销售分析", "日期从", true, parent),
      ComboBox1(formparts::choiceBox("ComboBox1", this, {}, true)),
      ComboBox2(formparts::choiceBox("ComboBox2", this, {}, true)),
      rb1(new QRadioButton(QStringLiteral("销售数量排序"), this)),
      rb2(new QRadioButton(QStringLiteral("销售金额排序"), this)),
      spSkinButton2(namedButton(this, "spSkinButton2", "查询")),
      spSkinButton1(namedButton(this, "spSkinButton1", "打印预览")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new SettlementGrid(this)) {
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2->setObjectName(QStringLiteral("rb2"));
    // Radio buttons with the same parent exclude one another, so with one checked from the start
    // querySales() need only ask for rb2.
    rb1->setChecked(true);
    toBox->setNextBox(ComboBox1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"xmmc", "项目名称", 180},
                         {"sl", "总消费数量", 100},
                         {"xsje", "总销售金额", 100},
                         {"zkhje", "打折后总金额", 100}});
    addField("大类", ComboBox1);
    addField("小类", ComboBox2);
    addWidget(rb1);
    addWidget(rb2);
    addButtons({spSkinButton2, spSkinButton1, spSkinButton4});
    finish({DBGrid1});

    connect(spSkinButton2, &QPushButton::clicked, this, &TFormsffx::querySales);
    connect(spSkinButton1, &QPushButton::clicked, this,
            [this] { preview(*DBGrid1, settlementreports::feeItemSales); });
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);

    // Reading the lists can throw DbError, which must not leave the constructor. If the categories
    // fail, the subcategories are not read either, but both boxes still accept typed text.
    guarded([this] {
        stationform::fill(ComboBox1, settlement::categories(db()));
        stationform::fill(ComboBox2, settlement::subcategories(db()));
    });
}

// Does nothing until both dates are there, since range() is built from them.
void TFormsffx::querySales() {
    if (!datesGiven())
        return;
    guarded([this] {
        listRows(
            *DBGrid1,
            [&] {
                // An empty box means no restriction. The order decides who leads: an item with
                // quantity 5 and amount 400 comes before one with 20 and 100 by amount, and after
                // it by quantity.
                return settlement::feeItemSales(
                    db(), range(), ComboBox1->currentText(), ComboBox2->currentText(),
                    rb2->isChecked() ? settlement::SalesOrder::Amount : settlement::SalesOrder::Quantity);
            },
            QStringLiteral("没有查询到您需要的数据！"));
    });
}
