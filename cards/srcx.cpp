/*
 * A window that lists the card holders whose birthday falls between two days, and exports them.
 * Both buttons build the same kind of selection from the two boxes: the query opens its list in
 * the grid and shows the count, while the export runs its own statement afresh. The export
 * therefore follows what the boxes hold at that moment, not what the grid shows.
 */
#include "cards/srcx.h"

#include "cards/cardqueries.h"
#include "cards/queryexport.h"
#include "cards/queryparts.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace queryparts;

TFormsrcx::TFormsrcx(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn5"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn6"), this)),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "数据导出")),
      BitBtn3(namedButton(this, "BitBtn3", "返回")), BitBtn4(namedButton(this, "BitBtn4", "帮助&H")),
      DBGrid1(listGrid(this, {{"khkh", "卡号", 120},
                              {"khmc", "客户名称", 120},
                              {"tell", "联系电话", 120},
                              {"csrq", "生日", 70}})),
      sb1(new StatusPanels({80, 80}, this)) {
    setObjectName(QStringLiteral("TFormsrcx"));
    setWindowTitle(QStringLiteral("生日查询"));
    pairDates(fromBox, toBox);
    // The boxes hold month and day without a year, so a day picked from the calendar has to be
    // written the same way: 5 March becomes 03-05.
    for (DateBox* d : {fromBox, toBox})
        d->setPickedFormat(QStringLiteral("MM-dd"));
    sb1->setText(0, QStringLiteral("总人数"));

    auto* top = new QHBoxLayout;
    addField(top, this, "日期从", fromBox);
    addField(top, this, "到", toBox);
    formparts::addButtons(top, {BitBtn1, BitBtn2, BitBtn3, BitBtn4});
    // The layout gives the window its final order: one strip of fields and buttons, the grid, then
    // the count.
    stackUp(this, {top}, DBGrid1, sb1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormsrcx::queryBirthdays);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormsrcx::exportBirthdays);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn4, &QPushButton::clicked, this, &formparts::openHelp);

    // Both ends start on today, so the first query without typing lists today's birthdays.
    const QString today = appclock::today().toString(QStringLiteral("MM-dd"));
    fromBox->setText(today);
    toBox->setText(today);
}

void TFormsrcx::queryBirthdays() {
    // With either end missing nothing runs, and a list already shown stays as it is.
    if (fromBox->isEmpty() || toBox->isEmpty())
        return;
    guarded([this] {
        const cardqueries::Select s = cardqueries::birthdays(fromBox->text(), toBox->text());
        DBGrid1->open(mainDb(), s.list, s.bind);
        // Written before the test for an empty result, so that 0 replaces the count of an earlier
        // query. Panel 0 holds the fixed caption.
        sb1->setText(1, QString::number(DBGrid1->recordCount()));
        if (DBGrid1->recordCount() == 0) {
            showMessage(QStringLiteral("没有找到您需要的数据!"));
            // Leaves the grid closed rather than open on an empty result, once the operator has
            // dismissed the message.
            DBGrid1->close();
        }
    });
}

void TFormsrcx::exportBirthdays() {
    guarded([this] {
        const cardqueries::Select s = cardqueries::birthdays(fromBox->text(), toBox->text());
        // Only an empty result needs a message here: a written file has already been announced by
        // the export itself, and a cancelled choice is left without one.
        if (exportQueryToXls(mainDb(), s.exported, s.bind, QStringLiteral("会员生日")) ==
            ExportOutcome::NothingFound)
            showMessage(QStringLiteral("请先点击查询!"));
    });
}
