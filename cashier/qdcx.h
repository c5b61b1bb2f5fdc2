#pragma once

#include "cashier/settlementform.h"

class QComboBox;
class QRadioButton;
class SettlementGrid;

// "签单挂帐查询": the bills of a period put on account of a signing unit, of all units or one,
// or the settled lines of signed bills and arrears paid later; exported, never printed.
class TFormqdcx : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormqdcx(QWidget* parent = nullptr);

    QComboBox* ComboBox1;       // 挂帐单位: "所有", then "dwbh dwmc" of every unit
    QRadioButton* rb1;          // 签单挂帐
    QRadioButton* rb2;          // 签单挂帐已收款
    QPushButton* spSkinButton4; // 查询
    QPushButton* spSkinButton3; // 导出Excel
    QPushButton* spSkinButton1; // 返回
    SettlementGrid* DBGrid1;    // the bills, shown with rb1
    SettlementGrid* DBGrid2;    // the lines, shown with rb2

private:
    void querySigned();
    void exportShown();
    void showMode(); // rb1Click, rb2Click: the grid of the mode; its rows change at the next query

    QStringList unitCodes_; // by item, "" for "所有"
};
