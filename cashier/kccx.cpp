/*
 * Lists stock rows for a product category and a search code, and prints or exports them. Listing
 * and exporting each build their own query from the two filter boxes, while printing works from
 * the grid. The export therefore needs no listing beforehand, and it follows the boxes as they
 * stand when its button is pressed.
 */
#include "cashier/kccx.h"

#include "cards/queryparts.h"
#include "cashier/stock.h"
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
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormkccx::TFormkccx(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      Edit1(formparts::box("Edit1", this)), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("库存查询"));
    setWindowState(Qt::WindowMaximized);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"cplb", "产品类别", 120},
                         {"xmmc", "项目名称", 180},
                         {"dw", "单位", 60},
                         {"dj", "单价", 80, false, ColumnKind::Money},
                         {"kcsl", "库存数量", 90, false, ColumnKind::Number},
                         {"kcje2", "库存金额", 100, false, ColumnKind::Money},
                         {"iid", "", 40, true}});
    // Attached once the columns are set, under this form's own key.
    attachCalculatedFields(*DBGrid1, QStringLiteral("kccx"));

    QPushButton* search = namedButton(this, "spSkinButton5", "查询");
    QPushButton* print = namedButton(this, "spSkinButton1", "打印");
    QPushButton* exportButton = namedButton(this, "spSkinButton2", "导出Excel");
    QPushButton* back = namedButton(this, "spSkinButton3", "返回");
    auto* filters = new QHBoxLayout;
    filters->addWidget(formparts::label("产品类别", this));
    filters->addWidget(ComboBox1);
    filters->addSpacing(12);
    filters->addWidget(formparts::label("拼音检索码", this));
    Edit1->setFixedWidth(150);
    filters->addWidget(Edit1);
    for (QPushButton* b : {search, print, exportButton, back})
        filters->addWidget(b);
    filters->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);

    connect(search, &QPushButton::clicked, this, &TFormkccx::listStock);
    connect(print, &QPushButton::clicked, this, &TFormkccx::printStock);
    connect(exportButton, &QPushButton::clicked, this, &TFormkccx::exportStock);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    // The filters are prepared here, at the end of construction, and not on a show event; showing
    // the window again does not reset them.
    FormShow();
}

void TFormkccx::FormShow() {
    stockform::fillCategories(ComboBox1);
    Edit1->clear();
}

void TFormkccx::listStock() {
    // An index below zero means no category is chosen, and the search stops before a statement is
    // built. An empty search code is let through.
    if (stockform::categoryIndex(ComboBox1) < 0) {
        showMessage(QStringLiteral("请选择产品类别！"));
        return;
    }
    const stock::Listing listing = stock::stockList(stockform::category(ComboBox1), Edit1->text());
    guarded([&] {
        DBGrid1->open(dbhouse->adoacccon, listing.statement, listing.bind);
        // The number of records is known only after opening. An empty result is closed again, so
        // the grid does not stay open on a query without rows.
        if (DBGrid1->recordCount() == 0) {
            showMessage(QStringLiteral("没有查询到您需要的数据！"));
            DBGrid1->close();
        }
    });
}

void TFormkccx::printStock() {
    // Hands over the grid itself, so the printout follows the last listing even if the filter
    // boxes have changed since.
    queryparts::previewList(*DBGrid1, stockreports::stock);
}

void TFormkccx::exportStock() {
    if (stockform::categoryIndex(ComboBox1) < 0) {
        showMessage(QStringLiteral("请选择产品类别！"));
        return;
    }
    TRowDatas rows;
    if (!guarded([&] {
            rows = stock::stockExportRows(dbhouse->adoacccon, stockform::category(ComboBox1), Edit1->text());
        }))
        return;
    // A single row counts as no data: the export is saved from two rows upwards, the first not
    // being a stock row.
    if (rows.size() < 2) {
        showMessage(QStringLiteral("没有查询到您需要的数据！"));
        return;
    }
    stockform::saveRows(rows, stock::stockExportNumberColumns, QStringLiteral("库存报表"));
}
