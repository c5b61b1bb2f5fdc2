/*
 * Lists the cards' balances and points by card number, name, issue date and card type, in a chosen
 * order, with two totals below. The constructor lays out the filters and the sort buttons and
 * starts no balance query. queryBalances() gathers the filters and the order into one Select,
 * opens the grid with its list statement and then runs its total statement for the panels.
 * Printing works from the grid, so it depends on what the last query left there.
 */
#include "cards/yecx.h"

#include "cards/cardqueries.h"
#include "cards/queryparts.h"
#include "cards/queryreports.h"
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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace queryparts;

TFormyecx::TFormyecx(QWidget* parent)
    : QWidget(parent), Edit1(formparts::fixedBox("Edit1", this, filterBoxWidth)),
      Edit2(formparts::fixedBox("Edit2", this, filterBoxWidth)),
      fromBox(new DateBox(QStringLiteral("Edit3"), QStringLiteral("BitBtn5"), this, QStringLiteral("..."))),
      toBox(new DateBox(QStringLiteral("Edit4"), QStringLiteral("BitBtn6"), this, QStringLiteral("..."))),
      ComboBox1(formparts::choiceBox("ComboBox1", this)),
      RadioButton1(namedRadio(this, "RadioButton1", "卡号")),
      RadioButton2(namedRadio(this, "RadioButton2", "总充值")),
      RadioButton3(namedRadio(this, "RadioButton3", "余额")),
      RadioButton4(namedRadio(this, "RadioButton4", "办卡日期")),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "打印")),
      BitBtn3(namedButton(this, "BitBtn3", "返回")), BitBtn4(namedButton(this, "BitBtn4", "帮助&H")),
      DBGrid1(listGrid(this, {{"khkh", "卡号", 100},
                              {"khmc", "客户名称", 90},
                              {"klx", "卡类型", 70},
                              {"cx", "收费项目名称", 100},
                              {"cvalue", "总充值", 80},
                              {"ye", "余额(次数)", 80},
                              {"yjf", "余积分", 70},
                              {"bkrq", "办卡日期", 150}})),
      sb1(new StatusPanels({90, 120, 90, 120}, this)) {
    setObjectName(QStringLiteral("TFormyecx"));
    setWindowTitle(QStringLiteral("余额查询"));
    pairDates(fromBox, toBox);
    // One order is chosen from the start; it is also the one queryBalances() falls back to when
    // none of the other three buttons is checked.
    RadioButton1->setChecked(true);
    sb1->setText(0, QStringLiteral("充值合计"));
    sb1->setText(2, QStringLiteral("余额合计"));

    auto* filters = new QHBoxLayout;
    addField(filters, this, "卡号", Edit1);
    addField(filters, this, "客户名称", Edit2);
    addField(filters, this, "日期从", fromBox);
    addField(filters, this, "到", toBox);
    addField(filters, this, "卡类型", ComboBox1);
    filters->addStretch();
    auto* order = new QGroupBox(QStringLiteral("排序"), this);
    auto* orderRow = new QHBoxLayout(order);
    // The layout belongs to the group box, so adding a button makes the box its parent. Radio
    // buttons exclude each other among children of one parent: a button left outside the row could
    // be checked together with one inside.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        orderRow->addWidget(r);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(order);
    formparts::addButtons(buttons, {BitBtn1, BitBtn2, BitBtn3, BitBtn4});
    stackUp(this, {filters, buttons}, DBGrid1, sb1);

    chainEnter({Edit1, Edit2, fromBox->box(), toBox->box()});
    // The last box of the Enter chain starts the query itself, so the filters can be filled in and
    // run from the keyboard. The card type box is not part of the chain and keeps its current
    // choice.
    connect(toBox->box(), &QLineEdit::returnPressed, this, &TFormyecx::queryBalances);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormyecx::queryBalances);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormyecx::printBalances);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    // openHelp is no member of this window; passing the window as context ends the connection when
    // the window is destroyed.
    connect(BitBtn4, &QPushButton::clicked, this, &formparts::openHelp);

    // The date boxes start empty; no query runs before "查询".
    fillTypes(ComboBox1, cardqueries::cardTypeList);
}

void TFormyecx::queryBalances() {
    using Order = cardqueries::BalanceFilter::Order;
    // Checked from the second button on, with the card number as the remaining case, so there is a
    // valid order whatever the buttons say. A new sort button needs its own branch here, or it
    // would sort by card number without notice.
    const Order order = RadioButton2->isChecked()   ? Order::PaidIn
                        : RadioButton3->isChecked() ? Order::Balance
                        : RadioButton4->isChecked() ? Order::IssueDate
                                                    : Order::CardNumber;
    guarded([this, order] {
        // The filter is filled by position: the two texts, the two days, the type, then the order.
        // The first four are all texts, so swapping two of them would still compile and filter by
        // the wrong field.
        const cardqueries::Select s = cardqueries::balances(
            {Edit1->text(), Edit2->text(), fromBox->text(), toBox->text(), ComboBox1->currentText(), order});
        DBGrid1->open(mainDb(), s.list, s.bind);
        // Without a match the totals go to 0, so that none from an earlier query remain. The grid
        // is closed once the message has been called, and the cursor returns to the card number
        // for another try.
        if (DBGrid1->recordCount() == 0) {
            sb1->setText(1, QStringLiteral("0"));
            sb1->setText(3, QStringLiteral("0"));
            showMessage(QStringLiteral("没有您需要查询的数据1"), QStringLiteral("系统"));
            DBGrid1->close();
            Edit1->setFocus();
            return;
        }
        // The results come in the order of the names asked for: t[0] is the total paid in and t[1]
        // the total balance, as the captions in panels 0 and 2 say. Both share the list's filters.
        const QList<double> t =
            cardqueries::sums(mainDb(), s.total, s, {QStringLiteral("expr1000"), QStringLiteral("expr1001")});
        sb1->setText(1, numberText(roundMoney(t[0])));
        sb1->setText(3, numberText(roundMoney(t[1])));
    });
}

// No query is run here: filters changed since the last query have no effect on the printout until
// that query is repeated.
void TFormyecx::printBalances() {
    previewList(*DBGrid1, queryreports::balances);
}
