#pragma once

#include "cashier/settlementform.h"

class QComboBox;
class SettlementGrid;

// "服务员提成查询": the waiters' commissions of a range of business days, of all waiters or
// one, with the quantity and commission summed; printed as "员工提成报表" by waiter.
class TFormygtc : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormygtc(QWidget* parent = nullptr);

    QComboBox* ComboBox1;       // 员工姓名: "所有员工", then the waiters by department
    QPushButton* spSkinButton2; // 查询
    QPushButton* spSkinButton1; // 打印预览
    QPushButton* spSkinButton4; // 返回
    SettlementGrid* DBGrid1;

private:
    void queryCommission();
};
