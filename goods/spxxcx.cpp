/*
 * Lists the goods catalogue and keeps the list in step with changes made to it. A search opens the
 * grid with the typed text, and the constructor runs one so the window never starts unqueried.
 * Adding and changing go through a modal TFormxzsp whose saved signal triggers reopen, while
 * deletion calls reopen itself. Both ways of reading the list finish with showCount, so the count
 * matches the rows shown.
 */
#include "goods/spxxcx.h"

#include "goods/goodscatalogue.h"
#include "goods/xzsp.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormspxxcx::TFormspxxcx(QWidget* parent)
    : QWidget(parent), Edit1(new QLineEdit(this)), spSkinButton5(namedButton(this, "spSkinButton5", "查询")),
      spSkinButton2(namedButton(this, "spSkinButton2", "新增")),
      spSkinButton6(namedButton(this, "spSkinButton6", "修改")),
      spSkinButton1(namedButton(this, "spSkinButton1", "删除")),
      spSkinButton3(namedButton(this, "spSkinButton3", "导出Excel")),
      spSkinButton4(namedButton(this, "spSkinButton4", "返回")), DBGrid1(new QueryGrid(this)),
      sb1(new StatusPanels({100, 120}, this)) {
    setObjectName(QStringLiteral("TFormspxxcx"));
    setWindowTitle(QStringLiteral("商品信息设置"));
    setWindowState(Qt::WindowMaximized);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Only these fields are displayed; deleteItem also reads iid from the row, so the list query
    // has to supply it although it has no column.
    DBGrid1->setColumns({{QStringLiteral("spbh"), QStringLiteral("商品编号"), 120},
                         {QStringLiteral("spmc"), QStringLiteral("商品名称"), 200},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 80},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 90},
                         {QStringLiteral("sfdz"), QStringLiteral("是否打折"), 80}});
    // Panel 0 is the caption, and showCount writes the number into panel 1.
    sb1->setText(0, QStringLiteral("总记录数："));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入商品编号或名称"), this));
    Edit1->setFixedWidth(200);
    top->addWidget(Edit1);
    for (QPushButton* b :
         {spSkinButton5, spSkinButton2, spSkinButton6, spSkinButton1, spSkinButton3, spSkinButton4})
        top->addWidget(b);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(sb1);

    connect(spSkinButton5, &QPushButton::clicked, this, &TFormspxxcx::search);
    // Enter in the search box does the same as the query button.
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormspxxcx::search);
    connect(spSkinButton2, &QPushButton::clicked, this, &TFormspxxcx::addItem);
    connect(spSkinButton6, &QPushButton::clicked, this, &TFormspxxcx::changeItem);
    connect(spSkinButton1, &QPushButton::clicked, this, &TFormspxxcx::deleteItem);
    connect(spSkinButton3, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(spSkinButton4, &QPushButton::clicked, this, &QWidget::close);

    search(); // every item, with its count
}

// The count follows the list whenever it is read again: a search, a save, a delete.
void TFormspxxcx::showCount() {
    sb1->setText(1, QString::number(DBGrid1->recordCount()));
}

void TFormspxxcx::search() {
    guarded([this] {
        const QString text = Edit1->text();
        DBGrid1->open(dbhouse->adoacccon, goodscatalogue::listByNumber,
                      [text](Query& q) { goodscatalogue::bindSearch(q, text); });
        showCount();
    });
}

// Reads the list again without looking at Edit1, so text typed but not yet searched for does not
// change what is listed after a save or delete.
void TFormspxxcx::reopen() {
    guarded([this] {
        DBGrid1->reopen();
        showCount();
    });
}

void TFormspxxcx::addItem() {
    TFormxzsp dialog(this);
    dialog.ComboBox1->setCurrentIndex(0);
    // Connected before the dialog runs, because runModal holds this method until the dialog ends
    // and a save can happen in the meantime. Each saved signal refreshes the list behind it.
    connect(&dialog, &TFormxzsp::saved, this, &TFormspxxcx::reopen);
    dialogs().runModal(dialog);
}

void TFormspxxcx::changeItem() {
    if (!DBGrid1->hasRecords())
        return;
    TFormxzsp dialog(this);
    // The selected row is copied into the dialog before it opens, so editing starts from the
    // values in the list. Without a row there is nothing to copy, hence the test above.
    dialog.showItem(goodscatalogue::itemOf(*DBGrid1));
    connect(&dialog, &TFormxzsp::saved, this, &TFormspxxcx::reopen);
    dialogs().runModal(dialog);
}

void TFormspxxcx::deleteItem() {
    if (!DBGrid1->hasRecords())
        return;
    if (dialogs().messageBox(QStringLiteral("您确定要删除选择的这行记录吗？"), QStringLiteral("询问"),
                             MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return;
    // The row is identified by iid, not by its goods number or name. It is read after the answer,
    // from the row then selected.
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    // A failed deletion leaves the list and its count as they were.
    if (guarded([&] { goodscatalogue::deleteItem(dbhouse->adoacccon, iid); }))
        reopen();
}
