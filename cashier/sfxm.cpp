/*
 * Edits the table sfxmb directly in a grid, one row at a time. The constructor prepares columns,
 * save check and pick lists, and FormShow() then loads the lists and opens the table. The buttons
 * work on the grid's current row, and what goes beyond that row, such as stock rows, renumbering
 * or emptying the table, is left to feeitems and gridlists on the shared connection.
 */
#include "cashier/sfxm.h"

#include "cashier/basedata.h"
#include "cashier/feeitemlist.h"
#include "cashier/feeitems.h"
#include "cashier/gridkeys.h"
#include "cashier/gridlists.h"
#include "cashier/stationform.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/picklist.h"
#include "platform/grid/tablegrid.h"
#include "shell/dbware.h"
#include "shell/gridhooks.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormsfxm::TFormsfxm(QWidget* parent) : QWidget(parent), DBGrid1(new TableGrid(this)) {
    setWindowTitle(QStringLiteral("收费项目设置"));
    setWindowState(Qt::WindowMaximized);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTable(QStringLiteral("sfxmb"));
    DBGrid1->setColumns(feeItemColumns(true));
    // Attached before FormShow() opens the table, so no row can be posted before the check is in
    // place.
    attachSaveCheck(*DBGrid1, QStringLiteral("sfxmb"));
    // The three pick lists are created empty and kept as members, because FormShow() fills them
    // from the base data.
    mainCategories_ = stationform::pickList(DBGrid1, "dl");
    subCategories_ = stationform::pickList(DBGrid1, "xl");
    units_ = stationform::pickList(DBGrid1, "dw");
    // Takes addItem() as its callback, so a row started from here is made the same way as with the
    // button "新增". The grid is its parent.
    new GridKeys(DBGrid1,
                 {"xmmc", "dl", "xl", "dw", "cbdj", "yhhdj", "sfcykc", "sfcyjf", "sfcyyf", "ygtc", "pyjsm"},
                 [this] { addItem(); });
    connect(DBGrid1, &TableGrid::boxWritten, this, &TFormsfxm::toggled);

    QPushButton* add = namedButton(this, "spSkinButton1", "新增");
    QPushButton* remove = namedButton(this, "spSkinButton2", "删除");
    QPushButton* store = namedButton(this, "spSkinButton3", "保存");
    QPushButton* find = namedButton(this, "spSkinButton4", "查询");
    QPushButton* back = namedButton(this, "spSkinButton5", "返回");
    QPushButton* clear = namedButton(this, "spSkinButton6", "清空项目");
    QHBoxLayout* buttons = stationform::buttonRow(this, {add, remove, store, find, back, clear});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);

    connect(add, &QPushButton::clicked, this, &TFormsfxm::addItem);
    connect(remove, &QPushButton::clicked, this, &TFormsfxm::deleteItem);
    connect(store, &QPushButton::clicked, this, &TFormsfxm::save);
    connect(find, &QPushButton::clicked, this, &TFormsfxm::findItem);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    connect(clear, &QPushButton::clicked, this, &TFormsfxm::clearItems);
    // Comes last, as it needs the columns, the pick lists and the save check set up above.
    FormShow();
}

// The pick lists are filled before the table opens, so the cells have their choices from the first
// row on. All steps share one guarded call: if a list cannot be read, the table is not opened
// either.
void TFormsfxm::FormShow() {
    guarded([this] {
        Database& db = dbhouse->adoacccon;
        mainCategories_->setValues(basedata::values(db, basedata::mainCategories));
        subCategories_->setValues(basedata::values(db, basedata::subCategories));
        units_->setValues(basedata::values(db, basedata::units));
        DBGrid1->open(db);
    });
}

void TFormsfxm::addItem() {
    appendRow(*DBGrid1, QStringLiteral("xmmc"));
}

// Only the row being edited can be unsaved, as rows are posted singly; with no edit open there is
// nothing to store.
void TFormsfxm::save() {
    if (DBGrid1->isEditing())
        postOrCancel(*DBGrid1);
}

// A stock-kept item that is no longer kept loses its stock row, unless it holds stock.
void TFormsfxm::toggled(const QString& field) {
    // The box has been written by now, so flag() gives its new state. Only a change of sfcykc from
    // ticked to unticked goes on; other boxes, and ticking this one, leave the stock row alone.
    if (field != QLatin1StringView("sfcykc") || DBGrid1->flag(QStringLiteral("sfcykc")))
        return;
    // The stock row is looked up by the item's name, not by iid.
    const QString name = DBGrid1->text(QStringLiteral("xmmc"));
    guarded([&] { feeitems::dropEmptyStockRow(dbhouse->adoacccon, name); });
}

// The item goes; its stock row stays (the stock-in window clears rows without an item).
void TFormsfxm::deleteItem() {
    const QString question = QStringLiteral("您确定要删除项目名称为：") +
                             DBGrid1->text(QStringLiteral("xmmc")) + QStringLiteral("的记录吗？");
    // The name serves only the question; the deletion itself is given the row's iid.
    deleteCurrentRow(*DBGrid1, question,
                     [](qint64 iid) { gridlists::deleteAndRenumber(dbhouse->adoacccon, "sfxmb", iid); });
}

void TFormsfxm::clearItems() {
    if (!askYesNo(QStringLiteral("您确定要清空所有项目记录吗？"), QStringLiteral("询问")))
        return;
    // An open edit is dropped first, otherwise it would stay pending for a row that clearAll() is
    // about to remove. It is lost even if the clearing then fails.
    DBGrid1->cancel();
    guarded([this] {
        feeitems::clearAll(dbhouse->adoacccon);
        // Reads the table again so that the grid shows it emptied. If clearAll() throws, this is
        // skipped and the rows stay on screen.
        DBGrid1->open(dbhouse->adoacccon);
    });
}

void TFormsfxm::findItem() {
    const std::optional<QString> name =
        dialogs().inputText(QStringLiteral("提示"), QStringLiteral("  请输入项目名称  "), QString());
    // No value means the dialog was cancelled. The text is not trimmed, so a blank counts as input
    // and is searched for.
    if (!name || name->isEmpty())
        return;
    // Moving to another row needs the current edit settled first; if that does not succeed, the
    // search stops here. It comes after the dialog so that cancelling the search leaves the edit
    // untouched.
    if (!postOrCancel(*DBGrid1))
        return;
    if (!DBGrid1->locate(QStringLiteral("xmmc"), *name)) {
        showMessage(QStringLiteral("没有找到您需要的记录,请重新输入完整的项目名称"));
        return;
    }
    DBGrid1->focusField(QStringLiteral("xmmc"));
}
