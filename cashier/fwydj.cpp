/*
 * Maintains the waiters in fwydjb directly in an editable grid. The constructor sets up the
 * columns, the save check, the pick lists and the Enter key, in that order, and then calls
 * FormShow to load the data. Adding, saving and deleting go through the shared helpers appendRow,
 * postOrCancel and deleteCurrentRow, so a pending row is treated by the same rules in each of
 * them. Deleting also renumbers xh for the rows that remain.
 */
#include "cashier/fwydj.h"

#include "cashier/basedata.h"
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

TFormfwydj::TFormfwydj(QWidget* parent) : QWidget(parent), DBGrid1(new TableGrid(this)) {
    setWindowTitle(QStringLiteral("服务员登记"));
    setWindowState(Qt::WindowMaximized);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTable(QStringLiteral("fwydjb"));
    // xh is filled by the renumbering and is not among the columns Enter visits. iid has no title
    // and serves as the key for deleting.
    DBGrid1->setColumns({{"xh", "序号", 50, false, ColumnKind::Number, true},
                         {"ygxm", "姓名", 90, false, ColumnKind::Text},
                         {"ygxb", "性别", 50, false, ColumnKind::Text},
                         {"nl", "年龄", 50, false, ColumnKind::Number},
                         {"gw", "岗位", 90, false, ColumnKind::Text},
                         {"bmmc", "部门名称", 100, false, ColumnKind::Text},
                         {"lxfs", "联系方式", 110, false, ColumnKind::Text},
                         {"sfzh", "身份证号", 160, false, ColumnKind::Text},
                         {"pyjsm", "拼音检索码", 90, false, ColumnKind::Text},
                         {"jtzz", "家庭住址", 220, false, ColumnKind::Text},
                         {"iid", "", 40, true}});
    attachSaveCheck(*DBGrid1, QStringLiteral("fwydjb"));
    // The pick lists must be attached before GridKeys is created below. Its constructor connects
    // to the column delegates it finds at that moment, so with one attached later, Enter in its
    // editor would not move on.
    stationform::pickList(DBGrid1, "ygxb", {QStringLiteral("男"), QStringLiteral("女")});
    // These two lists start without values; FormShow fills them from the base data, while the one
    // above is fixed.
    posts_ = stationform::pickList(DBGrid1, "gw");
    departments_ = stationform::pickList(DBGrid1, "bmmc");
    // Enter goes on to the right as far as the address; no row follows it.
    new GridKeys(DBGrid1, {"ygxm", "ygxb", "nl", "gw", "bmmc", "lxfs", "sfzh", "pyjsm", "jtzz"});

    QPushButton* add = namedButton(this, "spSkinButton1", "新增");
    QPushButton* remove = namedButton(this, "spSkinButton2", "删除");
    QPushButton* store = namedButton(this, "spSkinButton3", "保存");
    QPushButton* back = namedButton(this, "spSkinButton4", "返回");
    QPushButton* find = namedButton(this, "spSkinButton5", "查询");
    find->setVisible(false);
    QHBoxLayout* buttons = stationform::buttonRow(this, {add, remove, store, back, find});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);

    connect(add, &QPushButton::clicked, this, &TFormfwydj::addWaiter);
    connect(remove, &QPushButton::clicked, this, &TFormfwydj::deleteWaiter);
    connect(store, &QPushButton::clicked, this, &TFormfwydj::save);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    FormShow();
}

void TFormfwydj::FormShow() {
    guarded([this] {
        Database& db = dbhouse->adoacccon;
        // The choices are read before the rows. If either read throws, the rest of the block is
        // skipped and the grid is not opened.
        posts_->setValues(basedata::values(db, basedata::posts));
        departments_->setValues(basedata::values(db, basedata::departments));
        DBGrid1->open(db);
    });
}

void TFormfwydj::addWaiter() {
    appendRow(*DBGrid1, QStringLiteral("ygxm"));
}

void TFormfwydj::save() {
    // Without an edit in progress there is nothing to write. The result is not needed, because
    // postOrCancel already keeps or drops a refused row.
    if (DBGrid1->isEditing())
        postOrCancel(*DBGrid1);
}

// The name stays on the stations and bills that carry it.
void TFormfwydj::deleteWaiter() {
    // The text is built even when the list is empty; deleteCurrentRow then returns without asking.
    const QString question = QStringLiteral("您确定要删除服务员姓名为：") +
                             DBGrid1->text(QStringLiteral("ygxm")) + QStringLiteral("的记录吗？");
    // A row that was never stored is dropped without this call, so the lambda only gets the key of
    // a row read from the table. With xh 1, 2, 3, deleting the second leaves 1, 2.
    deleteCurrentRow(*DBGrid1, question,
                     [](qint64 iid) { gridlists::deleteAndRenumber(dbhouse->adoacccon, "fwydjb", iid); });
}
