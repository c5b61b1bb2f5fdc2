/*
 * Searches the fee items through the filter box, and exports or deletes what is found. The grid
 * and the export are fed separately: a search fills the grid, while the export runs its own query
 * from the filter as it stands at that moment. Deleting works on the grid's current record and
 * lists again afterwards.
 */
#include "cashier/xmcx.h"

#include "cashier/feeitemlist.h"
#include "cashier/feeitems.h"
#include "cashier/stationform.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/xls/xlswriter.h"
#include "shell/dbware.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormxmcx::TFormxmcx(QWidget* parent)
    : QWidget(parent), filters_(new FeeItemFilterBox(this)), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("收费项目查询"));
    setWindowState(Qt::WindowMaximized);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(feeItemColumns(true));

    QPushButton* exportButton = namedButton(this, "spSkinButton1", "导出Excel");
    QPushButton* remove = namedButton(this, "spSkinButton3", "单条删除");
    QPushButton* back = namedButton(this, "spSkinButton2", "返回");
    QHBoxLayout* buttons = stationform::buttonRow(this, {exportButton, remove, back});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters_);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);

    connect(filters_->searchButton(), &QPushButton::clicked, this,
            [this] { filters_->list(*DBGrid1, true); });
    connect(exportButton, &QPushButton::clicked, this, &TFormxmcx::exportRows);
    connect(remove, &QPushButton::clicked, this, &TFormxmcx::deleteItem);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
}

void TFormxmcx::exportRows() {
    // The filter is read once, before the query. Conditions changed since the last search
    // therefore count for the export even though the grid still shows the older list.
    const feeitems::Filter filter = filters_->filter();
    TRowDatas rows;
    if (!guarded([&] { rows = feeitems::exportRows(dbhouse->adoacccon, filter); }))
        return;
    // A single row counts as nothing found, just like none at all. The check comes before the file
    // dialog, so no file name is asked for in vain.
    if (rows.size() < 2) {
        showMessage(QStringLiteral("没有查询到您需要的数据！"));
        return;
    }
    QString path = chooseExportFile(QStringLiteral("收费项目明细"));
    if (path.isEmpty())
        return;
    path = xlsFileName(path);
    if (guarded([&] { exportRowsToXls(rows, path, feeitems::exportNumberColumns); }))
        showMessage(QStringLiteral("数据已经导出"));
}

void TFormxmcx::deleteItem() {
    if (!DBGrid1->hasRecords())
        return;
    // Both values are taken before the questions: the name serves the questions and the stock
    // lookup, and iid tells which record to delete.
    const QString name = DBGrid1->text(QStringLiteral("xmmc"));
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    if (!askYesNo(QStringLiteral("您确定要删除项目名称为： ") + name + QStringLiteral("记录吗？"),
                  QStringLiteral("询问")))
        return;
    double stock = 0;
    // If the stock cannot be read, nothing is deleted. A quantity of 0 or below skips the second
    // question.
    if (!guarded([&] { stock = feeitems::stockQuantity(dbhouse->adoacccon, name); }))
        return;
    if (stock > 0 &&
        !askYesNo(QStringLiteral("项目名称为： ") + name + QStringLiteral("还有库存数量，您确定要删除吗？"),
                  QStringLiteral("询问")))
        return;
    try {
        feeitems::deleteWithStock(dbhouse->adoacccon, iid);
    } catch (const DbError& e) {
        // A database error is shown under this form's own heading, and the list is still refreshed
        // afterwards.
        showDbError(e, QStringLiteral("数据删除失败！"));
    }
    filters_->list(*DBGrid1, false);
}
