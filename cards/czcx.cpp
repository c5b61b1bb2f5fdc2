/*
 * Shows top-up and issue vouchers for the conditions typed, with three sums in the status panels.
 * The constructor lays out the boxes, fills the type choices and sets both dates to today, but
 * leaves the grid unopened. A query builds one Select from the boxes, opens the grid with it and
 * then computes the totals from that same Select. The preview works from the grid.
 */
#include "cards/czcx.h"

#include "cards/cardqueries.h"
#include "cards/queryparts.h"
#include "cards/queryreports.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace queryparts;

TFormczcx::TFormczcx(QWidget* parent)
    : QWidget(parent), Edit1(formparts::fixedBox("Edit1", this, filterBoxWidth)),
      Edit2(formparts::fixedBox("Edit2", this, filterBoxWidth)),
      fromBox(new DateBox(QStringLiteral("Edit3"), QStringLiteral("BitBtn5"), this, QStringLiteral("..."))),
      toBox(new DateBox(QStringLiteral("Edit4"), QStringLiteral("BitBtn6"), this, QStringLiteral("..."))),
      ComboBox2(formparts::choiceBox("ComboBox2", this, paymentChoices())),
      ComboBox1(formparts::choiceBox("ComboBox1", this)), BitBtn1(namedButton(this, "BitBtn1", "查询")),
      BitBtn2(namedButton(this, "BitBtn2", "查询预览")), BitBtn3(namedButton(this, "BitBtn3", "返回")),
      BitBtn4(namedButton(this, "BitBtn4", "帮助&H")),
      DBGrid1(listGrid(this, {{"czpzh", "凭证号", 140},
                              {"khkh", "客户号", 90},
                              {"khmc", "客户名称", 80},
                              {"klx", "卡类型", 60},
                              {"skfs", "收款方式", 60},
                              {"xsje", "现收金额", 70},
                              {"czje", "可消费金额(次数)", 110},
                              {"yye", "原余额(次数)", 90},
                              {"xye", "现余额(次数)", 90},
                              {"czrq", "充值日期", 150},
                              {"jsr", "经手人", 60},
                              {"yxrq", "有效期至", 90}})),
      sb1(new StatusPanels({100, 110, 100, 110, 100, 110}, this)) {
    setObjectName(QStringLiteral("TFormczcx"));
    setWindowTitle(QStringLiteral("充值查询"));
    pairDates(fromBox, toBox);
    toBox->setNextBox(BitBtn1);
    // Even panels hold the captions set here once; the odd panels 1, 3 and 5 hold the sums that
    // queryTopUps writes.
    sb1->setText(0, QStringLiteral("发卡金额合计"));
    sb1->setText(2, QStringLiteral("充值金额合计"));
    sb1->setText(4, QStringLiteral("总金额合计"));

    auto* filters = new QHBoxLayout;
    addField(filters, this, "卡号", Edit1);
    addField(filters, this, "客户名称", Edit2);
    addField(filters, this, "日期从", fromBox);
    addField(filters, this, "到", toBox);
    filters->addStretch();
    // The two choices start the buttons' row, so that a narrow screen holds both rows.
    auto* buttons = new QHBoxLayout;
    addField(buttons, this, "收款方式", ComboBox2);
    addField(buttons, this, "卡类型", ComboBox1);
    formparts::addButtons(buttons, {BitBtn1, BitBtn2, BitBtn3, BitBtn4});
    stackUp(this, {filters, buttons}, DBGrid1, sb1);

    // Enter walks through the text and date boxes and ends on the query button, passing over the
    // two choices.
    chainEnter({Edit1, Edit2, fromBox->box(), toBox->box(), BitBtn1});
    connect(BitBtn1, &QPushButton::clicked, this, &TFormczcx::queryTopUps);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormczcx::previewTopUps);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn4, &QPushButton::clicked, this, &formparts::openHelp);

    // No query runs before "查询".
    fromBox->setDate(appclock::today());
    toBox->setDate(appclock::today());
    fillTypes(ComboBox1, cardqueries::cardTypeList);
    ComboBox2->setCurrentIndex(0);
}

void TFormczcx::queryTopUps() {
    guarded([this] {
        // The filter is filled by position: card, name, from, to, payment method, type. All six
        // are QString, so a changed order would compile and query the wrong columns.
        const cardqueries::Select s =
            cardqueries::topUps({Edit1->text(), Edit2->text(), fromBox->text(), toBox->text(),
                                 ComboBox2->currentText(), ComboBox1->currentText()});
        DBGrid1->open(mainDb(), s.list, s.bind);
        // With no rows the sums are reset to 0, since the panels would otherwise keep those of the
        // previous query. The totals are not run in this case.
        if (DBGrid1->recordCount() == 0) {
            for (int panel : {1, 3, 5})
                sb1->setText(panel, QStringLiteral("0"));
            showMessage(QStringLiteral("没有您需要查询的数据1"), QStringLiteral("系统"));
            DBGrid1->close();
            Edit1->setFocus();
            return;
        }
        // Reuses the Select the grid was opened with instead of reading the boxes again, so sums
        // and rows rest on the same conditions.
        const cardqueries::TopUpTotals t = cardqueries::topUpTotals(mainDb(), s);
        sb1->setText(1, numberText(t.issue));
        sb1->setText(3, numberText(t.topUp));
        // Rounded once more after adding, because two rounded doubles can add up to stray digits:
        // 0.1 + 0.2 gives 0.30000000000000004.
        sb1->setText(5, numberText(roundMoney(t.issue + t.topUp)));
    });
}

// Reads none of the filter boxes; what it hands over is the grid as the last query left it.
void TFormczcx::previewTopUps() {
    previewList(*DBGrid1, queryreports::topUps);
}
