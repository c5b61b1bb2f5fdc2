/*
 * Lists the lendable items in a grid and leads to their search, adding, changing, deletion and
 * export. The constructor opens the grid on all items, search opens it on another query, and
 * reopen runs after each save in the item dialog. Changing and deleting act on the grid's current
 * row, so both return at once when there is none. The queries and writes themselves come from the
 * lending namespace, and the database calls made here run inside guarded.
 */
#include "rental/wpgl.h"

#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "rental/lending.h"
#include "rental/xzwp.h"
#include "shell/dbware.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Members are built in the order the class declares them, and Qt's default tab order follows
// creation: search box, buttons, grid.
TFormwpgl::TFormwpgl(QWidget* parent)
    : QWidget(parent), Edit1(new QLineEdit(this)), spSkinButton5(namedButton(this, "spSkinButton5", "查询")),
      spSkinButton2(namedButton(this, "spSkinButton2", "新增")),
      spSkinButton6(namedButton(this, "spSkinButton6", "修改")),
      spSkinButton1(namedButton(this, "spSkinButton1", "删除")),
      spSkinButton3(namedButton(this, "spSkinButton3", "导出Excel")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new QueryGrid(this)) {
    setObjectName(QStringLiteral("TFormwpgl"));
    setWindowTitle(QStringLiteral("物品信息管理"));
    setWindowState(Qt::WindowMaximized);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("wpbh"), QStringLiteral("物品编号"), 120},
                         {QStringLiteral("wpmc"), QStringLiteral("物品名称"), 200},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 80},
                         {QStringLiteral("sl"), QStringLiteral("库存数量"), 100}});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入物品编号或名称"), this));
    Edit1->setFixedWidth(200);
    top->addWidget(Edit1);
    for (QPushButton* b :
         {spSkinButton5, spSkinButton2, spSkinButton6, spSkinButton1, spSkinButton3, spSkinButton4})
        top->addWidget(b);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    connect(spSkinButton5, &QPushButton::clicked, this, &TFormwpgl::search);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormwpgl::search);
    connect(spSkinButton2, &QPushButton::clicked, this, &TFormwpgl::addItem);
    connect(spSkinButton6, &QPushButton::clicked, this, &TFormwpgl::changeItem);
    connect(spSkinButton1, &QPushButton::clicked, this, &TFormwpgl::deleteItem);
    connect(spSkinButton3, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);

    // Runs last, when the columns are already set.
    guarded([this] { DBGrid1->open(dbhouse->adoacccon, lending::allItems); });
}

// An empty box lists every item.
void TFormwpgl::search() {
    guarded([this] {
        const QString text = Edit1->text();
        // The binder captures the text by value, so it keeps what was searched for even when the
        // box is edited afterwards.
        DBGrid1->open(dbhouse->adoacccon, lending::searchItems,
                      [text](Query& q) { lending::bindItemSearch(q, text); });
    });
}

void TFormwpgl::reopen() {
    guarded([this] { DBGrid1->reopen(); });
}

// The dialog stays open after an insert, so saved can fire several times, and the list behind it
// is refreshed each time.
void TFormwpgl::addItem() {
    TFormxzwp dialog(this);
    connect(&dialog, &TFormxzwp::saved, this, &TFormwpgl::reopen);
    dialogs().runModal(dialog);
}

void TFormwpgl::changeItem() {
    if (!DBGrid1->hasRecords())
        return;
    TFormxzwp dialog(this);
    // The row is copied before the dialog runs, so reopening the grid cannot change what the
    // dialog was given.
    dialog.showItem(lending::itemOf(*DBGrid1));
    connect(&dialog, &TFormxzwp::saved, this, &TFormwpgl::reopen);
    dialogs().runModal(dialog);
}

// The item's loans stay.
void TFormwpgl::deleteItem() {
    if (!DBGrid1->hasRecords())
        return;
    if (!askYesNo(QStringLiteral("您确定要删除选择的这行记录吗？"), QStringLiteral("询问")))
        return;
    // The key is read only after the question is answered, from the row that is current then.
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    guarded([&] {
        lending::deleteItem(dbhouse->adoacccon, iid);
        // In the same guarded step as the deletion: when that throws, the grid is left as it was.
        DBGrid1->reopen();
    });
}
