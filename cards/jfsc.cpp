/*
 * Shows the points earned by settled bills for a range of days and a card, with their sum, and
 * exports the same selection to a spreadsheet. Query and export each build the statements from the
 * boxes as they stand at that moment; the export does not read the grid. An export after the boxes
 * were edited can therefore differ from the list on the screen.
 */
#include "cards/jfsc.h"

#include "cards/cardqueries.h"
#include "cards/queryexport.h"
#include "cards/queryparts.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/readerkeys.h"
#include "shell/statuspanels.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace queryparts;

TFormjfsc::TFormjfsc(QWidget* parent)
    : QWidget(parent), Edit1(formparts::fixedBox("Edit1", this, filterBoxWidth)),
      Edit2(formparts::fixedBox("Edit2", this, filterBoxWidth)),
      Edit3(formparts::fixedBox("Edit3", this, 130)), BitBtn1(namedButton(this, "BitBtn1", "查询")),
      BitBtn2(namedButton(this, "BitBtn2", "导出Excel")), BitBtn3(namedButton(this, "BitBtn3", "返回")),
      DBGrid1(listGrid(this, {{"reallsh", "结帐单号", 140},
                              {"khkh", "会员卡号", 100},
                              {"khmc", "名称", 90},
                              {"bcjf", "本次积分", 80},
                              {"rq", "日期", 100},
                              {"czy", "操作员", 80}})),
      sb1(new StatusPanels({80, 120}, this)) {
    setObjectName(QStringLiteral("TFormjfsc"));
    setWindowTitle(QStringLiteral("消费积分生成查询"));
    sb1->setText(0, QStringLiteral("积分合计"));
    markCardNumberBox(Edit3);

    auto* top = new QHBoxLayout;
    addField(top, this, "日期从", Edit1);
    addField(top, this, "到", Edit2);
    addField(top, this, "会员卡号", Edit3);
    formparts::addButtons(top, {BitBtn1, BitBtn2, BitBtn3});
    stackUp(this, {top}, DBGrid1, sb1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormjfsc::queryPoints);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormjfsc::exportPoints);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

    // Set once, when the window is built: showing it again keeps the dates typed before. Both are
    // plain text boxes, and their text goes to the query as it is.
    Edit1->setText(dateText(appclock::today()));
    Edit2->setText(dateText(appclock::today()));
}

void TFormjfsc::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit1->setFocus();
}

// Shared by query and export. It blanks the sum, since an old figure would no longer match the
// selection asked for.
void TFormjfsc::nothingFound() {
    sb1->setText(1, QString());
    showMessage(QStringLiteral("没有找到您需要的数据！"));
}

void TFormjfsc::queryPoints() {
    guarded([this] {
        const cardqueries::Select s =
            cardqueries::generatedPoints(Edit1->text(), Edit2->text(), Edit3->text());
        DBGrid1->open(mainDb(), s.list, s.bind);
        if (DBGrid1->recordCount() == 0) {
            nothingFound();
            return;
        }
        // Reached only when the list has rows. The sum comes from a second statement with the same
        // values, read by its column name expr1001.
        sb1->setText(1, numberText(cardqueries::sums(mainDb(), s.total, s, {QStringLiteral("expr1001")})[0]));
    });
}

void TFormjfsc::exportPoints() {
    guarded([this] {
        const cardqueries::Select s =
            cardqueries::generatedPoints(Edit1->text(), Edit2->text(), Edit3->text());
        // Runs its own statement, s.exported, with the same bound values as the list. Only the
        // NothingFound outcome is handled here; the others pass without a message from this
        // window.
        if (exportQueryToXls(mainDb(), s.exported, s.bind, QStringLiteral("消费积分生成明细")) ==
            ExportOutcome::NothingFound)
            nothingFound();
    });
}
