#pragma once

#include "cashier/settlementform.h"

class QComboBox;
class QRadioButton;
class SettlementGrid;

// "收费项目销售分析": the settled lines of a period summed by fee item, of one category and
// subcategory where typed, the best sellers first; printed as "收费项目销售分析".
class TFormsffx : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormsffx(QWidget* parent = nullptr);

    QComboBox* ComboBox1;       // 大类, any text can be typed
    QComboBox* ComboBox2;       // 小类
    QRadioButton* rb1;          // 销售数量排序
    QRadioButton* rb2;          // 销售金额排序
    QPushButton* spSkinButton2; // 查询
    QPushButton* spSkinButton1; // 打印预览
    QPushButton* spSkinButton4; // 返回
    SettlementGrid* DBGrid1;

private:
    void querySales();
};
