/*
 * Lists cancelled ride starts in a grid, filtered by a date range and a card number. Showing the
 * dialog resets the filters and runs the query; the query button runs it again with whatever the
 * boxes hold. ridelogs turns the three texts into a statement with its bindings, the grid opens it
 * on the main connection, and the status panel takes its count from the grid. The export works on
 * the rows currently listed.
 */
#include "rental/qxcx.h"

#include "platform/clock.h"
#include "platform/grid/querygrid.h"
#include "rental/ridedialog.h"
#include "rental/ridelogs.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the controls, lays them out and connects them, but reads no data; that waits for
// showEvent. Every control has the dialog as its parent, so Qt deletes them with it.
TFormqxcx::TFormqxcx(QWidget* parent)
    : QDialog(parent, rideDialogFlags),
      fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn6"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn7"), this)),
      Edit3(new QLineEdit(this)), BitBtn1(namedButton(this, "BitBtn1", "查询")),
      BitBtn2(namedButton(this, "BitBtn2", "导出Excel")), BitBtn3(namedButton(this, "BitBtn3", "返回")),
      DBGrid1(new QueryGrid(this)), sb1(new StatusPanels({100, 100}, this)) {
    setObjectName(QStringLiteral("TFormqxcx"));
    setWindowTitle(QStringLiteral("计时取消记录查询"));
    // Links the two date boxes, so toBox must already exist; the initializer list has created both
    // by now.
    fromBox->setNextBox(toBox->box());
    for (DateBox* box : {fromBox, toBox})
        box->setFixedWidth(150);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setFixedWidth(120);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The first text of each entry is the field name the grid looks up, so it must match a column
    // returned by ridelogs::cancelledStarts. The second is the heading and the number the width.
    DBGrid1->setColumns({{QStringLiteral("khkh"), QStringLiteral("卡号"), 90},
                         {QStringLiteral("khmc"), QStringLiteral("名称"), 70},
                         {QStringLiteral("klx"), QStringLiteral("卡类型"), 70},
                         {QStringLiteral("kzk"), QStringLiteral("卡折扣"), 50},
                         {QStringLiteral("cx"), QStringLiteral("收费项目"), 80},
                         {QStringLiteral("ye"), QStringLiteral("余额"), 60},
                         {QStringLiteral("kssj"), QStringLiteral("开始时间"), 140},
                         {QStringLiteral("qxsj"), QStringLiteral("取消时间"), 140},
                         {QStringLiteral("bzsm"), QStringLiteral("备注说明"), 120},
                         {QStringLiteral("drq"), QStringLiteral("取消日期"), 80},
                         {QStringLiteral("czy"), QStringLiteral("操作员"), 70}});
    // Panel 0 holds the fixed caption; query() writes the number into panel 1.
    sb1->setText(0, QStringLiteral("总记录数："));

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row = new QHBoxLayout(conditions);
    row->addWidget(new QLabel(QStringLiteral("日期从"), conditions));
    row->addWidget(fromBox);
    row->addWidget(new QLabel(QStringLiteral("到"), conditions));
    row->addWidget(toBox);
    row->addWidget(new QLabel(QStringLiteral("卡号"), conditions));
    row->addWidget(Edit3);
    row->addSpacing(12);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        row->addWidget(b);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    // The stretch factor of 1 gives extra height to the grid, while the conditions and the status
    // bar keep theirs.
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(sb1);
    resize(1000, 520);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormqxcx::query);
    // With no records listed, the button does nothing.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

// The last 30 days, listed at once.
void TFormqxcx::showEvent(QShowEvent* event) {
    // The boxes are set before query() because it reads their text. On 31 March the range starts
    // at 1 March. Filters from an earlier showing are dropped, including the card number.
    QDialog::showEvent(event);
    fromBox->setDate(appclock::today().addDays(-30));
    toBox->setDate(appclock::today());
    Edit3->clear();
    query();
}

// A date box that is not a date leaves the list empty.
void TFormqxcx::query() {
    // Closed outside the guarded part, so if building or opening the new list fails, no rows of
    // the previous search remain that could be taken for the new result.
    DBGrid1->close();
    guarded([this] {
        const ListSelect s = ridelogs::cancelledStarts(Edit3->text(), fromBox->text(), toBox->text());
        DBGrid1->open(dbhouse->adoacccon, s.statement, s.bind);
        sb1->setText(1, QString::number(DBGrid1->recordCount()));
    });
}
