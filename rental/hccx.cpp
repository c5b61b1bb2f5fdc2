/*
 * Lists the vehicle changes between two days in a grid, deletes a selected one and exports the
 * list. The constructor builds the widgets, sets both date boxes and runs the first query. Later
 * listings go through query() too, which opens the grid and then updates the record count.
 * deleteChange() takes the selected row's iid, removes that entry and calls query() again, so the
 * grid and the count stay in step.
 */
#include "rental/hccx.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "rental/ridelogs.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormhccx::TFormhccx(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn5"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn6"), this)),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "删除")),
      BitBtn3(namedButton(this, "BitBtn3", "导出Excel")), BitBtn4(namedButton(this, "BitBtn4", "返回")),
      DBGrid1(new QueryGrid(this)), sb1(new StatusPanels({100, 100}, this)) {
    setWindowTitle(QStringLiteral("换车查询"));
    setWindowState(Qt::WindowMaximized);
    fromBox->setNextBox(toBox->box());
    for (DateBox* box : {fromBox, toBox})
        box->setFixedWidth(150);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The first text of an entry is the field it shows. The iid that deleteChange() reads from the
    // grid is not among the shown columns, so the statement has to deliver it all the same.
    DBGrid1->setColumns({{QStringLiteral("hcqbh"), QStringLiteral("换前卡号/车号"), 100},
                         {QStringLiteral("hcqmc"), QStringLiteral("换前类型"), 80},
                         {QStringLiteral("hchbh"), QStringLiteral("换后卡号/车号"), 100},
                         {QStringLiteral("hchmc"), QStringLiteral("换后类型"), 80},
                         {QStringLiteral("djsj"), QStringLiteral("租车时间"), 135},
                         {QStringLiteral("xmz"), QStringLiteral("租车人姓名"), 80},
                         {QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100},
                         {QStringLiteral("bzsm"), QStringLiteral("备注说明"), 160},
                         {QStringLiteral("hcsj"), QStringLiteral("换车时间"), 135},
                         {QStringLiteral("hcsc"), QStringLiteral("换车时长"), 70, true}});
    // Panel 0 keeps this caption; query() writes the number into panel 1.
    sb1->setText(0, QStringLiteral("总记录数："));

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("日期从"), this));
    conditions->addWidget(fromBox);
    conditions->addWidget(new QLabel(QStringLiteral("到"), this));
    conditions->addWidget(toBox);
    conditions->addSpacing(12);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        conditions->addWidget(b);
    conditions->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditions);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(sb1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormhccx::query);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormhccx::deleteChange);
    // The rows are tested at the click, so an empty list starts no export.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(BitBtn4, &QPushButton::clicked, this, &QWidget::close);

    // The last 7 days, listed at once.
    fromBox->setDate(appclock::today().addDays(-7));
    toBox->setDate(appclock::today());
    // Needs both dates set, since query() reads them from the boxes.
    query();
}

// Both boxes must hold dates; otherwise the list keeps its rows.
void TFormhccx::query() {
    guarded([this] {
        // Both boxes are read before the grid is opened, so a box without a date ends the step
        // with the old rows and the old count in place.
        const ListSelect s = ridelogs::vehicleChanges(fromBox->dateTime().date(), toBox->dateTime().date());
        DBGrid1->open(dbhouse->adoacccon, s.statement, s.bind);
        sb1->setText(1, QString::number(DBGrid1->recordCount()));
    });
}

void TFormhccx::deleteChange() {
    if (!DBGrid1->hasRecords())
        return;
    if (!askYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？"), QStringLiteral("询问")))
        return;
    // The list is read again only after a successful deletion. It then uses the dates now in the
    // boxes, which may differ from those of the rows shown before.
    if (guarded([this] {
            ridelogs::deleteVehicleChange(dbhouse->adoacccon, DBGrid1->integer(QStringLiteral("iid")));
        }))
        query();
}
