#pragma once

#include "cashier/settlementform.h"

class SettlementGrid;

// "日营业查询": every bill settled in a period, by business day, with its totals, exported or
// printed as "营业报表".
class TFormmrcx : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormmrcx(QWidget* parent = nullptr);

    QPushButton* spSkinButton2; // 查询
    QPushButton* spSkinButton1; // 打印预览
    QPushButton* spSkinButton3; // 导出Excel
    QPushButton* spSkinButton4; // 返回
    SettlementGrid* DBGrid1;

private:
    void queryBusiness();
};

// "分类收入查询": the settled lines' income of a period by class, printed as "分类收入报表".
class TFormflsrcx : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormflsrcx(QWidget* parent = nullptr);

    QPushButton* spSkinButton2; // 查询
    QPushButton* spSkinButton1; // 打印预览
    QPushButton* spSkinButton4; // 返回
    SettlementGrid* DBGrid1;

private:
    void queryIncome();
};
