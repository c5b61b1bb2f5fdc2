/*
 * Lists points exchanges by date, card and state, shows their total in the status bar and can
 * reverse the selected one. The query button and the reversal both go through runQuery, which
 * reads the filter boxes afresh, opens the grid and then fetches the total with the same bound
 * values. The reversal and the preview work on the grid as it stands, so a query has to come
 * first.
 */
#include "cards/jfdhcx.h"

#include "cards/cardqueries.h"
#include "cards/pointsexchange.h"
#include "cards/queryparts.h"
#include "cards/queryreports.h"
#include "platform/clock.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormjfdhcx::TFormjfdhcx(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn5"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn6"), this)),
      Edit3(formparts::fixedBox("Edit3", this, 130)), rb1(new QRadioButton(QStringLiteral("正常"), this)),
      rb2(new QRadioButton(QStringLiteral("作废"), this)), BitBtn1(namedButton(this, "BitBtn1", "查询")),
      BitBtn2(namedButton(this, "BitBtn2", "打印预览")), BitBtn3(namedButton(this, "BitBtn3", "兑换冲正")),
      BitBtn4(namedButton(this, "BitBtn4", "返回")), DBGrid1(new QueryGrid(this)),
      sb1(new StatusPanels({120, 160}, this)) {
    setObjectName(QStringLiteral("TFormjfdhcx"));
    setWindowTitle(QStringLiteral("积分兑换查询"));
    setWindowState(Qt::WindowMaximized);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2->setObjectName(QStringLiteral("rb2"));
    // Both radio buttons end up in the same group box and exclude each other, so one must be
    // checked from the start; runQuery then needs to look at rb2 alone.
    rb1->setChecked(true);
    queryparts::pairDates(fromBox, toBox);
    toBox->setNextBox(Edit3);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1")); // every column under its own name
    sb1->setText(0, QStringLiteral("兑换积分合计"));

    auto* strip = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row = new QHBoxLayout;
    queryparts::addField(row, this, "日期从", fromBox);
    queryparts::addField(row, this, "到", toBox);
    queryparts::addField(row, this, "会员卡号", Edit3);
    row->addWidget(rb1);
    row->addWidget(rb2);
    row->addStretch();
    auto* buttons = new QHBoxLayout;
    formparts::addButtons(buttons, {BitBtn1, BitBtn2, BitBtn3, BitBtn4});
    auto* rows = new QVBoxLayout(strip); // the buttons under the fields: a narrow screen holds both
    rows->addLayout(row);
    rows->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(strip);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(sb1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormjfdhcx::queryExchanges);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormjfdhcx::previewExchanges);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormjfdhcx::reverseExchange);
    connect(BitBtn4, &QPushButton::clicked, this, &QWidget::close);

    // Both dates start at today, which limits the first query to one day until they are changed.
    fromBox->setDate(appclock::today());
    toBox->setDate(appclock::today());
}

void TFormjfdhcx::queryExchanges() {
    runQuery(false);
}

// An empty result blanks the total and closes the grid, whether quiet or not; quiet only holds
// back the message. The total is asked for only when there are rows.
void TFormjfdhcx::runQuery(bool quiet) {
    guarded([this, quiet] {
        const pointsexchange::Select s =
            pointsexchange::select({fromBox->text(), toBox->text(), Edit3->text(), rb2->isChecked()});
        DBGrid1->open(mainDb(), s.list, s.bind);
        if (DBGrid1->recordCount() == 0) {
            sb1->setText(1, QString());
            DBGrid1->close();
            if (!quiet)
                showMessage(QStringLiteral("没有查询到您需要的数据！"));
            return;
        }
        // The total statement returns its sum under the name expr1001, and sums gives one value
        // for each name asked, hence the index 0. Renaming the column in the statement means
        // changing it here as well.
        sb1->setText(1, numberText(cardqueries::sums(mainDb(), s.total, s, {QStringLiteral("expr1001")})[0]));
    });
}

// Works on the current row. With no rows, or with a row already marked void, it does nothing and
// says nothing, so an exchange shown as void is not reversed again.
void TFormjfdhcx::reverseExchange() {
    if (!DBGrid1->hasRecords() || DBGrid1->text(QStringLiteral("bz")) == pointsexchange::voided)
        return;
    if (dialogs().messageBox(QStringLiteral("您确定要冲正卡号为：") + DBGrid1->text(QStringLiteral("khkh")) +
                                 QStringLiteral("选中的这条记录吗？"),
                             QStringLiteral("询问"), MessageButtons::YesNo,
                             MessageIcon::Question) != Answer::Yes)
        return;
    try {
        // The row is identified by its iid, as one card can have several exchanges and the card
        // number would not tell them apart. The statement behind the list therefore has to keep
        // the iid, khkh and bz columns.
        pointsexchange::reverse(mainDb(), DBGrid1->integer(QStringLiteral("iid")));
    } catch (const UserError& e) {
        // A refusal does not return: it falls through to the refresh below, because the row on the
        // screen may be out of date. A database error returns at once and leaves the list as it
        // was.
        showMessage(e.text());
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("作废失败！"));
        return;
    }
    // Also after a refusal: the list shows the rows as they are now.
    runQuery(true);
}

// Hands over the open grid together with the report function, so the printout follows the list
// last queried and not later edits of the filter boxes.
void TFormjfdhcx::previewExchanges() {
    queryparts::previewList(*DBGrid1, queryreports::pointsExchanges);
}
