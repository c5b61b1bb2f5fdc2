/*
 * Fills a grid with finished stock counts by category and product code, and prints or exports
 * them. A search turns the two boxes into a statement with its bind, which the single grid opens.
 * Printing works from that grid, while the export runs a query of its own and looks at the grid
 * only to see that something is listed. Listing and export reach the database inside guarded, so a
 * failure ends the action there.
 */
#include "cashier/pdcx.h"

#include "cards/queryparts.h"
#include "cashier/stationform.h"
#include "cashier/stockcount.h"
#include "cashier/stockform.h"
#include "cashier/stockreports.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridhooks.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormpdcx::TFormpdcx(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      Edit1(formparts::box("Edit1", this)), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("盘点查询"));
    setWindowState(Qt::WindowMaximized);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"cplb", "产品类别", 120},
                         {"pyjsm", "产品检索码", 90},
                         {"xmmc", "项目名称", 180},
                         {"dw", "单位", 60},
                         {"kcsl", "库存数量", 90, false, ColumnKind::Number},
                         {"pdsl", "盘点实际数量", 110, false, ColumnKind::Number},
                         {"yksl", "盈亏数量", 90, false, ColumnKind::Number},
                         {"pdrq", "盘点日期", 100, false, ColumnKind::Date},
                         {"czy", "操作员", 80, true},
                         {"iid", "", 40, true}});
    attachCalculatedFields(*DBGrid1, QStringLiteral("pdcx"));

    QPushButton* search = namedButton(this, "spSkinButton1", "查询");
    QPushButton* print = namedButton(this, "spSkinButton3", "打印");
    QPushButton* exportButton = namedButton(this, "spSkinButton4", "导出Excel");
    QPushButton* back = namedButton(this, "spSkinButton5", "返回");
    auto* conditions = new QGroupBox(QStringLiteral("盘点查询条件"), this);
    auto* row = new QHBoxLayout(conditions);
    row->addWidget(formparts::label("产品类别", this));
    row->addWidget(ComboBox1);
    row->addSpacing(12);
    row->addWidget(formparts::label("产品检索码", this));
    row->addWidget(Edit1);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addLayout(stationform::buttonRow(this, {search, print, exportButton, back}));
    layout->addWidget(DBGrid1, 1);

    connect(search, &QPushButton::clicked, this, &TFormpdcx::listCounts);
    connect(print, &QPushButton::clicked, this, &TFormpdcx::printCounts);
    connect(exportButton, &QPushButton::clicked, this, &TFormpdcx::exportCounts);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    stockform::fillCategories(ComboBox1);
}

// Without a category chosen nothing happens and the grid keeps its rows. The empty-result message
// sits in the same guarded block as the open, so a query that fails is not reported as one that
// found nothing.
void TFormpdcx::listCounts() {
    if (stockform::categoryIndex(ComboBox1) < 0)
        return;
    const stock::Listing listing = stockcount::history(stockform::category(ComboBox1), Edit1->text());
    guarded([&] {
        DBGrid1->open(dbhouse->adoacccon, listing.statement, listing.bind);
        if (DBGrid1->recordCount() == 0)
            showMessage(QStringLiteral("没有找到您需要的数据！"));
    });
}

// The grid itself is handed over, so the report follows the last search, not what has been typed
// in the boxes since.
void TFormpdcx::printCounts() {
    queryparts::previewList(*DBGrid1, stockreports::count);
}

// The export covers every count ever finished, whatever the list shows.
void TFormpdcx::exportCounts() {
    // A search must have listed something first: with an empty grid the button does nothing,
    // without a message.
    if (!DBGrid1->hasRecords())
        return;
    TRowDatas rows;
    // The rows are filled through the reference, so they outlive the guarded block; on failure the
    // method leaves before the list is judged or saved.
    if (!guarded([&] { rows = stockcount::historyExportRows(dbhouse->adoacccon); }))
        return;
    // One row counts as nothing to export, just like none; two is the least that reaches saveRows.
    if (rows.size() < 2) {
        showMessage(QStringLiteral("没有您需要导出的数据！"));
        return;
    }
    stockform::saveRows(rows, stockcount::exportNumberColumns, QStringLiteral("盘点报表"));
}
