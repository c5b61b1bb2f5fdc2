/*
 * Shows the timing modes stored in js_jsb and starts adding, changing and deleting them. The
 * constructor ends in FormShow(), which fills the item names and runs the first query. Adding and
 * changing share openEditor(), where a null row means a new mode, and the editor gets a callback
 * that rereads the list. Deleting rereads the list itself. Database work runs inside guarded(),
 * whose result tells openEditor() whether to go on.
 */
#include "rental/jgsz.h"

#include "cards/chargingitems.h"
#include "platform/grid/querygrid.h"
#include "rental/timingmode.h"
#include "rental/xzxjs.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The two texts are one sentence broken over two labels, so they must stay in this order.
const char* const hints[] = {
    "提示:删除一条记录时，如果在办理卡时有设置了这个计时收费方法的不让删除，要先把已发办好的卡的收费项目",
    "先修改好，再删除此条计时收费方法！",
};

// The list's titles of half hours 25 to 48.
const char* const lateHalfHourTitles[24] = {
    "十二个半小时",   "十三小时",   "十三个半小时",   "十四小时",   "十四个半小时",   "十五小时",
    "十五个半小时",   "十六小时",   "十六个半小时",   "十七小时",   "十七个半小时",   "十八小时",
    "十八个半小时",   "十九小时",   "十九个半小时",   "二十小时",   "二十个半小时",   "二十一小时",
    "二十一个半小时", "二十二小时", "二十二个半小时", "二十三小时", "二十三个半小时", "二四小时",
};

// Half hours 1 to 8 are in xs1 to xs8, but xs9 holds the time beyond which nothing is charged. The
// later prices therefore do not follow the simple numbering, and the loops below work out their
// field names.
QList<GridColumn> listColumns() {
    QList<GridColumn> columns = {
        {"sflb", "收费项目名称", 110},  {"xs1", "半小时价", 70},     {"xs2", "一小时价", 70},
        {"xs3", "一个半小时价", 90},    {"xs4", "二小时价", 70},     {"xs5", "二个半小时价", 90, true},
        {"xs6", "三小时价", 70},        {"xs7", "三个半小时价", 90}, {"xs8", "四小时价格", 80},
        {"xs9", "超过不计费时间", 100},
    };
    // From here the field number is one above the half hour, because xs9 is taken: half hour 9,
    // which is 4.5 hours, is in xs10, and half hour 24, which is 12 hours, is in xs25.
    for (int h = 9; h <= 24; ++h) // xs10..xs25 under the editor's captions
        columns.append({QStringLiteral("xs%1").arg(h + 1), halfHourCaption(h), 100});
    // The numbering starts again at 1: hxs1 is half hour 25, or 12.5 hours, and hxs24 is half hour
    // 48, or 24 hours. The upper bound must match the length of the title array, which is read at
    // i - 1.
    for (int i = 1; i <= 24; ++i)
        columns.append({QStringLiteral("hxs%1").arg(i), QString::fromUtf8(lateHalfHourTitles[i - 1]), 90});
    columns.append({"qyf", "启用过半小时按分收费", 140});
    columns.append({"avefzje", "每分钟金额", 80});
    return columns;
}

} // namespace

TFormjgsz::TFormjgsz(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this, {}, true)),
      DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("计时方法管理"));
    ComboBox1->setMaxVisibleItems(30);
    ComboBox1->setMinimumWidth(160);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(listColumns());

    QPushButton* queryButton = namedButton(this, "spSkinButton2", "查询");
    QPushButton* addButton = namedButton(this, "spSkinButton3", "新增");
    QPushButton* editButton = namedButton(this, "spSkinButton6", "修改");
    QPushButton* deleteButton = namedButton(this, "spSkinButton1", "删除");
    QPushButton* exportButton = namedButton(this, "spSkinButton5", "导出Excel");
    QPushButton* back = namedButton(this, "spSkinButton4", "返回");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("收费项目名称"), this));
    top->addWidget(ComboBox1);
    for (QPushButton* b : {queryButton, addButton, editButton, deleteButton, exportButton, back})
        top->addWidget(b);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    for (const char* hint : hints) {
        auto* label = new QLabel(QString::fromUtf8(hint), this);
        label->setStyleSheet(QStringLiteral("color: blue"));
        layout->addWidget(label);
    }
    layout->addWidget(DBGrid1, 1);

    connect(queryButton, &QPushButton::clicked, this, &TFormjgsz::query);
    connect(addButton, &QPushButton::clicked, this, &TFormjgsz::addMode);
    connect(editButton, &QPushButton::clicked, this, &TFormjgsz::editTimingMode);
    connect(deleteButton, &QPushButton::clicked, this, &TFormjgsz::deleteMode);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcel(*DBGrid1);
    });
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    // This comes last because it uses the combo box and the grid set up above.
    FormShow();
}

// The names and the list are read under separate guards, so the list is still queried when the
// names cannot be read.
void TFormjgsz::FormShow() {
    ComboBox1->clear();
    guarded([this] { ComboBox1->addItems(chargingItemNames(dbhouse->adoacccon)); });
    // Filling an empty combo box selects its first entry. Without this line the first query would
    // list only that item.
    ComboBox1->clearEditText(); // every mode is listed at first
    query();
}

void TFormjgsz::query() {
    // Typing "ab" gives the pattern "ab%", and an empty box gives "%", which matches any item
    // name. A % or _ in the typed text also works as a wildcard.
    const QString prefix = ComboBox1->currentText() + u'%';
    guarded([this, prefix] {
        // The binder holds its own copy of the prefix, so it does not depend on the local variable
        // or on later typing in the box.
        DBGrid1->open(dbhouse->adoacccon,
                      QStringLiteral("select * from js_jsb where sflb like :sflb   order by sflb  "),
                      [prefix](Query& q) { q.bind(QStringLiteral("sflb"), prefix); });
    });
}

// The editor calls this through its callback. It does not read the combo box, so text typed since
// the last query is not applied.
void TFormjgsz::reopen() {
    guarded([this] { DBGrid1->reopen(); });
}

void TFormjgsz::addMode() {
    openEditor(nullptr);
}

void TFormjgsz::editTimingMode() {
    if (!DBGrid1->hasRecords())
        return;
    // The editor starts from the values in the list, not from a fresh read of the table. The row
    // is a local, so the pointer passed on is valid only until this method returns.
    const TimingMode row = timingModeFromRow(DBGrid1->rowValues(DBGrid1->currentRecord()));
    openEditor(&row);
}

// The editor offers the charging items as they are now; each save shows in the list.
void TFormjgsz::openEditor(const TimingMode* row) {
    QStringList items;
    // If the item names cannot be read, the editor does not open.
    if (guarded([&items] { items = chargingItemNames(dbhouse->adoacccon); }))
        openTimingModeEditor(this, items, row, [this] { reopen(); });
}

void TFormjgsz::deleteMode() {
    if (!DBGrid1->hasRecords())
        return;
    // Both values are taken from the current record before the delete, while the list still holds
    // it.
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    const QString sflb = DBGrid1->text(QStringLiteral("sflb"));
    guarded([&] {
        // The list is read again only when the delete reports success. A refusal leaves the rows
        // as they are.
        if (deleteTimingMode(dbhouse->adoacccon, iid, sflb))
            DBGrid1->reopen();
    });
}
