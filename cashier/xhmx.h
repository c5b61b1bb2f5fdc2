#pragma once

#include "cashier/settlementqueries.h"
#include "platform/grid/gridcolumn.h"

#include <QDialog>

class QPushButton;
class SettlementGrid;

// "消费明细查询": the lines of one settled bill, with their printout "消费明细报表".
class TFormxhmx : public QDialog {
    Q_OBJECT
public:
    TFormxhmx(const settlement::Listing& lines, QWidget* parent = nullptr);

    SettlementGrid* DBGrid1;
    QPushButton* spSkinButton4; // 打印预览
    QPushButton* spSkinButton1; // 返回

private:
    void previewLines();
};

// The columns of a list of settled lines, "备注" to "操作员".
QList<GridColumn> billLineColumns();

// The lines of the bill in the details dialog, shown modally over the owner; "没有找到您需要的
// 数据！" when the bill has none left. A database failure is told to the operator.
void showBillLines(QWidget* owner, const QString& reallsh);
