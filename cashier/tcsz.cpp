/*
 * Shows the packages on the left and the lines of the clicked package on the right. A click runs
 * the query for the lines with the package's name bound, and deleting a line runs that same query
 * again. Adding a package is left to a modal dialog and deletions go through packages, each
 * followed by a reread of the list concerned. Packages are handled by name, single lines by id.
 */
#include "cashier/tcsz.h"

#include "cashier/packages.h"
#include "cashier/stationform.h"
#include "cashier/xztc.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormtcsz::TFormtcsz(QWidget* parent)
    : QWidget(parent), DBGrid1(new QueryGrid(this)), DBGrid2(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("套餐设置"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"tcmc", "套餐名称", 200, false, ColumnKind::Text}});
    DBGrid1->setFixedWidth(230);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{"xmmc", "项目名称", 160, false, ColumnKind::Text},
                         {"dw", "单位", 60, false, ColumnKind::Text},
                         {"sl", "数量", 60, false, ColumnKind::Number},
                         {"yfhdj", "优惠单价", 80, false, ColumnKind::Money},
                         {"djrq", "登记日期", 100, false, ColumnKind::Date},
                         {"iid", "", 40, true}});

    QPushButton* add = namedButton(this, "spSkinButton1", "新增套餐");
    QPushButton* removePackage = namedButton(this, "spSkinButton2", "删除套餐");
    QPushButton* removeLine = namedButton(this, "spSkinButton3", "删除一条记录");
    QPushButton* back = namedButton(this, "spSkinButton4", "返回");
    QHBoxLayout* buttons = stationform::buttonRow(this, {add, removePackage, removeLine, back});
    auto* lists = new QHBoxLayout;
    lists->addWidget(DBGrid1);
    lists->addWidget(DBGrid2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(lists, 1);

    connect(DBGrid1, &QueryGrid::recordClicked, this, &TFormtcsz::DBGrid1CellClick);
    connect(add, &QPushButton::clicked, this, &TFormtcsz::addPackage);
    connect(removePackage, &QPushButton::clicked, this, &TFormtcsz::deletePackage);
    connect(removeLine, &QPushButton::clicked, this, &TFormtcsz::deleteLine);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    // Only the packages are loaded here. The right-hand grid stays without records until a package
    // is clicked, and deleteLine does nothing until then.
    listPackages();
}

void TFormtcsz::listPackages() {
    guarded(
        [this] { DBGrid1->open(dbhouse->adoacccon, QStringLiteral("select * from tcmlb order by iid")); });
}

void TFormtcsz::DBGrid1CellClick() {
    if (!DBGrid1->hasRecords())
        return;
    const QString name = DBGrid1->text(QStringLiteral("tcmc"));
    guarded([this, name] {
        // The binder holds its own copy of the name, so it does not depend on this function's
        // local variable when deleteLine has the query run again.
        DBGrid2->open(dbhouse->adoacccon,
                      QStringLiteral("select * from tcszb where tcmc= :tcmc order by iid"),
                      [name](Query& q) { q.bind(QStringLiteral("tcmc"), name); });
    });
}

void TFormtcsz::addPackage() {
    TFormxztc dialog(this);
    dialogs().runModal(dialog);
    // Reread however the dialog ended. The lines on the right stay those of the package clicked
    // before.
    listPackages();
}

void TFormtcsz::deletePackage() {
    if (!DBGrid1->hasRecords())
        return;
    // Taken before the question and the deletion, since the reread afterwards moves the grid off
    // this record.
    const QString name = DBGrid1->text(QStringLiteral("tcmc"));
    if (!askYesNo(QStringLiteral("您确定要删除套餐为：") + name + QStringLiteral("的记录吗？"),
                  QStringLiteral("询问")))
        return;
    guarded([&] { packages::deletePackage(dbhouse->adoacccon, name); });
    listPackages();
    // The lines listed belonged to the package just deleted, so the grid is emptied until another
    // package is clicked.
    DBGrid2->close();
}

void TFormtcsz::deleteLine() {
    if (!DBGrid2->hasRecords())
        return;
    const QString item = DBGrid2->text(QStringLiteral("xmmc"));
    // The item name only words the question; the id decides which line is deleted, so lines with
    // the same item name are not confused.
    const qint64 iid = DBGrid2->integer(QStringLiteral("iid"));
    if (!askYesNo(QStringLiteral("您确定要删除项目名称为：") + item + QStringLiteral("的记录吗？"),
                  QStringLiteral("询问")))
        return;
    // Deletion and reread share one guard: when the deletion throws, the reread is skipped and the
    // grid keeps its rows.
    guarded([&] {
        packages::deleteLine(dbhouse->adoacccon, iid);
        DBGrid2->reopen();
    });
}
