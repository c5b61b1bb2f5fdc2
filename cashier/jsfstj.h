#pragma once

#include "cashier/settlementform.h"

class SettlementGrid;

// "结算方式统计": the takings of a period by settlement method, with the signed bills put on
// account and, of them, what came back later; printed as "结算方式统计报表".
class TFormjsfstj : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormjsfstj(QWidget* parent = nullptr);

    QPushButton* spSkinButton2; // 查询
    QPushButton* spSkinButton1; // 打印预览
    QPushButton* spSkinButton4; // 返回
    SettlementGrid* DBGrid1;

private:
    void queryMethods();

    settlement::MethodTotals shown_; // the figures on the screen, which the printout repeats
};
