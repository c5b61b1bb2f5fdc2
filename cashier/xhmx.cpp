/*
 * Runs the query for one bill's lines before any window exists, and builds the dialog only when
 * there is at least one line to show. The listing goes to the constructor, which fills the grid
 * once. From then on the dialog runs no query in this code, and the print preview is handed the
 * filled grid.
 */
#include "cashier/xhmx.h"

#include "cards/queryparts.h"
#include "cashier/settlementgrid.h"
#include "cashier/settlementreports.h"
#include "platform/dialogs/dialogs.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormxhmx::TFormxhmx(const settlement::Listing& lines, QWidget* parent)
    : QDialog(parent), DBGrid1(new SettlementGrid(this)),
      spSkinButton4(namedButton(this, "spSkinButton4", "打印预览")),
      spSkinButton1(namedButton(this, "spSkinButton1", "返回")) {
    setObjectName(QStringLiteral("TFormxhmx"));
    setWindowTitle(QStringLiteral("消费明细查询"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(billLineColumns());
    DBGrid1->showRows(lines);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSkinButton4);
    buttons->addWidget(spSkinButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(900, 420);

    connect(spSkinButton4, &QPushButton::clicked, this, &TFormxhmx::previewLines);
    connect(spSkinButton1, &QPushButton::clicked, this, &QDialog::reject);
}

QList<GridColumn> billLineColumns() {
    return {{"bz", "备注", 90},        {"xmmcbz", "项目名称", 150},
            {"dw", "单位", 50},        {"zkd", "打几折", 60},
            {"sl", "数量", 60},        {"yfhdj", "单价", 70},
            {"zkhje", "实收金额", 80}, {"khkh", "客户卡号/签单", 100},
            {"jzsj", "记帐时间", 140}, {"jzr", "操作员", 70}};
}

void TFormxhmx::previewLines() {
    queryparts::previewList(*DBGrid1, settlementreports::billLines);
}

void showBillLines(QWidget* owner, const QString& reallsh) {
    settlement::Listing lines;
    // A false result from guarded ends the function here, so a failed query is not followed by the
    // message that nothing was found.
    if (!guarded([&] { lines = settlement::billLines(dbhouse->adoacccon, reallsh); }))
        return;
    if (lines.isEmpty()) {
        showMessage(QStringLiteral("没有找到您需要的数据！"));
        return;
    }
    // The dialog lives on the stack and takes its lines at construction. It is destroyed with its
    // child widgets when the function ends, after runModal has returned.
    TFormxhmx dialog(lines, owner);
    dialogs().runModal(dialog);
}
