/*
 * Shows the rows of js_xmb in a grid and lets the operator add, change, delete and export them.
 * The constructor builds the buttons and the grid, connects them and then loads the list, so the
 * data is read before the window is shown. Change and delete act on the grid's current record and
 * do nothing when there is none. After a successful change or delete the list is read again, so
 * the grid follows the table.
 */
#include "rental/bklxcx.h"

#include "cards/chargingitems.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "rental/xgyj.h"
#include "rental/xzbkcx.h"
#include "shell/dbware.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormbklxcx::TFormbklxcx(QWidget* parent) : QWidget(parent), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("收费项目设置"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"sflb", "项目名称", 300}, {"je", "押金", 172}});

    QPushButton* addButton = namedButton(this, "spSkinButton1", "新增");
    QPushButton* changeButton = namedButton(this, "spSkinButton2", "修改");
    QPushButton* deleteButton = namedButton(this, "spSkinButton3", "删除");
    QPushButton* exportButton = namedButton(this, "spSkinButton4", "导出Excel");
    QPushButton* back = namedButton(this, "spSkinButton5", "返回");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {addButton, changeButton, deleteButton, exportButton, back})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);

    connect(addButton, &QPushButton::clicked, this, &TFormbklxcx::add);
    connect(changeButton, &QPushButton::clicked, this, &TFormbklxcx::change);
    connect(deleteButton, &QPushButton::clicked, this, &TFormbklxcx::deleteItem);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    FormShow();
}

void TFormbklxcx::FormShow() {
    guarded([this] {
        DBGrid1->open(dbhouse->adoacccon, QStringLiteral("select * from  js_xmb order by sflb  "));
    });
}

void TFormbklxcx::reopen() {
    guarded([this] { DBGrid1->reopen(); });
}

void TFormbklxcx::add() {
    // The dialog gets a callback instead of returning a result, so it decides when the list is
    // read again while this window stays open behind it.
    runAddChargingItemDialog(this, [this] { reopen(); });
}

void TFormbklxcx::change() {
    if (!DBGrid1->hasRecords())
        return;
    // The row is copied before the dialog runs, so the dialog works on the values the grid held at
    // the click.
    const ChargingItem item{DBGrid1->integer(QStringLiteral("iid")), DBGrid1->text(QStringLiteral("sflb")),
                            DBGrid1->number(QStringLiteral("je"))};
    if (runChangeDepositDialog(this, item))
        reopen();
}

void TFormbklxcx::deleteItem() {
    if (!DBGrid1->hasRecords())
        return;
    if (!askYesNo(QStringLiteral("您确定要删除选择好的记录吗？"), QStringLiteral("询问")))
        return;
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    // Delete and reopen share one guarded call: when the delete throws, the reopen is not reached
    // and the grid keeps its rows.
    guarded([this, iid] {
        deleteChargingItem(dbhouse->adoacccon, iid);
        DBGrid1->reopen();
    });
}
