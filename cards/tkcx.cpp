/*
 * Lists refunded cards by card number, payment method and card type, with their count and total in
 * the status panels. The constructor builds the controls and wires the buttons. queryRefunds()
 * turns the three filters into one Select, whose list statement fills the grid and whose total
 * statement feeds the sum panel. Export takes the rows the grid holds at that moment and does
 * nothing while there are none.
 */
#include "cards/tkcx.h"

#include "cards/cardqueries.h"
#include "cards/queryparts.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace queryparts;

TFormtkcx::TFormtkcx(QWidget* parent)
    : QWidget(parent), Edit1(formparts::fixedBox("Edit1", this, filterBoxWidth)),
      ComboBox2(formparts::choiceBox("ComboBox2", this, paymentChoices())),
      ComboBox1(formparts::choiceBox("ComboBox1", this)), BitBtn1(namedButton(this, "BitBtn1", "查询")),
      BitBtn2(namedButton(this, "BitBtn2", "导出Excel")), BitBtn3(namedButton(this, "BitBtn3", "返回")),
      DBGrid1(listGrid(this, {{"khkh", "客户卡号", 100},
                              {"khmc", "名称", 90},
                              {"klx", "卡类型", 70},
                              {"tkje", "退卡时余金额/次数", 120},
                              {"tkjez", "实退金额", 80},
                              {"tkrq", "日期", 100},
                              {"czy", "操作员", 70}})),
      sb1(new StatusPanels({80, 80, 80, 120}, this)) {
    setObjectName(QStringLiteral("TFormtkcx"));
    setWindowTitle(QStringLiteral("退卡查询"));
    sb1->setText(0, QStringLiteral("总记录数"));
    sb1->setText(2, QStringLiteral("总金额"));

    auto* top = new QHBoxLayout;
    addField(top, this, "卡号", Edit1);
    addField(top, this, "收款方式", ComboBox2);
    addField(top, this, "卡类型", ComboBox1);
    formparts::addButtons(top, {BitBtn1, BitBtn2, BitBtn3});
    stackUp(this, {top}, DBGrid1, sb1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormtkcx::queryRefunds);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    // Read once, while the window is built, and from tkb itself: a card type that was never
    // refunded is not in this list, and one refunded for the first time later shows up only in a
    // window opened after that.
    fillTypes(ComboBox1, QStringLiteral("select distinct klx from tkb order by klx "));
    ComboBox2->setCurrentIndex(0);
}

void TFormtkcx::queryRefunds() {
    guarded([this] {
        const cardqueries::Select s =
            cardqueries::refunds({Edit1->text(), ComboBox2->currentText(), ComboBox1->currentText()});
        DBGrid1->open(mainDb(), s.list, s.bind);
        // Both figures are reset before the message, or those of the previous query would stay
        // beside an empty list. The total statement is not run in this case.
        if (DBGrid1->recordCount() == 0) {
            sb1->setText(1, QStringLiteral("0"));
            sb1->setText(3, QStringLiteral("0"));
            showMessage(QStringLiteral("没有您需要查询的数据")); // the list stays open, empty
            return;
        }
        sb1->setText(1, QString::number(DBGrid1->recordCount()));
        // The total takes its parameters from the same Select as the list, so both follow the same
        // filters. One column is asked for, hence [0]; rounding comes after the summing.
        sb1->setText(3, numberText(roundMoney(cardqueries::sums(mainDb(), s.total, s, {"expr1000"})[0])));
    });
}
