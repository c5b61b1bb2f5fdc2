/*
 * Lists the lines taken back or given free in a period and sums their quantity and amount. The
 * type box decides the column titles and the kind queried, while the kind last listed is
 * remembered separately for the printout. A query checks the dates and the type before it touches
 * the database, then fills the grid, the remembered kind and the totals in that order. The frame
 * with its dates, fields, buttons and totals comes from SettlementForm.
 */
#include "cashier/tdcx.h"

#include "cashier/settlementgrid.h"
#include "cashier/settlementreports.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "shell/datebox.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

TFormtdcx::TFormtdcx(QWidget* parent)
    : SettlementForm("TFormtdcx", "商品退单赠单查询", "日期从", true, parent),
      ComboBox1(formparts::choiceBox("ComboBox1", this)), Edit3(new QLineEdit(this)),
      spSkinButton2(namedButton(this, "spSkinButton2", "查询")),
      spSkinButton1(namedButton(this, "spSkinButton1", "打印预览")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new SettlementGrid(this)) {
    ComboBox1->addItems({QStringLiteral("退单查询 "), QStringLiteral("赠单查询")});
    ComboBox1->setCurrentIndex(0);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setFixedWidth(90);
    toBox->setNextBox(ComboBox1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Called directly because the signal is connected only further down, so choosing the first
    // entry above has not set the columns.
    showKind();
    addField("查询类型", ComboBox1);
    addField("  台号", Edit3);
    addButtons({spSkinButton2, spSkinButton1, spSkinButton4});
    // The captions stand in the order in which queryMarked passes its totals: quantity, then
    // amount.
    finish({DBGrid1}, {QStringLiteral("数量合计"), QStringLiteral("金额合计")});
    Panel1->installEventFilter(this);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormtdcx::showKind);
    connect(spSkinButton2, &QPushButton::clicked, this, &TFormtdcx::queryMarked);
    // The paper is titled by the kind of the lines listed, whatever the box was changed to since.
    connect(spSkinButton1, &QPushButton::clicked, this, [this] {
        // Copied at the click, so the report is built with the kind that was listed at that
        // moment.
        const bool returned = listedReturned_;
        preview(*DBGrid1, [returned](const QList<ReportRow>& rows) {
            return settlementreports::markedLines(rows, returned);
        });
    });
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);
}

bool TFormtdcx::returnedKind() const {
    // Depends on the order in which the constructor adds the entries: the first is "退单". No
    // selection, index -1, would count as "赠单", which is why queryMarked refuses it beforehand.
    return ComboBox1->currentIndex() == 0;
}

// Only two titles vary: with the second entry chosen they read "赠单数量" and "赠单原因". The field keys
// stay the same, so both kinds fill the same columns.
void TFormtdcx::showKind() {
    const QString kind = returnedKind() ? QStringLiteral("退单") : QStringLiteral("赠单");
    DBGrid1->setColumns({{"fjh", "台号", 70},
                         {"xmmc", "项目名称", 160},
                         {"yfhdj", "单价", 70},
                         {"sl", kind + QStringLiteral("数量"), 80},
                         {"je", "金额", 80},
                         {"sgdh", "手工单号", 90},
                         {"reallsh", "结帐单号", 140},
                         {"bz", kind + QStringLiteral("原因"), 160},
                         {"djsj", "时间", 140}});
}

// A click on the free area of the query panel closes the window, as "返回" does.
bool TFormtdcx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::MouseButtonPress) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // A press that a label ignores is passed on to the panel with its position converted.
        // childAt finds the label then, so the window stays open.
        if (!Panel1->childAt(click->position().toPoint())) {
            close();
            return true;
        }
    }
    return SettlementForm::eventFilter(watched, event);
}

void TFormtdcx::queryMarked() {
    if (!datesGiven())
        return;
    if (ComboBox1->currentIndex() < 0) {
        showMessage(QStringLiteral("请先选择查询类型"));
        return;
    }
    guarded([this] {
        const bool returned = returnedKind();
        const settlement::MarkedLines marked = settlement::markedLines(
            db(), range(), returned ? settlement::Mark::Returned : settlement::Mark::Given, Edit3->text());
        // Without any line in the period, the earlier rows and totals are removed before the
        // message, so that they are not taken for the answer.
        if (!marked.anyLine) {
            clearTotals();
            DBGrid1->closeRows();
            showMessage(QStringLiteral("没有您需要查询的数据！"));
            return;
        }
        // Lines in the period but none of the kind: an empty list and totals of 0, no message.
        DBGrid1->showRows(marked.rows);
        // Set only once the rows are shown, so a query that throws leaves the old kind with the
        // old rows. After listing "退单" and switching the box to "赠单", a preview is still titled as
        // "退单" until the next query.
        listedReturned_ = returned;
        showTotals({numberText(marked.rows.sum(QStringLiteral("sl"))),
                    numberText(marked.rows.money(QStringLiteral("je")))});
    });
}
